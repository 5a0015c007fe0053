#include "RecordTableModel.h"

#include "EditorColumns.h"
#include "RecordTable.h"

namespace tolvanix::ui::editor {

RecordTableModel::RecordTableModel(data::RecordTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
    using data::RecordTable;
    connect(&table, &RecordTable::aboutToReset, this, [this] { beginResetModel(); });
    connect(&table, &RecordTable::resetDone, this, [this] { endResetModel(); });
    connect(&table, &RecordTable::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&table, &RecordTable::rowsInserted, this, [this] { endInsertRows(); });
    connect(&table, &RecordTable::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(&table, &RecordTable::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&table, &RecordTable::cellChanged, this, &RecordTableModel::forwardCellChange);
    connect(&table, &RecordTable::rowsChanged, this, &RecordTableModel::forwardRowsChange);
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GridColumnCount;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_table.cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return IsCentredColumn(index.column()) ? QVariant(Qt::AlignHCenter | Qt::AlignTop)
                                               : QVariant(Qt::AlignLeft | Qt::AlignTop);
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= GridColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_table.cell(0, section);
    return {};
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const
{
    // The header row can be neither selected nor made current; no cell is editable.
    if (!index.isValid() || index.row() == 0)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void RecordTableModel::forwardCellChange(int row, int column)
{
    const QModelIndex changed = index(row, column);
    if (!changed.isValid())
        return;
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
    if (row == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void RecordTableModel::forwardRowsChange(int first, int last)
{
    if (first > last || first < 0 || last >= rowCount())
        return;
    Q_EMIT dataChanged(index(first, 0), index(last, GridColumnCount - 1), {Qt::DisplayRole});
    if (first == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, GridColumnCount - 1);
}

} // namespace tolvanix::ui::editor
