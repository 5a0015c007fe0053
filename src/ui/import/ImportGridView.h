// The import grid's view: a table view in which typing a letter does not
// move the current cell; only the mouse and the cursor keys do. Cells the
// take-over found fault with or a measuring slip in are framed in red, and a
// row's tooltip shows the athlete's previous measurement.
#pragma once

#include <QPoint>
#include <QSet>
#include <QTableView>
#include <functional>

namespace tolvanix::ui::import {

class ImportGridView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

    void keyboardSearch(const QString& search) override;

    // Cells as (column, row) of the model.
    void setMarkedCells(const QSet<QPoint>& cells);
    const QSet<QPoint>& markedCells() const { return m_marked; }
    // The tooltip of a row; empty for none.
    void setRowToolTip(std::function<QString(int row)> toolTip) { m_toolTip = std::move(toolTip); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QSet<QPoint> m_marked;
    std::function<QString(int row)> m_toolTip;
};

} // namespace tolvanix::ui::import
