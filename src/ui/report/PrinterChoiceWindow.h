// The printer choice "Drucken" (object name TForm3): the system's printers,
// read once at creation, plus Tolvanix's own PDF file output, to be picked
// from the list (nothing can be typed); its button prints the printout sheet
// of PrintoutWindow, or another window's pages handed over as a PrintJob.
// Pages that take more than half a second show a progress dialog with
// "Abbrechen". A saved PDF file is confirmed with its name, and then the
// printer choice and the window of the pages close. Escape closes it.
//
// The form's handlers and what serves them here: FormCreate →
// fillPrinterList, Button1Click → print.
#pragma once

#include "drawing/ReportPages.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QPrinter;

namespace Ui {
class PrinterChoiceWindow;
}

namespace tolvanix::ui {

class PrintoutWindow;

// What the button prints: pages of another window or, without `print`, the
// printout sheet.
struct PrintJob
{
    QString documentName;
    // Draws all pages on a printer that is set up but not yet started and
    // returns the fault's German text (naming the target, else the printer or
    // its output file) or an empty text; asks `check` before each page
    // (ReportPages.h) and stops when it says no.
    std::function<QString(QPrinter& printer, const QString& targetName, const PageCheck& check)> print;
    // The name the PDF file's dialog offers ("Verlauf_Mueller_Jonas_2026-12-14.pdf").
    QString fileName;
    // The window that shows the pages; it closes with the printer choice
    // once their PDF file is saved.
    QPointer<QWidget> pages;
};

class PrinterChoiceWindow : public QWidget
{
    Q_OBJECT

public:
    // `sheetWindow` may be given later with setSheetWindow, as the printer
    // choice is created before the sheet.
    explicit PrinterChoiceWindow(PrintoutWindow* sheetWindow = nullptr, QWidget* parent = nullptr);
    ~PrinterChoiceWindow() override;

    void setSheetWindow(PrintoutWindow* sheetWindow);
    // What the button prints from now on; a job without pages: the sheet.
    void setPrintJob(PrintJob job);

    // The entry after the system's printers that writes a PDF file.
    static QString pdfFileEntry();

    // Fills the list; runs once, from the constructor.
    void fillPrinterList();
    // "Drucken oder PDF erstellen".
    void print();

private:
    // False when a fault was reported or the user cancelled; `targetName`
    // names the output in messages.
    bool printOn(QPrinter& printer, const QString& targetName = QString());
    void saveAsPdf();

    std::unique_ptr<Ui::PrinterChoiceWindow> m_ui;
    QPointer<PrintoutWindow> m_sheetWindow;
    PrintJob m_job;
    QStringList m_printerNames; // the system's list as read at creation, by position
};

} // namespace tolvanix::ui
