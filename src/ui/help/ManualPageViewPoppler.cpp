#include "ui/help/ManualPageViewPoppler.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <poppler-qt6.h>

namespace tolvanix::ui {

namespace {

// A hit stands this far below the view's top edge, so that the line above it
// is still seen.
constexpr int kLocationMargin = 24;
// Rendered pages kept on either side of those in sight, rendered ahead while
// the program waits: scrolling on shows them at once.
constexpr int kPagesKept = 1;
// A page is rendered whole up to this many times the view's area.
constexpr qint64 kWholePageViews = 6;
// How far beyond the view (in views) the rendered pages reach ahead.
constexpr qreal kAheadViews = 0.25;

} // namespace

ManualPageView::ManualPageView(QWidget* parent)
    : QAbstractScrollArea(parent),
      screenResolution(QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0)
{
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    setFocusPolicy(Qt::StrongFocus);
}

ManualPageView::~ManualPageView() = default;

void ManualPageView::setDocument(Poppler::Document* document)
{
    pdf = document;
    pointSizes.clear();
    rendered.clear();
    for (int page = 0; pdf && page < pdf->numPages(); ++page) {
        const std::unique_ptr<Poppler::Page> p = pdf->page(page);
        pointSizes.append(p ? p->pageSizeF() : QSizeF());
    }
    layOut();
    viewport()->update();
}

// The page size in pixels, as Qt PDF's view computes it for its layout.
QSize ManualPageView::pageSize(int page) const
{
    const QSizeF points = pagePointSize(page);
    if (mode == ZoomMode::Custom)
        return QSizeF(points * screenResolution * zoomFactor).toSize();
    QSize size = QSizeF(points * screenResolution).toSize();
    if (size.width() <= 0)
        return size;
    const QMargins margins = documentMargins();
    const qreal factor = qreal(viewport()->width() - margins.left() - margins.right()) / qreal(size.width());
    return size * factor;
}

qreal ManualPageView::pixelsPerPoint(int page) const
{
    const qreal points = pagePointSize(page).width();
    return points > 0 ? pageSize(page).width() / points : 1.0;
}

qreal ManualPageView::effectiveZoom() const
{
    return pixelsPerPoint(std::max(0, currentPage())) / screenResolution;
}

int ManualPageView::zoomPercent() const
{
    return qRound(effectiveZoom() * 100.0);
}

QList<QRect> ManualPageView::pageGeometries() const
{
    QList<QRect> pages;
    QList<QSize> sizes;
    int widest = 0;
    for (int p = 0; p < pageCount(); ++p) {
        sizes.append(pageSize(p));
        widest = std::max(widest, sizes.last().width());
    }
    const QMargins margins = documentMargins();
    const int totalWidth = std::max(widest + margins.left() + margins.right(), viewport()->width());
    int top = margins.top();
    for (const QSize& size : sizes) {
        pages.append(QRect((totalWidth - size.width()) / 2, top, size.width(), size.height()));
        top += size.height() + pageSpacing();
    }
    return pages;
}

QRect ManualPageView::pageGeometry(int page) const
{
    const QList<QRect> pages = pageGeometries();
    return page >= 0 && page < pages.size() ? pages[page] : QRect();
}

// The last page whose top is at or above `documentY`; 0 for none.
int ManualPageView::pageAt(int documentY) const
{
    const QList<QRect> pages = pageGeometries();
    int page = 0;
    while (page + 1 < pages.size() && pages[page + 1].top() <= documentY)
        ++page;
    return page;
}

int ManualPageView::documentHeight() const
{
    if (pageCount() == 0)
        return 0;
    const QRect last = pageGeometry(pageCount() - 1);
    return last.bottom() + 1 + pageSpacing() + documentMargins().bottom();
}

int ManualPageView::currentPage() const
{
    return pageCount() == 0 ? 0 : pageAt(verticalScrollBar()->value() + kLocationMargin + 1);
}

void ManualPageView::layOut()
{
    const QList<QRect> pages = pageGeometries();
    int width = 0;
    for (const QRect& page : pages)
        width = std::max(width, page.width());
    const QMargins margins = documentMargins();
    const QSize shown = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, width + margins.left() + margins.right() - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    verticalScrollBar()->setRange(0, std::max(0, documentHeight() - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());
}

void ManualPageView::noteCurrentPage()
{
    const int page = currentPage();
    if (page == shownPage)
        return;
    shownPage = page;
    Q_EMIT currentPageChanged(page);
}

void ManualPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    noteCurrentPage();
}

void ManualPageView::fitToWidth()
{
    mode = ZoomMode::FitToWidth;
    layOut();
    viewport()->update();
    noteCurrentPage();
    Q_EMIT zoomChanged();
}

void ManualPageView::zoomIn(QPoint anchor)
{
    zoomTo(effectiveZoom() * kZoomStep, anchor);
}

void ManualPageView::zoomOut(QPoint anchor)
{
    zoomTo(effectiveZoom() / kZoomStep, anchor);
}

void ManualPageView::zoomTo(qreal factor, QPoint anchor)
{
    if (pageCount() == 0)
        return;
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    if (anchor.x() < 0 || anchor.y() < 0)
        anchor = viewport()->rect().center();

    // The place of the page under the anchor, in points.
    const QPoint inDocument(horizontalScrollBar()->value() + anchor.x(),
                            verticalScrollBar()->value() + anchor.y());
    const int page = pageAt(inDocument.y());
    const QRect before = pageGeometry(page);
    const QPointF onPage = QPointF(inDocument - before.topLeft()) / pixelsPerPoint(page);

    mode = ZoomMode::Custom;
    zoomFactor = factor;
    layOut();

    const QRect after = pageGeometry(page);
    const QPointF now = QPointF(after.topLeft()) + onPage * pixelsPerPoint(page);
    horizontalScrollBar()->setValue(qRound(now.x()) - anchor.x());
    verticalScrollBar()->setValue(qRound(now.y()) - anchor.y());
    viewport()->update();
    noteCurrentPage();
    Q_EMIT zoomChanged();
}

void ManualPageView::showLocation(int page, QPointF location)
{
    const QRect geometry = pageGeometry(page);
    if (geometry.isEmpty())
        return;
    const QPointF at = QPointF(geometry.topLeft()) + location * pixelsPerPoint(page);
    verticalScrollBar()->setValue(qRound(at.y()) - kLocationMargin);
    // Sideways only when the place is out of sight.
    QScrollBar* across = horizontalScrollBar();
    if (at.x() < across->value() || at.x() > across->value() + viewport()->width() - kLocationMargin)
        across->setValue(qRound(at.x()) - viewport()->width() / 3);
    noteCurrentPage();
}

void ManualPageView::showPage(int page)
{
    const QRect geometry = pageGeometry(page);
    if (!geometry.isEmpty())
        verticalScrollBar()->setValue(geometry.top() - documentMargins().top());
    noteCurrentPage();
}

void ManualPageView::setLinks(const QList<PdfLink>& list)
{
    pressedLink = nullptr;
    links = list;
    viewport()->setMouseTracking(!links.isEmpty());
    viewport()->unsetCursor();
}

QPoint ManualPageView::viewportPosition(int page, QPointF location) const
{
    const QRect geometry = pageGeometry(page);
    const QPointF at = QPointF(geometry.topLeft()) + location * pixelsPerPoint(page);
    return at.toPoint() - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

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
    pressedLink = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : nullptr;
    pressedAt = event->position().toPoint();
    QAbstractScrollArea::mousePressEvent(event);
}

void ManualPageView::mouseMoveEvent(QMouseEvent* event)
{
    if (linkAt(event->position().toPoint()))
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ManualPageView::mouseReleaseEvent(QMouseEvent* event)
{
    const PdfLink* link = pressedLink;
    pressedLink = nullptr;
    const bool click =
        (event->position().toPoint() - pressedAt).manhattanLength() < QApplication::startDragDistance();
    if (event->button() == Qt::LeftButton && link && click && linkAt(event->position().toPoint()) == link) {
        const qreal height = pagePointSize(link->targetPage).height();
        showLocation(link->targetPage, QPointF(0, link->targetTop * height));
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ManualPageView::setHighlight(int page, const QList<QRectF>& rectangles)
{
    markedPage = rectangles.isEmpty() ? -1 : page;
    marked = rectangles;
    viewport()->update();
}

QRect ManualPageView::inSight() const
{
    return viewport()->rect().translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// The part of the page at `geometry` within `margin` times the view's size
// around the view, in the page's pixels from its top left; empty for none.
QRect ManualPageView::partNear(const QRect& geometry, qreal margin) const
{
    const QSize view = viewport()->size();
    const int dx = qRound(view.width() * margin);
    const int dy = qRound(view.height() * margin);
    return inSight().adjusted(-dx, -dy, dx, dy).translated(-geometry.topLeft()) &
           QRect(QPoint(0, 0), geometry.size());
}

bool ManualPageView::rendersWhole(const QRect& geometry) const
{
    const QSize view = viewport()->size();
    return qint64(geometry.width()) * geometry.height() <=
           kWholePageViews * qint64(view.width()) * view.height();
}

// Whether what is kept of the page is at its size and covers it whole or,
// at a large zoom, its part within `margin` views.
bool ManualPageView::covers(int page, const QRect& geometry, qreal margin) const
{
    const auto kept = rendered.constFind(page);
    const bool atSize = kept != rendered.cend() && kept->pageSize == geometry.size() && !kept->part.isEmpty();
    if (rendersWhole(geometry))
        return atSize;
    const QRect near = partNear(geometry, margin);
    return near.isEmpty() || (atSize && kept->part.contains(near));
}

// The page at `geometry` rendered now unless what is kept covers it within
// `margin` views: all of it up to a few views' size, at a large zoom only
// twice as far around the view (a whole page at 500 % would take some 90 MB
// and a second).
const ManualPageView::Rendered& ManualPageView::renderedPart(int page, const QRect& geometry, qreal margin)
{
    if (covers(page, geometry, margin))
        return rendered[page];
    Rendered& kept = rendered[page];
    kept = {geometry.size(),
            rendersWhole(geometry) ? QRect(QPoint(0, 0), geometry.size())
                                   : partNear(geometry, 2 * std::max(margin, kAheadViews)),
            QImage()};
    const std::unique_ptr<Poppler::Page> p = pdf->page(page);
    const qreal width = pagePointSize(page).width();
    if (!p || width <= 0 || kept.part.isEmpty())
        return kept;
    const qreal ratio = devicePixelRatioF();
    const double dpi = 72.0 * ratio * geometry.width() / width;
    const QRect pixels(
        QRectF(QPointF(kept.part.topLeft()) * ratio, QSizeF(kept.part.size()) * ratio).toRect());
    kept.image = p->renderToImage(dpi, dpi, pixels.x(), pixels.y(), pixels.width(), pixels.height());
    kept.image.setDevicePixelRatio(ratio);
    return kept;
}

QRect ManualPageView::renderedArea(int page) const
{
    return rendered.value(page).part;
}

// The first and the last page in sight; -1, -1 for none.
std::pair<int, int> ManualPageView::pagesInSight(const QList<QRect>& pages) const
{
    const QRect shown = inSight();
    int first = -1;
    int last = -1;
    for (int page = 0; page < pages.size(); ++page) {
        if (pages[page].intersects(shown)) {
            first = first < 0 ? page : first;
            last = page;
        }
    }
    return {first, last};
}

void ManualPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(QPalette::Dark));
    if (!pdf)
        return;
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QList<QRect> pages = pageGeometries();
    const auto [first, last] = pagesInSight(pages);
    for (int page = first; page >= 0 && page <= last; ++page) {
        const QRect shown = pages[page].translated(-scrolled);
        if (!shown.intersects(event->rect()))
            continue;
        painter.fillRect(shown, Qt::white);
        const Rendered& kept = renderedPart(page, pages[page], 0.0);
        if (!kept.image.isNull())
            painter.drawImage(QRectF(kept.part.translated(shown.topLeft())), kept.image);
        if (page == markedPage)
            drawHighlight(painter, shown);
    }
    for (auto it = rendered.begin(); it != rendered.end();) {
        if (it.key() < first - kPagesKept || it.key() > last + kPagesKept)
            it = rendered.erase(it);
        else
            ++it;
    }
    if (!prefetchQueued) {
        prefetchQueued = true;
        QTimer::singleShot(0, this, &ManualPageView::prefetch);
    }
}

// What scrolling on shows next: the pages next to those in sight, and at a
// large zoom the parts of those in sight beyond what is rendered; one page a
// turn of the event loop, so that typing is not held up.
void ManualPageView::prefetch()
{
    prefetchQueued = false;
    if (!pdf)
        return;
    const QList<QRect> pages = pageGeometries();
    const auto [first, last] = pagesInSight(pages);
    QList<int> missing;
    for (int page = first; first >= 0 && page <= last + kPagesKept && page < pages.size(); ++page)
        missing.append(page);
    for (int page = first - 1; first >= 0 && page >= first - kPagesKept && page >= 0; --page)
        missing.append(page);
    missing.removeIf([&](int page) { return covers(page, pages[page], kAheadViews); });
    if (missing.isEmpty())
        return;
    renderedPart(missing.first(), pages[missing.first()], kAheadViews);
    if (missing.size() > 1) {
        prefetchQueued = true;
        QTimer::singleShot(0, this, &ManualPageView::prefetch);
    }
}

void ManualPageView::drawHighlight(QPainter& painter, const QRect& page)
{
    const qreal scale = pixelsPerPoint(markedPage);
    painter.save();
    painter.setPen(QPen(QColor(230, 120, 0), 1.5));
    painter.setBrush(QColor(255, 170, 0, 90));
    for (const QRectF& r : marked)
        painter.drawRect(
            QRectF(QPointF(page.topLeft()) + r.topLeft() * scale, r.size() * scale).adjusted(-1, -1, 1, 1));
    painter.restore();
}

void ManualPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOut();
    if (mode == ZoomMode::FitToWidth)
        Q_EMIT zoomChanged();
}

void ManualPageView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        wheelSteps = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One step per notch of 120; a touchpad's small deltas add up.
    wheelSteps += event->angleDelta().y();
    const QPoint anchor = event->position().toPoint();
    for (; wheelSteps >= 120; wheelSteps -= 120)
        zoomIn(anchor);
    for (; wheelSteps <= -120; wheelSteps += 120)
        zoomOut(anchor);
    event->accept();
}

} // namespace tolvanix::ui
