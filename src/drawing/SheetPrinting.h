// Printing the sheet: one job, one page, laid on paper like every printed
// page (ReportPages.h): at its physical size, scaled down only where the
// printable area is smaller.
#pragma once

#include <QString>

class QPrinter;

namespace tolvanix::ui {

class PrintoutSheet;

// Prints the sheet on `printer`, which is set up but not yet started. Returns
// the fault's German text, or an empty text when the page went out. The text
// names `targetName`, else the printer or its output file.
QString PrintSheet(const PrintoutSheet& sheet, QPrinter& printer, const QString& targetName = QString());

} // namespace tolvanix::ui
