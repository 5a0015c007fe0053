/*
 * Extends QtPdf's multi-page view with stepped zoom around a point, jumps to a place on a page,
 * clickable links and a painted search mark. It recomputes each page's pixel rectangle the way the
 * base view lays pages out (pageSize, then pageGeometries, then pageAt), and every scroll, zoom,
 * jump, click and mark converts between points on a page and document pixels through
 * pixelsPerPoint. Each change of position ends in noteCurrentPage, which emits currentPageChanged
 * only when the page at the top edge differs from shownPage. Mouse press and release share
 * pressedLink and pressedAt, so only a click without a drag on one link follows it.
 */
#include "ui/help/ManualPageViewQtPdf.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace tolvanix::ui {

namespace {

// A hit stands this far below the view's top edge, so that the line above it
// is still seen.
constexpr int kLocationMargin = 24;

} // namespace

// screenResolution is pixels per point at 100 %; a 96 dpi screen gives 96/72 ≈ 1.333. The view
// starts in multi-page mode fitted to width, the state fitToWidth returns to.
ManualPageView::ManualPageView(QWidget* parent)
    : QPdfView(parent),
      // QPdfView takes its resolution from the primary screen once, too.
      screenResolution(QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0)
{
    setPageMode(PageMode::MultiPage);
    setZoomMode(ZoomMode::FitToWidth);
}

// The page size in pixels, as QPdfView computes it for its layout.
QSize ManualPageView::pageSize(int page) const
{
    if (!document())
        return {};
    const QSizeF points = document()->pagePointSize(page);
    // In Custom mode the size is points × screen resolution × zoom factor; a page 595 points wide
    // at 1.333 and 1.2 is about 952 pixels wide.
    if (zoomMode() == ZoomMode::Custom)
        return QSizeF(points * screenResolution * zoomFactor()).toSize();
    QSize size = QSizeF(points * screenResolution).toSize();
    // A page without width would divide by zero below, so its size is returned unscaled.
    if (size.width() <= 0)
        return size;
    const QMargins margins = documentMargins();
    // Fit to width scales the 100 % size so the width equals the viewport less the side margins; a
    // 793-pixel page in a 1000-pixel viewport with margins of 10 gets the factor 980/793.
    const qreal factor = qreal(viewport()->width() - margins.left() - margins.right()) / qreal(size.width());
    return size * factor;
}

// Shown pixel width over point width, the factor every point-to-pixel conversion here uses; it is
// 1.0 without a document or for a page without width, so no caller divides by zero.
qreal ManualPageView::pixelsPerPoint(int page) const
{
    const qreal points = document() ? document()->pagePointSize(page).width() : 0.0;
    return points > 0 ? pageSize(page).width() / points : 1.0;
}

// Measured on the current page, so under fit to width the zoom follows the viewport: 980 pixels
// over 595 points is ≈ 1.647, divided by 1.333 gives ≈ 1.235, which zoomPercent shows as 124.
qreal ManualPageView::effectiveZoom() const
{
    return pixelsPerPoint(std::max(0, currentPage())) / screenResolution;
}

int ManualPageView::zoomPercent() const
{
    return qRound(effectiveZoom() * 100.0);
}

// Two passes: first every size and the widest page, then each page centred in the wider of the
// widest page plus side margins and the viewport, stacked from the top margin with pageSpacing
// between pages. It is rebuilt on every call.
QList<QRect> ManualPageView::pageGeometries() const
{
    QList<QRect> pages;
    if (!document())
        return pages;
    const int count = document()->pageCount();
    QList<QSize> sizes;
    int widest = 0;
    for (int p = 0; p < count; ++p) {
        sizes.append(pageSize(p));
        widest = std::max(widest, sizes.last().width());
    }
    const QMargins margins = documentMargins();
    const int totalWidth = std::max(widest + margins.left() + margins.right(), viewport()->width());
    int top = margins.top();
    for (const QSize& size : sizes) {
        // Integer halving centres the page, so an odd leftover pixel goes to the right.
        pages.append(QRect((totalWidth - size.width()) / 2, top, size.width(), size.height()));
        top += size.height() + pageSpacing();
    }
    return pages;
}

QRect ManualPageView::pageGeometry(int page) const
{
    const QList<QRect> pages = pageGeometries();
    // A page out of range, negative included, gives an empty rectangle, which showLocation and
    // showPage take as nothing to do.
    return page >= 0 && page < pages.size() ? pages[page] : QRect();
}

// The last page whose top is at or above `documentY`; 0 for none.
int ManualPageView::pageAt(int documentY) const
{
    const QList<QRect> pages = pageGeometries();
    int page = 0;
    // With page tops 10, 1150 and 2290, a documentY of 1149 stays on page 0 and 1150 gives page 1;
    // a y above the first top still gives 0.
    while (page + 1 < pages.size() && pages[page + 1].top() <= documentY)
        ++page;
    return page;
}

int ManualPageView::documentHeight() const
{
    if (!document() || document()->pageCount() == 0)
        return 0;
    const QRect last = pageGeometry(document()->pageCount() - 1);
    // bottom() of a QRect is top + height − 1, hence the + 1 before the spacing after the last
    // page and the bottom margin.
    return last.bottom() + 1 + pageSpacing() + documentMargins().bottom();
}

