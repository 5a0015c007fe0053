// The table of the window "Kaderübersicht": one row per athlete of the
// chosen squads, the columns of data::SquadColumn. It sorts itself by any
// column on typed keys (names in the German order, squads in the
// organisation's, numbers as numbers, bands and phases in their order, a
// missing velocity first), stable, so that equal keys keep the order they
// had: quick enough for a file of 100,000 records.
#pragma once

#include "data/monitoring/SquadOverview.h"
#include "data/monitoring/SquadTexts.h"
#include "data/text/Collation.h"

#include <QAbstractTableModel>
#include <QList>
#include <array>
#include <vector>

namespace tolvanix::ui {

class SquadTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SquadTableModel(QObject* parent = nullptr);

    // Keeps the pointers: the members must live as long as they are shown.
    // The rows come in the given order, then sorted as last asked.
    void setMembers(const QList<const data::SquadMember*>& members);
    const data::SquadMember* member(int row) const;
    // The row that shows `member`; -1 when none does.
    int rowOf(const data::SquadMember* member) const;
    // The rows in the order shown.
    QList<const data::SquadMember*> members() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void sortRows();
    const std::vector<data::NameSortKey>& sortKeys(data::SquadColumn column);

    std::vector<const data::SquadMember*> m_members;      // in the order given
    std::vector<int> m_rows;                              // row -> index into m_members
    std::array<std::vector<data::NameSortKey>, 2> m_keys; // of surnames, first names; made when first sorted
    int m_sortColumn = -1;                                // none: the order given
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace tolvanix::ui
