#include "ui/common/StringGrid.h"

#include "data/text/TextTable.h"
#include "drawing/GridColours.h"
#include "ui/common/GridDelegate.h"
#include "ui/common/GridHeaderRow.h"
#include "ui/common/TextGridModel.h"

#include <QTableView>
#include <algorithm>

namespace tolvanix::ui {

StringGrid::StringGrid(QTableView* view, data::TextTable& table, const GridPainting& painting,
                       AppendedRow appendedRow, std::function<void()> cellHandler, QObject* parent)
    : QObject(parent), m_view(view), m_table(table), m_appendedRow(appendedRow),
      m_cellHandler(std::move(cellHandler))
{
    auto* delegate = new GridDelegate(painting, view);
    m_header = new GridHeaderRow(*delegate, view);
    view->setHorizontalHeader(m_header);

    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(0);
    rows->setDefaultSectionSize(grid::RowHeight);

    view->setItemDelegate(delegate);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setTabKeyNavigation(false);
    view->setCornerButtonEnabled(false);
    view->setWordWrap(false);

    m_model = new TextGridModel(table, this);
    // The current cell is noted before the view and its selection move it
    // (connected ahead of them), and put back after they are done.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        keepCurrentCell();
        // The new-record row is known by its place: a grid on it stays on it
        // (in a table without records it is also the first row, which a load keeps).
        m_keptOnLastRow = m_appendedRow == AppendedRow::BecomesCurrent && m_table.rowCount() > 2 &&
                          m_keptCell.row == m_table.rowCount() - 1;
    });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &StringGrid::keepCurrentCell);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, &StringGrid::keepCurrentCell);
    view->setModel(m_model);
    // Row 0 is the header row: the horizontal header shows it, the cell rows start at 1.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_view->setRowHidden(0, true);
        restoreCurrentCell();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &StringGrid::restoreCurrentCell);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int, int last) { onRowsInserted(last); });
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &StringGrid::onCurrentChanged);
    // A click on the cell that is already current reads it again, as any click does.
    connect(view, &QAbstractItemView::pressed, this, &StringGrid::onCurrentChanged);

    view->setRowHidden(0, true);
    moveCurrentCell(GridCell{});
}

GridCell StringGrid::currentCell() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || current.row() < 1)
        return GridCell{};
    return GridCell{current.row(), current.column()};
}

void StringGrid::moveCurrentCell(GridCell cell, bool quiet)
{
    const QModelIndex index = m_model->index(cell.row, cell.column);
    if (!index.isValid())
        return;
    if (quiet)
        ++m_quiet;
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (quiet)
        --m_quiet;
}

void StringGrid::keepCurrentCell()
{
    m_keptCell = currentCell();
    ++m_quiet;
}

// After the rows changed the current cell keeps its place; only when that
// place is gone does it move into the grid, which counts as a new current cell.
void StringGrid::restoreCurrentCell()
{
    --m_quiet;
    const GridCell kept = m_keptCell;
    const int row = m_keptOnLastRow ? m_table.rowCount() - 1 : kept.row;
    m_keptOnLastRow = false;
    const GridCell cell{std::clamp(row, 1, m_table.rowCount() - 1),
                        std::clamp(kept.column, 0, grid::ColumnCount - 1)};
    moveCurrentCell(cell);
    if (cell.row != kept.row || cell.column != kept.column)
        m_cellHandler();
}

void StringGrid::onRowsInserted(int last)
{
    if (m_appendedRow == AppendedRow::KeepsCurrentCell || last != m_table.rowCount() - 1) {
        restoreCurrentCell();
        return;
    }
    --m_quiet;
    const GridCell appended{last, m_keptCell.column};
    moveCurrentCell(appended);
    m_view->scrollTo(m_model->index(appended.row, appended.column));
    m_cellHandler();
}

void StringGrid::onCurrentChanged()
{
    if (m_quiet == 0)
        m_cellHandler();
}

} // namespace tolvanix::ui
