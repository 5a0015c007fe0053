// The page area of the manual viewer: QtPdf's multi-page view with zoom by
// steps, scrolling to a place on a page, and a marked search hit. QPdfView of
// Qt 6.4 can do neither of the last two, so this view computes where a page
// lies the way QPdfView lays the pages out.
#pragma once

#include "ui/help/PdfLinks.h"

#include <QList>
#include <QPdfView>
#include <QPointF>
#include <QRectF>

namespace tolvanix::ui {

class ManualPageView : public QPdfView
{
    Q_OBJECT

public:
    static constexpr qreal kMinZoom = 0.25;
    static constexpr qreal kMaxZoom = 5.0;
    static constexpr qreal kZoomStep = 1.2;

    explicit ManualPageView(QWidget* parent = nullptr);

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
    void noteCurrentPage();

    qreal screenResolution;
    int wheelSteps = 0; // eighths of a degree of Ctrl + wheel not yet used
    int shownPage = 0;
    QList<PdfLink> links;
    const PdfLink* pressedLink = nullptr;
    QPoint pressedAt;
    int markedPage = -1;
    QList<QRectF> marked;
};

} // namespace tolvanix::ui
