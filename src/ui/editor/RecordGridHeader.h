// The record grid's fixed header row: it shows row 0 of the record table,
// stays on top when the rows scroll and moves sideways with the columns.
// Before it paints, it runs a hook (the column auto-size).
#pragma once

#include <QHeaderView>
#include <functional>

namespace tolvanix::ui::editor {

class RecordGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit RecordGridHeader(QWidget* parent = nullptr);

    void setBeforePaint(std::function<void()> hook) { m_beforePaint = std::move(hook); }

    // Height of the header row in pixels; not changed by the font.
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    std::function<void()> m_beforePaint;
    int m_rowHeight = 24;
};

} // namespace tolvanix::ui::editor
