// The page area of the manual viewer where Qt has no PDF module (MinGW):
// Poppler renders the pages. They lie one below the other as in Qt PDF's
// view (6 px around, 3 px between them), fitted to the width or zoomed by
// steps; only the pages in sight are rendered, at the zoom's resolution (at a
// large zoom only their part near the view), and kept while they stay near
// it, so that a long manual scrolls smoothly. The calls are those of the Qt
// PDF build's view.
#pragma once

#include "ui/help/PdfLinks.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <utility>

namespace Poppler {
class Document;
}

namespace tolvanix::ui {

class ManualPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode
    {
        Custom,
        FitToWidth
    }; // as QPdfView's

    static constexpr qreal kMinZoom = 0.25;
    static constexpr qreal kMaxZoom = 5.0;
    static constexpr qreal kZoomStep = 1.2;

    explicit ManualPageView(QWidget* parent = nullptr);
    ~ManualPageView() override;

    // The document shown, not owned: set it to nullptr before it goes.
    void setDocument(Poppler::Document* document);
    Poppler::Document* document() const { return pdf; }
    int pageCount() const { return static_cast<int>(pointSizes.size()); }
    QSizeF pagePointSize(int page) const { return pointSizes.value(page); }

    ZoomMode zoomMode() const { return mode; }
    QMargins documentMargins() const { return {6, 6, 6, 6}; }
    int pageSpacing() const { return 3; }

    // Pixels per point of the page as shown now (1.0 / (96/72) is "100 %").
    qreal effectiveZoom() const;
    // effectiveZoom as a percentage of the page's printed size.
    int zoomPercent() const;

    // Where a page lies in the scrolled document, in pixels.
    QRect pageGeometry(int page) const;
    QList<QRect> pageGeometries() const; // every page, in one pass
    // The scrolled document's height in pixels.
    int documentHeight() const;
    // The page at the view's top edge (where a jump puts its place), from 0.
    int currentPage() const;

    // Fit to the view's width (the start), or zoom by steps around a point of
    // the viewport (its centre when none is given), keeping that point of the
    // page under it.
    void fitToWidth();
    void zoomIn(QPoint anchor = {-1, -1});
    void zoomOut(QPoint anchor = {-1, -1});

    // Scrolls so that `location` (points from the page's top left) stands a
    // little below the view's top edge.
    void showLocation(int page, QPointF location);
    void showPage(int page);

    // The links of the document; a click on one shows its target.
    void setLinks(const QList<PdfLink>& links);
    const PdfLink* linkAt(QPoint viewportPosition) const;
    // Where a place of a page is in the viewport (location in points).
    QPoint viewportPosition(int page, QPointF location) const;

    // A search hit to mark (rectangles in points from the page's top left);
    // an empty list clears the mark.
    void setHighlight(int page, const QList<QRectF>& rectangles);
    int highlightPage() const { return markedPage; }
    const QList<QRectF>& highlightRectangles() const { return marked; }

    // The pages rendered and kept now: those in sight and, once the program
    // has waited, the one before and the one after them.
    QList<int> renderedPages() const { return rendered.keys(); }
    // The part of a page rendered, in pixels from the page's top left.
    QRect renderedArea(int page) const;

Q_SIGNALS:
    // The shown size changed: by a zoom step, a return to the page width, or a
    // new view width while fitted to it.
    void zoomChanged();
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int pageAt(int documentY) const;
    QSize pageSize(int page) const;
    qreal pixelsPerPoint(int page) const;
    void zoomTo(qreal factor, QPoint anchor);
    void layOut(); // scroll ranges for the pages' sizes now
    void noteCurrentPage();
    struct Rendered
    {
        QSize pageSize; // the page's size in pixels when rendered
        QRect part;     // what of it, in pixels from its top left
        QImage image;
    };
    QRect inSight() const; // the viewport in the scrolled document
    QRect partNear(const QRect& geometry, qreal margin) const;
    bool rendersWhole(const QRect& geometry) const;
    bool covers(int page, const QRect& geometry, qreal margin) const;
    const Rendered& renderedPart(int page, const QRect& geometry, qreal margin);
    std::pair<int, int> pagesInSight(const QList<QRect>& pages) const;
    void prefetch();
    void drawHighlight(QPainter& painter, const QRect& page);

    Poppler::Document* pdf = nullptr;
    QList<QSizeF> pointSizes;
    ZoomMode mode = ZoomMode::FitToWidth;
    qreal zoomFactor = 1.0;
    qreal screenResolution;
    QHash<int, Rendered> rendered; // by page
    bool prefetchQueued = false;
    int wheelSteps = 0; // eighths of a degree of Ctrl + wheel not yet used
    int shownPage = 0;
    QList<PdfLink> links;
    const PdfLink* pressedLink = nullptr;
    QPoint pressedAt;
    int markedPage = -1;
    QList<QRectF> marked;
};

} // namespace tolvanix::ui
