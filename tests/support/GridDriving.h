// A string grid (a QTableView) worked as the user does, with the mouse.
#pragma once

#include <QPoint>
#include <QTableView>
#include <QTest>

namespace tolvanix::test {

// A click on the cell's centre, scrolled into view first.
inline void ClickCell(QTableView* grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// (column, row), as the grid counts.
inline QPoint CurrentCell(const QTableView* grid)
{
    const QModelIndex current = grid->currentIndex();
    return {current.column(), current.row()};
}

} // namespace tolvanix::test
