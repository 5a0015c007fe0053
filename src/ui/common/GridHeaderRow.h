// A string grid's fixed header row: it shows row 0 of the table, stays on top
// when the rows scroll and moves sideways with the columns. Its cells are
// painted by the grid's delegate. Before it paints, it runs a hook (the
// editor's column auto-size).
#pragma once

#include <QHeaderView>
#include <functional>

namespace tolvanix::ui {

class GridDelegate;

class GridHeaderRow : public QHeaderView
{
    Q_OBJECT

public:
    // `cells` paints the header cells; it must outlive the header row.
    explicit GridHeaderRow(const GridDelegate& cells, QWidget* parent = nullptr);

    void setBeforePaint(std::function<void()> hook) { m_beforePaint = std::move(hook); }

    // Height of the header row in pixels; not changed by the font.
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    const GridDelegate& m_cells;
    std::function<void()> m_beforePaint;
    int m_rowHeight = 24;
};

} // namespace tolvanix::ui
