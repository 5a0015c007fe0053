// TForm3, the printer choice "Drucken": the system's printers, read once at
// creation, plus Tolvanix's own PDF file output; its button prints the
// printout sheet of TForm4.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QComboBox;
class QPrinter;

namespace Ui {
class PrinterChoiceForm;
}

namespace tolvanix::ui {

class TForm4;

class TForm3 : public QWidget
{
    Q_OBJECT

public:
    // `sheetWindow` may be given later with setSheetWindow, as the printer
    // choice is created before the sheet.
    explicit TForm3(TForm4* sheetWindow = nullptr, QWidget* parent = nullptr);
    ~TForm3() override;

    void setSheetWindow(TForm4* sheetWindow);

    // The entry after the system's printers that writes a PDF file.
    static QString pdfFileEntry();

    // Fills the list; runs once, from the constructor.
    void FormCreate();
    // "Drucken oder PDF erstellen".
    void Button1Click();

private:
    int selectedPosition() const;
    void printOn(QPrinter& printer);
    void saveAsPdf();

    std::unique_ptr<Ui::PrinterChoiceForm> m_ui;
    QPointer<TForm4> m_sheetWindow;
    QStringList m_printerNames; // the system's list as read at creation, by position
};

} // namespace tolvanix::ui
