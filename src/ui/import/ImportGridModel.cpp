#include "ImportGridModel.h"

#include "ImportColumns.h"
#include "TextTable.h"

namespace tolvanix::ui::batch {

ImportGridModel::ImportGridModel(data::TextTable& table, QObject* parent)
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
    connect(&table, &TextTable::cellChanged, this, &ImportGridModel::forwardCellChange);
    connect(&table, &TextTable::rowsChanged, this, &ImportGridModel::forwardRowsChange);
}

int ImportGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int ImportGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GridColumnCount;
}

QVariant ImportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_table.cell(index.row(), index.column());
}

QVariant ImportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= GridColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_table.cell(0, section);
    return {};
}

Qt::ItemFlags ImportGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() == 0)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ImportGridModel::forwardCellChange(int row, int column)
{
    const QModelIndex changed = index(row, column);
    if (!changed.isValid())
        return;
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
    if (row == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void ImportGridModel::forwardRowsChange(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return;
    Q_EMIT dataChanged(index(first, 0), index(last, GridColumnCount - 1), {Qt::DisplayRole});
    if (first == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, GridColumnCount - 1);
}

} // namespace tolvanix::ui::batch
