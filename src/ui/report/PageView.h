// Printed pages on screen: one page at its size in report pixels, drawn by
// the page's own renderer with the render hints its printing uses, so that
// the screen shows exactly what goes to paper; and the window that shows a
// report's pages one below the other, with the printer choice in front of it.
#pragma once

#include <QList>
#include <QPainter>
#include <QSize>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace tolvanix::ui {

class PageView : public QWidget
{
public:
    using Paint = std::function<void(QPainter* painter)>;

    PageView(QSize size, QPainter::RenderHints hints, Paint paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainter::RenderHints m_hints;
    Paint m_paint;
};

// Escape closes it. It opens sized for its largest page and placed over the
// window it belongs to, its frame within the screen's available area.
class ReportPagesWindow : public QWidget
{
public:
    ReportPagesWindow(const QString& objectName, const QString& title, QSize largestPage,
                      QWidget* parent = nullptr);
    ~ReportPagesWindow() override;

    // The pages as drawn on screen, the first on top.
    QList<QWidget*> pages() const;

protected:
    // Replaces the pages shown by `count` pages of `size`, page i drawn by
    // `paint(painter, i)`, and brings the window up.
    void showPages(QSize size, int count, const std::function<void(QPainter* painter, int page)>& paint);

private:
    void fitToScreen();

    QSize m_wanted; // the client size that shows the largest page whole
    bool m_placed = false;
    QScrollArea* m_scroll;
    QWidget* m_sheet;         // holds the pages
    QVBoxLayout* m_pageStack; // of m_sheet
};

} // namespace tolvanix::ui