int ManualPageView::currentPage() const
{
    if (!document() || document()->pageCount() == 0)
        return 0;
    // QPdfView's own current page is the one at 40 % of the view's height;
    // after a jump to the foot of a page that would already be the next one.
    return pageAt(verticalScrollBar()->value() + kLocationMargin + 1);
}

// Emits only on a real change, so the window's page field is not rewritten on every scrolled
// pixel; since shownPage starts at 0, a document that opens on page 0 emits nothing.
void ManualPageView::noteCurrentPage()
{
    const int page = currentPage();
    if (page == shownPage)
        return;
    shownPage = page;
    Q_EMIT currentPageChanged(page);
}

// Each scroll, whether by scroll bar, wheel or the setValue calls of the jumps below, passes here
// after the base view has moved its contents.
void ManualPageView::scrollContentsBy(int dx, int dy)
{
    QPdfView::scrollContentsBy(dx, dy);
    noteCurrentPage();
}

void ManualPageView::fitToWidth()
{
    setZoomMode(ZoomMode::FitToWidth);
    // The page at the top edge can change as the pages resize, so it is noted before zoomChanged
    // lets the window read the new percentage.
    noteCurrentPage();
    Q_EMIT zoomChanged();
}

void ManualPageView::zoomIn(QPoint anchor)
{
    // Steps multiply the shown zoom, not the stored zoomFactor, so a first step from fit to width
    // starts at its size: 1.235 × 1.2 ≈ 1.482.
    zoomTo(effectiveZoom() * kZoomStep, anchor);
}

void ManualPageView::zoomOut(QPoint anchor)
{
    zoomTo(effectiveZoom() / kZoomStep, anchor);
}

void ManualPageView::zoomTo(qreal factor, QPoint anchor)
{
    if (!document() || document()->pageCount() == 0)
        return;
    // Repeated steps stop at the bounds: 4.5 × 1.2 = 5.4 becomes 5.0.
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    // The default argument {-1, -1} means the viewport's centre.
    if (anchor.x() < 0 || anchor.y() < 0)
        anchor = viewport()->rect().center();

    // The place of the page under the anchor, in points.
    const QPoint inDocument(horizontalScrollBar()->value() + anchor.x(),
                            verticalScrollBar()->value() + anchor.y());
    // The anchor is turned into points on its page before the zoom changes, because setZoomFactor
    // changes both the page geometry and pixelsPerPoint.
    const int page = pageAt(inDocument.y());
    const QRect before = pageGeometry(page);
    const QPointF onPage = QPointF(inDocument - before.topLeft()) / pixelsPerPoint(page);

    // In Custom mode pageSize uses zoomFactor, so the view stays at this size on a resize until
    // fitToWidth.
    setZoomMode(ZoomMode::Custom);
    setZoomFactor(factor);

    const QRect after = pageGeometry(page);
    // The same point of the page in the new layout: 100 points down a page at top 0 is 133 pixels
    // at 1.333 pixels per point and 160 at 1.6, so each scroll value grows by 27 and the point
    // stays under the anchor.
    const QPointF now = QPointF(after.topLeft()) + onPage * pixelsPerPoint(page);
    horizontalScrollBar()->setValue(qRound(now.x()) - anchor.x());
    verticalScrollBar()->setValue(qRound(now.y()) - anchor.y());
    noteCurrentPage();
    Q_EMIT zoomChanged();
}

void ManualPageView::showLocation(int page, QPointF location)
{
    const QRect geometry = pageGeometry(page);
    if (geometry.isEmpty())
        return;
    // Points to document pixels: 200 points down a page whose top is 2290, at 1.647 pixels per
    // point, lands at 2619, and the view scrolls to 2595.
    const QPointF at = QPointF(geometry.topLeft()) + location * pixelsPerPoint(page);
    verticalScrollBar()->setValue(qRound(at.y()) - kLocationMargin);
    // Sideways only when the place is out of sight.
    QScrollBar* across = horizontalScrollBar();
    // The view moves sideways only when the x lies left of the visible area or within the margin
    // of its right edge, and then puts it a third of the viewport's width from the left.
    if (at.x() < across->value() || at.x() > across->value() + viewport()->width() - kLocationMargin)
        across->setValue(qRound(at.x()) - viewport()->width() / 3);
    noteCurrentPage();
}

void ManualPageView::showPage(int page)
{
    const QRect geometry = pageGeometry(page);
    // The top margin is subtracted so the page starts a margin below the view's top edge; a page
    // out of range leaves the view where it is.
    if (!geometry.isEmpty())
        verticalScrollBar()->setValue(geometry.top() - documentMargins().top());
    noteCurrentPage();
}

void ManualPageView::setLinks(const QList<PdfLink>& list)
{
    // pressedLink points into the old list, so it is dropped before the list is replaced. Mouse
    // tracking, which the hand cursor needs while no button is down, is on only while there are
    // links.
    pressedLink = nullptr;
    links = list;
    viewport()->setMouseTracking(!links.isEmpty());
    viewport()->unsetCursor();
}

