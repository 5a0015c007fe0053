// A text table (the record table or the import table) as the item model of a
// string grid. Model rows are the table's rows one to one: row 0, the header
// row, is also the horizontal header's text and can be neither selected nor
// made current. No cell is editable in place. No data is copied; every change
// of the table is forwarded as it happens.
#pragma once

#include <QAbstractTableModel>

namespace tolvanix::data {
class TextTable;
}

namespace tolvanix::ui {

class TextGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TextGridModel(data::TextTable& table, QObject* parent = nullptr);

    // True for the cells of a row whose file line holds more than the row
    // shows (more fields, broken characters): the grid marks them.
    static constexpr int MarkedRole = Qt::UserRole + 1;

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

} // namespace tolvanix::ui
