#include "drawing/ReportPages.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <numeric>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

ReportPainting PaintReportPages(QPagedPaintDevice& device, QSize pageSize, int pageCount,
                                const std::function<void(QPainter* painter, int page)>& paintPage,
                                const PageCheck& check)
{
    QPainter painter;
    if (!painter.begin(&device))
        return ReportPainting::NotStarted;
    // Physical size, or smaller where the printable area is smaller. The
    // painter's origin is the printable area's top-left corner.
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    double scaleX = static_cast<double>(device.logicalDpiX()) / ReportPixelsPerInch;
    double scaleY = static_cast<double>(device.logicalDpiY()) / ReportPixelsPerInch;
    const double fit = std::min(
        {1.0, area.width() / (pageSize.width() * scaleX), area.height() / (pageSize.height() * scaleY)});
    scaleX *= fit;
    scaleY *= fit;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    bool complete = true;
    for (int page = 0; page < pageCount && complete; ++page) {
        if (check && !check(page, pageCount)) {
            painter.end();
            return ReportPainting::Cancelled;
        }
        if (page > 0)
            complete = device.newPage();
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(&painter, page);
        painter.restore();
    }
    return painter.end() && complete ? ReportPainting::Done : ReportPainting::NotFinished;
}

QString PrintFault(ReportPainting result, const QPrinter& printer, const QString& targetName)
{
    const QString target = !targetName.isEmpty()                           ? targetName
                           : printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                           : printer.printerName();
    if (result == ReportPainting::Cancelled)
        return {};
    if (result == ReportPainting::NotStarted)
        return u"Der Druckauftrag für „%1“ konnte nicht gestartet werden"_s.arg(target);
    if (result == ReportPainting::NotFinished || printer.printerState() == QPrinter::Error)
        return u"Der Druckauftrag für „%1“ konnte nicht abgeschlossen werden"_s.arg(target);
    return {};
}

int TableWidth(const QList<int>& columnWidths)
{
    return std::accumulate(columnWidths.begin(), columnWidths.end(), 0);
}

} // namespace tolvanix::ui
