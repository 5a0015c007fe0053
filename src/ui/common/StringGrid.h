// A table view set up as one of the program's string grids over a text table:
// the fixed header row shows row 0, the cell rows start at row 1; the user can
// select a cell or drag out a range but cannot type into the grid. While the
// table changes (reload, rows added or removed) the current cell keeps its
// place; the window's cell handler runs when the user moves the current cell
// and when the current cell has to move because its place is gone.
#pragma once

#include <QObject>
#include <functional>

class QTableView;

namespace tolvanix::data {
class TextTable;
}

namespace tolvanix::ui {

class GridHeaderRow;
class TextGridModel;
struct GridPainting;

struct GridCell
{
    int row = 1;
    int column = 0;
};

class StringGrid : public QObject
{
    Q_OBJECT

public:
    enum class AppendedRow
    {
        KeepsCurrentCell,
        // A row appended to the table becomes current in the same column (the
        // editor's new-record row after a store), and the cell handler runs.
        BecomesCurrent,
    };

    StringGrid(QTableView* view, data::TextTable& table, const GridPainting& painting,
               AppendedRow appendedRow, std::function<void()> cellHandler, QObject* parent);

    TextGridModel* model() const { return m_model; }
    GridHeaderRow* header() const { return m_header; }

    // The current cell; (row 1, column 0) while there is none.
    GridCell currentCell() const;
    // Moves the current cell; a quiet move does not run the cell handler.
    void moveCurrentCell(GridCell cell, bool quiet = true);

private:
    void keepCurrentCell();
    void restoreCurrentCell();
    void onRowsInserted(int last);
    void onCurrentChanged();

    QTableView* m_view;
    data::TextTable& m_table;
    GridHeaderRow* m_header = nullptr;
    TextGridModel* m_model = nullptr;
    AppendedRow m_appendedRow;
    std::function<void()> m_cellHandler;
    GridCell m_keptCell;
    bool m_keptOnLastRow = false; // a reset found the current cell in the new-record row
    int m_quiet = 0;              // > 0 while the current cell moves without the user's doing
};

} // namespace tolvanix::ui
