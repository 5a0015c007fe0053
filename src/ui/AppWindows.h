// The program's windows and the state they share. Created once at start in
// a fixed order and kept until the process ends: MainWindow, ManualWindow,
// PrinterChoiceWindow, PrintoutWindow, ShortHelpWindow, DatabaseEditorWindow,
// ImportWindow; these six are the main window's secondary windows: no
// task-bar entry, in front of it, shown and hidden, never re-created.
// HistoryWindow and SquadWindow, each with its report window, and the
// test-day choice MeasuringDayWindow are made the first time they are asked
// for and kept as well. "Verlauf" and "Kaderübersicht" are windows one works
// beside the main window: each has a task-bar entry of its own, goes behind
// the main window when that is activated, is minimised on its own and opens
// where it was left (else beside the main window). Their previews are in
// front of them, and the printer choice in front of the window whose pages
// it prints. The keyboard rules of ui/common/Keyboard.h hold in every window.
// A watcher of the record file reloads the shared record table when another
// program changed it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTranslator>
#include <memory>

class QWidget;

namespace tolvanix::data {
class RecordDatabase;
class RecordTable;
} // namespace tolvanix::data

namespace tolvanix::ui {

class MainWindow;
class ManualWindow;
class PrinterChoiceWindow;
class PrintoutWindow;
class ShortHelpWindow;
class DatabaseEditorWindow;
class ImportWindow;
class MeasuringDayWindow;
class RecordFileWatcher;
class HistoryWindow;
class HistoryReportWindow;
class SquadReportWindow;
class SquadWindow;
class KeyboardRules;
class WindowPlacement;
struct PrintJob;

class AppWindows : public QObject
{
    Q_OBJECT

public:
    // German Qt texts and number/date widgets, the record table, then the
    // windows in their order. `folder` is the program's folder (a test's
    // temporary folder): the manual is looked for there, the record file
    // lives there or, when that folder is read-only or installed, in the
    // user's data folder. Needs a QApplication.
    explicit AppWindows(const QString& folder, QObject* parent = nullptr);
    ~AppWindows() override;

    // Shows the main window centred on its screen.
    void start();

    MainWindow& mainWindow() { return *m_mainWindow; }
    data::RecordTable& recordTable() { return *m_recordTable; }
    data::RecordDatabase& recordDatabase() { return *m_recordDatabase; }
    RecordFileWatcher& recordFileWatcher() { return *m_watcher; }

    // The windows created, in creation order, the main window first.
    QList<QWidget*> windows() const;
    PrinterChoiceWindow& printerChoice() { return *m_printerChoice; }
    // Null until first asked for.
    HistoryWindow* historyWindow() const { return m_historyWindow.get(); }
    HistoryReportWindow* historyReport() const { return m_historyReport; }
    SquadWindow* squadWindow() const { return m_squadWindow.get(); }
    SquadReportWindow* squadReport() const { return m_squadReport; }

    // Makes `window` a secondary window of the main window: no task-bar
    // entry, kept in front of the main window, hidden until shown.
    void adoptSecondary(QWidget* window);
    // The same for `owner`: in front of it, no task-bar entry.
    static void makeTransientFor(QWidget* window, QWidget* owner);
    // Visible and in front; a visible window is only brought to the front.
    static void showWindow(QWidget* window);

public Q_SLOTS:
    void showEditor();
    void showImport();
    // The choice of a test day; the import window then shows its grid.
    void showMeasuringDay();
    // The import grid's measuring sheet, the printer choice in front of it.
    void showMeasuringSheetPrinting();
    void showPrintout(); // the sheet first, the printer choice on top of it
    // "Verlauf": the athlete of a record-table row, or the list alone (-1).
    void showHistory(int row = -1);
    // The reports of the athletes chosen in "Verlauf", the printer choice in front of them.
    void showHistoryPrinting();
    void showSquad();
    // The printed pages of the squads shown in "Kaderübersicht", the printer choice in front of them.
    void showSquadPrinting();
    void showManual();
    void showHelp();
    void showInfo();

protected:
    // Closing the main window ends the program: a change the editor could
    // not save is asked about first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installGermanTexts();
    // The printer choice, printing `job`, in front of `owner`.
    void showPrinterChoice(QWidget* owner, PrintJob job);

    QTranslator m_qtTranslator;
    std::unique_ptr<KeyboardRules> m_keyboard;
    std::unique_ptr<data::RecordTable> m_recordTable;
    std::unique_ptr<data::RecordDatabase> m_recordDatabase;

    // The windows in creation order. The secondary ones are children of the
    // main window and go with it; each is created in its place in the
    // constructor and handed to adoptSecondary.
    std::unique_ptr<MainWindow> m_mainWindow;
    ManualWindow* m_manualWindow = nullptr;         // "Manual"
    PrinterChoiceWindow* m_printerChoice = nullptr; // "Drucken"
    PrintoutWindow* m_printout = nullptr;           // "Ausdruck"
    ShortHelpWindow* m_shortHelp = nullptr;         // "Hilfe"
    DatabaseEditorWindow* m_editor = nullptr;       // "Bearbeiten"
    ImportWindow* m_importWindow = nullptr;         // "Import"
    // Windows of their own; each report window is its window's child.
    std::unique_ptr<HistoryWindow> m_historyWindow; // "Verlauf"
    HistoryReportWindow* m_historyReport = nullptr; // "Verlaufsbericht"
    WindowPlacement* m_historyPlacement = nullptr;
    std::unique_ptr<SquadWindow> m_squadWindow; // "Kaderübersicht"
    SquadReportWindow* m_squadReport = nullptr; // "Kaderbericht"
    WindowPlacement* m_squadPlacement = nullptr;
    MeasuringDayWindow* m_measuringDay = nullptr; // "Messtag"
    RecordFileWatcher* m_watcher = nullptr;
};

} // namespace tolvanix::ui
