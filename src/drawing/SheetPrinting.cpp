#include "drawing/SheetPrinting.h"

#include "drawing/PrintoutSheet.h"
#include "drawing/ReportPages.h"

#include <QPrinter>

namespace tolvanix::ui {

QString PrintSheet(const PrintoutSheet& sheet, QPrinter& printer, const QString& targetName)
{
    static_assert(PrintoutSheet::PixelsPerInch == ReportPixelsPerInch);
    const ReportPainting result =
        PaintReportPages(printer, QSize(PrintoutSheet::Width, PrintoutSheet::Height), 1,
                         [&sheet](QPainter* painter, int) { sheet.paint(painter); });
    return PrintFault(result, printer, targetName);
}

} // namespace tolvanix::ui