QPoint ManualPageView::viewportPosition(int page, QPointF location) const
{
    const QRect geometry = pageGeometry(page);
    const QPointF at = QPointF(geometry.topLeft()) + location * pixelsPerPoint(page);
    // Points to document pixels, then minus the scroll offsets, which gives viewport coordinates.
    return at.toPoint() - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Finds the page under the point, then takes the point as a fraction of that page's width and
// height, in which link.area is compared: 490 pixels into a 980-pixel-wide page is 0.5. The first
// link on that page whose area holds it wins; margins and gaps between pages give nullptr. The
// pointer is into links and lasts until setLinks.
const PdfLink* ManualPageView::linkAt(QPoint viewportPosition) const
{
    const QPoint inDocument =
        viewportPosition + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QList<QRect> pages = pageGeometries();
    const auto on = std::find_if(pages.cbegin(), pages.cend(),
                                 [&inDocument](const QRect& page) { return page.contains(inDocument); });
    if (on == pages.cend())
        return nullptr;
    const int page = static_cast<int>(on - pages.cbegin());
    const QPointF onPage(qreal(inDocument.x() - on->left()) / on->width(),
                         qreal(inDocument.y() - on->top()) / on->height());
    for (const PdfLink& link : links) {
        if (link.page == page && link.area.contains(onPage))
            return &link;
    }
    return nullptr;
}

void ManualPageView::mousePressEvent(QMouseEvent* event)
{
    // Only a left press can start a link click; pressedAt is kept for every button so the release
    // can measure the movement.
    pressedLink = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : nullptr;
    pressedAt = event->position().toPoint();
    QPdfView::mousePressEvent(event);
}

void ManualPageView::mouseMoveEvent(QMouseEvent* event)
{
    // Sets the hand cursor over a link and unsets it elsewhere, then lets the base view handle the
    // move.
    if (linkAt(event->position().toPoint()))
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QPdfView::mouseMoveEvent(event);
}

void ManualPageView::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is taken and cleared first, so every release ends it, whether a link is followed
    // or not.
    const PdfLink* link = pressedLink;
    pressedLink = nullptr;
    const bool click =
        (event->position().toPoint() - pressedAt).manhattanLength() < QApplication::startDragDistance();
    // A release 10 pixels from the press with a drag distance of 10 is no click; the release must
    // also be a left one over the same link.
    if (event->button() == Qt::LeftButton && link && click && linkAt(event->position().toPoint()) == link) {
        // targetTop is a fraction of the target page's height: 0.25 of an 842-point page is 210.5
        // points. A followed link does not reach the base view's release.
        const qreal height = document()->pagePointSize(link->targetPage).height();
        showLocation(link->targetPage, QPointF(0, link->targetTop * height));
        event->accept();
        return;
    }
    QPdfView::mouseReleaseEvent(event);
}

void ManualPageView::setHighlight(int page, const QList<QRectF>& rectangles)
{
    // An empty list sets markedPage to −1, which paintEvent takes as no mark; update repaints so
    // the mark appears or goes at once.
    markedPage = rectangles.isEmpty() ? -1 : page;
    marked = rectangles;
    viewport()->update();
}

void ManualPageView::paintEvent(QPaintEvent* event)
{
    QPdfView::paintEvent(event);
    // The mark is drawn over the pages the base view has just painted, and only for a page of the
    // current document.
    if (markedPage < 0 || !document() || markedPage >= document()->pageCount())
        return;
    const QRect page =
        pageGeometry(markedPage).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const qreal scale = pixelsPerPoint(markedPage);
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(230, 120, 0), 1.5));
    painter.setBrush(QColor(255, 170, 0, 90));
    for (const QRectF& r : marked)
        painter.drawRect(
            QRectF(QPointF(page.topLeft()) + r.topLeft() * scale, r.size() * scale).adjusted(-1, -1, 1, 1));
}

void ManualPageView::resizeEvent(QResizeEvent* event)
{
    QPdfView::resizeEvent(event);
    // Under fit to width a new width changes the shown zoom; in Custom mode a resize keeps it.
    if (zoomMode() == ZoomMode::FitToWidth)
        Q_EMIT zoomChanged();
}

void ManualPageView::wheelEvent(QWheelEvent* event)
{
    // Without Ctrl the wheel scrolls as usual and any partly gathered zoom delta is dropped.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        wheelSteps = 0;
        QPdfView::wheelEvent(event);
        return;
    }
    // One step per notch of 120; a touchpad's small deltas add up.
    wheelSteps += event->angleDelta().y();
    const QPoint anchor = event->position().toPoint();
    // Deltas of 40, 40 and 40 give one zoom step at the third; 240 at once gives two; a remainder
    // below 120 waits for the next event.
    for (; wheelSteps >= 120; wheelSteps -= 120)
        zoomIn(anchor);
    for (; wheelSteps <= -120; wheelSteps += 120)
        zoomOut(anchor);
    event->accept();
}

} // namespace tolvanix::ui
