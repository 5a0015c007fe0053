#include "ui/report/SheetPrinting.h"

#include "ui/drawing/ReportPages.h"
#include "ui/report/PrintoutSheet.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace tolvanix::ui {

QSize PrintedSheetSize(int dotsPerInchX, int dotsPerInchY)
{
    const auto scaled = [](int pixels, int dotsPerInch) {
        return static_cast<int>(
            std::lround(static_cast<double>(pixels) * dotsPerInch / PrintoutSheet::PixelsPerInch));
    };
    return {scaled(PrintoutSheet::Width, dotsPerInchX), scaled(PrintoutSheet::Height, dotsPerInchY)};
}

QString PrintSheet(const PrintoutSheet& sheet, QPrinter& printer, const QString& targetName)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintFault(ReportPainting::NotStarted, printer, targetName);

    // The painter's origin is the printable area's top-left corner.
    const QSize printed = PrintedSheetSize(printer.logicalDpiX(), printer.logicalDpiY());
    painter.scale(static_cast<double>(printed.width()) / PrintoutSheet::Width,
                  static_cast<double>(printed.height()) / PrintoutSheet::Height);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    sheet.paint(&painter);

    return PrintFault(painter.end() ? ReportPainting::Done : ReportPainting::NotFinished, printer,
                      targetName);
}

} // namespace tolvanix::ui
