#include "ui/report/PrinterChoiceWindow.h"

#include "data/files/FileReplacement.h"
#include "data/files/WrittenOutput.h"
#include "drawing/SheetPrinting.h"
#include "ui/common/Appearance.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ErrorReport.h"
#include "ui/common/Keyboard.h"
#include "ui/common/PageProgress.h"
#include "ui/common/SaveTarget.h"
#include "ui/report/PrintoutWindow.h"
#include "ui_PrinterChoiceWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

PrinterChoiceWindow::PrinterChoiceWindow(PrintoutWindow* sheetWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::PrinterChoiceWindow>()),
      m_sheetWindow(sheetWindow)
{
    m_ui->setupUi(this);
    // Character heights in pixels, which a Designer form cannot hold.
    setFont(TahomaFont(11));
    m_ui->Label1->setFont(ArialFont(13, true));
    m_ui->Label2->setFont(ArialFont(13, true));
    m_ui->ComboBox1->setFont(ArialFont(13, true));
    m_ui->Button1->setFont(TahomaFont(13, true));
    m_ui->Label1->adjustSize();
    m_ui->Label2->adjustSize();
    setFixedSize(626, 121);
    connect(m_ui->Button1, &QPushButton::clicked, this, &PrinterChoiceWindow::print);
    CloseOnEscape(this);
    fillPrinterList();
}

PrinterChoiceWindow::~PrinterChoiceWindow() = default;

void PrinterChoiceWindow::setSheetWindow(PrintoutWindow* sheetWindow)
{
    m_sheetWindow = sheetWindow;
}

void PrinterChoiceWindow::setPrintJob(PrintJob job)
{
    m_job = std::move(job);
}

QString PrinterChoiceWindow::pdfFileEntry()
{
    return u"PDF-Datei speichern …"_s;
}

void PrinterChoiceWindow::fillPrinterList()
{
    m_printerNames = QPrinterInfo::availablePrinterNames();
    m_ui->ComboBox1->clear();
    m_ui->ComboBox1->addItems(m_printerNames);
    m_ui->ComboBox1->addItem(pdfFileEntry());
    m_ui->ComboBox1->setCurrentIndex(0);
}

void PrinterChoiceWindow::print()
{
    const int position = m_ui->ComboBox1->currentIndex();
    if (position == m_printerNames.size()) {
        saveAsPdf();
        return;
    }
    QPrinterInfo info;
    if (position < 0) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            ReportError(u"Zur Zeit ist kein Standard-Drucker gewählt"_s, this);
            return;
        }
    } else {
        info = QPrinterInfo::printerInfo(m_printerNames.at(position));
        if (info.isNull()) {
            ReportError(u"Der Drucker „%1“ ist nicht mehr verfügbar"_s.arg(m_printerNames.at(position)),
                        this);
            return;
        }
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printOn(printer);
}

void PrinterChoiceWindow::saveAsPdf()
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (directory.isEmpty() || !QDir(directory).exists())
        directory = QDir::homePath();
    QString fileName = Dialogs::saveFileName(this, directory, u"PDF-Dateien (*.pdf)"_s, m_job.fileName);
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += u".pdf"_s;
    const std::optional<data::FileReplacement::Existing> existing = AgreeToReplace(this, fileName);
    if (!existing)
        return;

    // The page goes to a file beside the target, which replaces it only when complete.
    data::FileReplacement output(fileName, *existing);
    if (const std::optional<data::FileError> error = output.open()) {
        ReportError(error->message(), this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output.temporaryPath());
    // A4 with margins narrow enough for the sheet's 19.6 × 26.7 cm.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(7.0, 7.0, 7.0, 7.0), QPageLayout::Millimeter));
    if (!printOn(printer, fileName))
        return;
    // The PDF engine goes on when the disk is full: a cut file never replaces the old one.
    if (const std::optional<QString> reason = data::IncompletePdfReason(output.temporaryPath())) {
        ReportError(output.writeFailed(*reason).message(), this);
        return;
    }
    if (const std::optional<data::FileError> error = output.commit()) {
        ReportError(error->message(), this);
        return;
    }
    Dialogs::notice(this, u"PDF gespeichert: "_s + QDir::toNativeSeparators(fileName));
    if (m_job.pages)
        m_job.pages->close();
    close();
}

bool PrinterChoiceWindow::printOn(QPrinter& printer, const QString& targetName)
{
    printer.setCreator(u"Tolvanix"_s);
    if (m_job.print) {
        printer.setDocName(m_job.documentName);
        PageProgress progress(this, u"Die Seiten werden gedruckt …"_s);
        const QString fault = m_job.print(printer, targetName, [&](int page, int pageCount) {
            if (progress.next(page, pageCount))
                return true;
            printer.abort(); // a printer's job is dropped; a PDF file is not kept
            return false;
        });
        if (!fault.isEmpty())
            ReportError(fault, this);
        return fault.isEmpty() && !progress.cancelled();
    }
    if (!m_sheetWindow) {
        ReportError(u"Der Ausdruck ist nicht verfügbar"_s, this);
        return false;
    }
    printer.setDocName(u"Tolvanix Ausdruck"_s);
    const QString fault = PrintSheet(m_sheetWindow->sheet(), printer, targetName);
    if (!fault.isEmpty()) {
        ReportError(fault, this);
        return false;
    }
    return true;
}

} // namespace tolvanix::ui
