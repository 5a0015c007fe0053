// A text table (the import grid) as an item model. Model rows are the table's
// rows one to one: row 0, the header row, is the horizontal header's text and
// can be neither selected nor made current. No cell is editable in place.
#pragma once

#include <QAbstractTableModel>

namespace tolvanix::data {
class TextTable;
}

namespace tolvanix::ui::batch {

class ImportGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ImportGridModel(data::TextTable& table, QObject* parent = nullptr);

    data::TextTable& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void forwardCellChange(int row, int column);
    void forwardRowsChange(int first, int last);

    data::TextTable& m_table;
};

} // namespace tolvanix::ui::batch
