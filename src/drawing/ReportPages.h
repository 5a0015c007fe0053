// Pages laid out in report pixels (96 per inch) drawn on a paged device that
// is set up but not begun (a printer, a PDF writer): each page at its
// physical size, scaled down only where the printable area is smaller, its
// top-left corner at the printable area's. The history's reports and the
// squad overview print this way.
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace tolvanix::ui {

inline constexpr int ReportPixelsPerInch = 96;

enum class ReportPainting
{
    Done,
    NotStarted,  // the device could not be begun
    NotFinished, // a page or the end failed
    Cancelled,   // the check said no
};

// Asked before page i of n is drawn (a progress dialog); false stops the job.
using PageCheck = std::function<bool(int page, int pageCount)>;

// `paintPage` draws page i (0 .. pageCount - 1) with its top-left corner at
// the painter's origin, one unit per report pixel.
ReportPainting PaintReportPages(QPagedPaintDevice& device, QSize pageSize, int pageCount,
                                const std::function<void(QPainter* painter, int page)>& paintPage,
                                const PageCheck& check = {});

// A printed table's width: the sum of its column widths.
int TableWidth(const QList<int>& columnWidths);

// The German text of a print job that went wrong, naming `targetName`, else
// the printer or its output file; empty when the pages went out or the user
// cancelled.
QString PrintFault(ReportPainting result, const QPrinter& printer, const QString& targetName);

} // namespace tolvanix::ui
