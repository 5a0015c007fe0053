// The athletes of the history window's list: name, first name, birth date,
// sex and the number of assessments; and the search over it.
#pragma once

#include "data/monitoring/AthleteHistory.h"
#include "data/text/Collation.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <array>
#include <vector>

namespace tolvanix::ui {

class AthleteListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Surname,
        FirstName,
        BirthDate,
        Sex,
        Assessments,
        ColumnCount
    };
    // Name, first name and birth date in one text, for the search.
    static constexpr int SearchRole = Qt::UserRole + 1;

    explicit AthleteListModel(QObject* parent = nullptr);

    // Keeps a pointer: the list must live as long as it is shown.
    void setAthletes(const QList<data::Athlete>* athletes);
    const data::Athlete* athlete(int row) const;
    // Negative, zero or positive as row a comes before, with or after row b
    // by the column's sort key; names in the German order (data/text/Collation.h).
    int compare(int rowA, int rowB, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const data::NameSortKey& sortKey(int row, int column) const;

    const QList<data::Athlete>* m_athletes = nullptr;
    // The keys of surnames and first names, made once per list when first
    // sorted: comparing the names themselves is many times slower.
    mutable std::array<std::vector<data::NameSortKey>, 2> m_keys;
};

// Rows whose search text holds every word typed, without regard to case.
class AthleteSearchModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit AthleteSearchModel(QObject* parent = nullptr);
    void setSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QStringList m_words;
};

} // namespace tolvanix::ui
