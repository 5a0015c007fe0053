#include "ui/common/TextGridModel.h"

#include "data/text/TextTable.h"
#include "drawing/GridColours.h"

#include <algorithm>

namespace tolvanix::ui {

static_assert(grid::ColumnCount == data::TextTable::columnCount());

TextGridModel::TextGridModel(data::TextTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
    using data::TextTable;
    connect(&table, &TextTable::aboutToReset, this, [this] { beginResetModel(); });
    connect(&table, &TextTable::resetDone, this, [this] { endResetModel(); });
    connect(&table, &TextTable::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&table, &TextTable::rowsInserted, this, [this] { endInsertRows(); });
    connect(&table, &TextTable::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(&table, &TextTable::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&table, &TextTable::cellChanged, this, &TextGridModel::forwardCellChange);
    connect(&table, &TextTable::rowsChanged, this, &TextGridModel::forwardRowsChange);
}

int TextGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int TextGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid::ColumnCount;
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_table.cell(index.row(), index.column());
    case MarkedRole:
        return (m_table.rows().flags(index.row()) & data::detail::RowLineLossy) != 0;
    case Qt::TextAlignmentRole:
        return grid::IsCentredColumn(index.column()) ? QVariant(Qt::AlignHCenter | Qt::AlignTop)
                                                     : QVariant(Qt::AlignLeft | Qt::AlignTop);
    default:
        return {};
    }
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= grid::ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_table.cell(0, section);
    return {};
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const
{
    // The header row is shown by the header; no cell is editable.
    if (!index.isValid() || index.row() == 0)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TextGridModel::forwardCellChange(int row, int column)
{
    const QModelIndex changed = index(row, column);
    if (!changed.isValid())
        return;
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
    if (row == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void TextGridModel::forwardRowsChange(int first, int last)
{
    // A run announced past either end is cut to the rows there are.
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return;
    Q_EMIT dataChanged(index(first, 0), index(last, grid::ColumnCount - 1), {Qt::DisplayRole});
    if (first == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, grid::ColumnCount - 1);
}

} // namespace tolvanix::ui
