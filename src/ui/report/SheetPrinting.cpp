#include "ui/report/SheetPrinting.h"

#include "ui/report/PrintoutSheet.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

using namespace Qt::StringLiterals;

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
    const QString target = !targetName.isEmpty()                           ? targetName
                           : printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                           : printer.printerName();
    QPainter painter;
    if (!painter.begin(&printer))
        return u"Der Druckauftrag für „%1“ konnte nicht gestartet werden"_s.arg(target);

    // The painter's origin is the printable area's top-left corner.
    const QSize printed = PrintedSheetSize(printer.logicalDpiX(), printer.logicalDpiY());
    painter.scale(static_cast<double>(printed.width()) / PrintoutSheet::Width,
                  static_cast<double>(printed.height()) / PrintoutSheet::Height);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    sheet.paint(&painter);

    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return u"Der Druckauftrag für „%1“ konnte nicht abgeschlossen werden"_s.arg(target);
    return {};
}

} // namespace tolvanix::ui
