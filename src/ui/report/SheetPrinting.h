// Printing the sheet: one job, one page, the whole sheet at its physical size
// (sheet pixels at 96 dpi), drawn as vectors at the printer's resolution with
// its top-left corner at the printable area's top-left corner.
#pragma once

#include <QSize>
#include <QString>

class QPrinter;

namespace tolvanix::ui {

class PrintoutSheet;

// The printed size in printer dots: the sheet's pixels × dots per inch ÷ 96, rounded.
QSize PrintedSheetSize(int dotsPerInchX, int dotsPerInchY);

// Prints the sheet on `printer`, which is set up but not yet started. Returns
// the fault's German text, or an empty text when the page went out. The text
// names `targetName`, else the printer or its output file.
QString PrintSheet(const PrintoutSheet& sheet, QPrinter& printer, const QString& targetName = QString());

} // namespace tolvanix::ui
