// The printer choice "Drucken" (object name TForm3): the system's printers,
// read once at creation, plus Tolvanix's own PDF file output; its button
// prints the printout sheet of PrintoutWindow.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QComboBox;
class QPrinter;

namespace Ui {
class PrinterChoiceWindow;
}

namespace tolvanix::ui {

class PrintoutWindow;

class PrinterChoiceWindow : public QWidget
{
    Q_OBJECT

public:
    // `sheetWindow` may be given later with setSheetWindow, as the printer
    // choice is created before the sheet.
    explicit PrinterChoiceWindow(PrintoutWindow* sheetWindow = nullptr, QWidget* parent = nullptr);
    ~PrinterChoiceWindow() override;

    void setSheetWindow(PrintoutWindow* sheetWindow);

    // The entry after the system's printers that writes a PDF file.
    static QString pdfFileEntry();

    // Fills the list; runs once, from the constructor.
    void FormCreate();
    // "Drucken oder PDF erstellen".
    void Button1Click();

private:
    int selectedPosition() const;
    // False when a fault was reported; `targetName` names the output in messages.
    bool printOn(QPrinter& printer, const QString& targetName = QString());
    void saveAsPdf();

    std::unique_ptr<Ui::PrinterChoiceWindow> m_ui;
    QPointer<PrintoutWindow> m_sheetWindow;
    QStringList m_printerNames; // the system's list as read at creation, by position
};

} // namespace tolvanix::ui
