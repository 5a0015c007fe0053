// The table of one athlete's assessments in the window "Verlauf": one row per
// assessment in order, the columns of data::HistoryColumn.
#pragma once

#include "data/monitoring/AthleteHistory.h"

#include <QAbstractTableModel>

namespace tolvanix::ui {

class HistoryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit HistoryTableModel(QObject* parent = nullptr);

    // Shows the athlete's assessments; none shows an empty table.
    void setAthlete(const std::optional<data::Athlete>& athlete);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::optional<data::Athlete> m_athlete;
};

} // namespace tolvanix::ui
