// The record table as an item model for the editor's grid. Model rows are the
// table's rows one to one: row 0, the header row, is also the horizontal
// header's text (the view hides it as a cell row). No data is copied; every
// change of the table is forwarded as it happens.
#pragma once

#include <QAbstractTableModel>

namespace tolvanix::data {
class RecordTable;
}

namespace tolvanix::ui::editor {

class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordTableModel(data::RecordTable& table, QObject* parent = nullptr);

    data::RecordTable& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void forwardCellChange(int row, int column);
    void forwardRowsChange(int first, int last);

    data::RecordTable& m_table;
};

} // namespace tolvanix::ui::editor
