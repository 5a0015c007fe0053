#include "ui/AppWindows.h"

#include "data/records/ProgramFiles.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordTable.h"
#include "data/text/FileNames.h"
#include "drawing/HistoryReport.h"
#include "drawing/MeasuringSheet.h"
#include "drawing/SquadReport.h"
#include "ui/common/BackgroundWork.h"
#include "ui/common/ErrorReport.h"
#include "ui/common/Keyboard.h"
#include "ui/common/RecordFileWatcher.h"
#include "ui/common/ScreenFit.h"
#include "ui/common/WindowPlacement.h"
#include "ui/editor/DatabaseEditorWindow.h"
#include "ui/help/InfoBox.h"
#include "ui/help/ManualWindow.h"
#include "ui/help/ShortHelpWindow.h"
#include "ui/history/HistoryReportWindow.h"
#include "ui/history/HistoryWindow.h"
#include "ui/import/ImportWindow.h"
#include "ui/import/MeasuringDayWindow.h"
#include "ui/mainform/MainWindow.h"
#include "ui/report/PrinterChoiceWindow.h"
#include "ui/report/PrintoutWindow.h"
#include "ui/squad/SquadReportWindow.h"
#include "ui/squad/SquadWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QWidget>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

namespace {

// What "Verlauf" and "Kaderübersicht" open at the first time.
constexpr QSize kSideWindowSize(1024, 760);

// A window one works beside the main window: a task-bar entry of its own,
// and closing the main window still ends the program.
void MakeSideWindow(QWidget* window)
{
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

} // namespace

AppWindows::AppWindows(const QString& folder, QObject* parent)
    : QObject(parent), m_keyboard(std::make_unique<KeyboardRules>())
{
    installGermanTexts();

    const data::RecordFileLocation records = data::LocateRecordFile(folder);
    if (const std::optional<data::FileError> error = data::CreateRecordFileIfMissing(records))
        ReportError(error->message(), nullptr);
    m_recordTable = std::make_unique<data::RecordTable>();
    m_recordDatabase = std::make_unique<data::RecordDatabase>(records.folder, *m_recordTable);
    // While another program saves, the windows keep painting.
    m_recordDatabase->setLockWait(&BackgroundWork::lockWait());

    // The creation order matters: the printout sheet fills itself from the
    // main window, and the editor loads the record table when it is created.
    m_mainWindow = std::make_unique<MainWindow>(*m_recordDatabase);
    MainWindow* main = m_mainWindow.get();
    m_manualWindow = new ManualWindow(main, folder);
    m_printerChoice = new PrinterChoiceWindow(nullptr, main);
    m_printout = new PrintoutWindow([main] { return main->displayedTexts(); }, main);
    m_printerChoice->setSheetWindow(m_printout);
    m_shortHelp = new ShortHelpWindow(main);
    m_editor = new DatabaseEditorWindow(*m_recordTable, *m_recordDatabase, main);
    m_importWindow = new ImportWindow(main, m_recordDatabase.get());
    for (QWidget* window : std::initializer_list<QWidget*>{m_manualWindow, m_printerChoice, m_printout,
                                                           m_shortHelp, m_editor, m_importWindow})
        adoptSecondary(window);

    connect(main, &MainWindow::editorRequested, this, &AppWindows::showEditor);
    connect(main, &MainWindow::importRequested, this, &AppWindows::showImport);
    connect(main, &MainWindow::measuringDayRequested, this, &AppWindows::showMeasuringDay);
    connect(m_importWindow, &ImportWindow::measuringDayRequested, this, &AppWindows::showMeasuringDay);
    connect(m_importWindow, &ImportWindow::measuringSheetRequested, this,
            &AppWindows::showMeasuringSheetPrinting);
    connect(main, &MainWindow::historyRequested, this, [this] { showHistory(); });
    connect(main, &MainWindow::squadRequested, this, &AppWindows::showSquad);
    connect(m_editor, &DatabaseEditorWindow::historyRequested, this, &AppWindows::showHistory);
    connect(main, &MainWindow::printoutRequested, this, &AppWindows::showPrintout);
    connect(main, &MainWindow::manualRequested, this, &AppWindows::showManual);
    connect(main, &MainWindow::helpRequested, this, &AppWindows::showHelp);
    connect(main, &MainWindow::infoRequested, this, &AppWindows::showInfo);
    // The sheet, open or not, always holds what the main window shows: the
    // printer choice prints it as it is.
    connect(main, &MainWindow::shownAssessmentChanged, m_printout, &PrintoutWindow::fill);

    // What another program stores appears in the open windows; the editor's
    // edit box then shows its cell's new text, unless the user typed into it.
    m_watcher = new RecordFileWatcher(*m_recordDatabase, this);
    m_watcher->addEditingCheck([editor = m_editor] { return editor->hasTypedCellText(); });
    connect(m_watcher, &RecordFileWatcher::reloaded, m_editor, &DatabaseEditorWindow::showCurrentCell);
    main->installEventFilter(this);
}

bool AppWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow.get() && event->type() == QEvent::Close && m_editor &&
        !m_editor->mayClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

AppWindows::~AppWindows()
{
    for (WindowPlacement* placement : {m_historyPlacement, m_squadPlacement}) {
        if (placement)
            placement->save();
    }
    // The printer choice may be in front of a report window, as its child.
    makeTransientFor(m_printerChoice, m_mainWindow.get());
    // All end before the record table they may show: the windows of their
    // own with their reports, then the main window with its secondary windows.
    m_historyWindow.reset();
    m_squadWindow.reset();
    m_mainWindow.reset();
}

void AppWindows::installGermanTexts()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (m_qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), u"qtbase"_s, u"_"_s,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
}

void AppWindows::start()
{
    MainWindow& window = *m_mainWindow;
    window.winId(); // the platform window knows its frame from here on
    CentreOnScreen(&window, QGuiApplication::primaryScreen());
    window.show();
}

QList<QWidget*> AppWindows::windows() const
{
    QList<QWidget*> created;
    for (QWidget* window : std::initializer_list<QWidget*>{
             m_mainWindow.get(), m_manualWindow, m_printerChoice, m_printout, m_shortHelp, m_editor,
             m_importWindow, m_historyWindow.get(), m_historyReport, m_squadWindow.get(), m_squadReport,
             m_measuringDay}) {
        if (window)
            created.append(window);
    }
    return created;
}

void AppWindows::adoptSecondary(QWidget* window)
{
    if (!window)
        return;
    window->hide();
    makeTransientFor(window, m_mainWindow.get());
}

void AppWindows::makeTransientFor(QWidget* window, QWidget* owner)
{
    if (window->parentWidget() == owner && window->windowType() == Qt::Dialog)
        return;
    // A dialog-type window is transient for its parent: the window manager
    // gives it no task-bar entry and keeps it in front of its owner. The
    // buttons keep it an ordinary window that can be minimised and maximised.
    const Qt::WindowFlags flags = (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog |
                                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    window->setParent(owner, flags);
}

void AppWindows::showPrinterChoice(QWidget* owner, PrintJob job)
{
    // Hidden while it changes owners: a new owner makes a new platform window.
    if (m_printerChoice->parentWidget() != owner)
        m_printerChoice->hide();
    makeTransientFor(m_printerChoice, owner);
    m_printerChoice->setPrintJob(std::move(job));
    showWindow(m_printerChoice);
}

void AppWindows::showWindow(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void AppWindows::showEditor()
{
    showWindow(m_editor);
}

void AppWindows::showImport()
{
    showWindow(m_importWindow);
}

void AppWindows::showMeasuringDay()
{
    // Made when first asked for, as the history: the program starts with its seven windows.
    if (!m_measuringDay) {
        m_measuringDay = new MeasuringDayWindow(*m_recordTable);
        adoptSecondary(m_measuringDay);
        connect(m_measuringDay, &MeasuringDayWindow::chosen, this,
                [this](const QString& squad, const QDate& testDate, const QTime& testTime) {
                    m_importWindow->startMeasuringDay(squad, testDate, testTime);
                    showWindow(m_importWindow);
                });
    }
    showWindow(m_measuringDay);
}

void AppWindows::showMeasuringSheetPrinting()
{
    // The sheet of the grid as it is now, whatever the grid holds when the printer choice prints.
    const MeasuringSheet sheet = m_importWindow->measuringSheet();
    showPrinterChoice(m_importWindow,
                      {u"Tolvanix Messbogen"_s,
                       [sheet](QPrinter& printer, const QString& targetName, const PageCheck& check) {
                           return PrintMeasuringSheet(sheet, printer, targetName, check);
                       },
                       m_importWindow->measuringSheetFileName(), nullptr});
}

void AppWindows::showPrintout()
{
    // The sheet is filled on every press, so it always shows the current assessment.
    m_printout->showAndFill();
    const MainWindowTexts texts = m_mainWindow->displayedTexts();
    const QString fileName =
        data::SuggestedFileName({u"Ausdruck"_s, texts.surname, texts.firstName},
                                QDate::fromString(texts.testDate, u"dd.MM.yyyy"_s), u".pdf"_s);
    showPrinterChoice(m_mainWindow.get(), {QString(), {}, fileName, m_printout});
}

void AppWindows::showHistory(int row)
{
    // Made when first asked for: the program starts with its seven windows.
    if (!m_historyWindow) {
        m_historyWindow = std::make_unique<HistoryWindow>(*m_recordTable);
        MakeSideWindow(m_historyWindow.get());
        m_historyPlacement = new WindowPlacement(m_historyWindow.get(), m_mainWindow.get(), kSideWindowSize);
        m_historyReport = new HistoryReportWindow;
        makeTransientFor(m_historyReport, m_historyWindow.get());
        connect(m_historyWindow.get(), &HistoryWindow::printRequested, this,
                &AppWindows::showHistoryPrinting);
    }
    showWindow(m_historyWindow.get());
    if (row >= 0)
        m_historyWindow->showAthleteOfRow(row);
}

void AppWindows::showHistoryPrinting()
{
    if (!m_historyWindow)
        return;
    QList<HistoryReport> reports = m_historyWindow->chosenReports();
    if (reports.isEmpty())
        return;
    const QString fileName = m_historyWindow->chosenFileName();
    m_historyReport->showReports(std::move(reports));
    // The printer choice prints the reports on screen, whatever "Verlauf" shows meanwhile.
    QPointer<HistoryReportWindow> window = m_historyReport;
    showPrinterChoice(m_historyReport,
                      {u"Tolvanix Verlauf"_s,
                       [window](QPrinter& printer, const QString& targetName, const PageCheck& check) {
                           if (!window || window->reports().isEmpty())
                               return u"Der Verlaufsbericht ist nicht verfügbar"_s;
                           return PrintHistoryReports(window->reports(), printer, targetName, check);
                       },
                       fileName, m_historyReport});
}

void AppWindows::showSquad()
{
    // Made when first asked for, as the history.
    if (!m_squadWindow) {
        m_squadWindow = std::make_unique<SquadWindow>(*m_recordTable);
        MakeSideWindow(m_squadWindow.get());
        m_squadPlacement = new WindowPlacement(m_squadWindow.get(), m_mainWindow.get(), kSideWindowSize);
        m_squadReport = new SquadReportWindow;
        makeTransientFor(m_squadReport, m_squadWindow.get());
        connect(m_squadWindow.get(), &SquadWindow::historyRequested, this, &AppWindows::showHistory);
        connect(m_squadWindow.get(), &SquadWindow::printRequested, this, &AppWindows::showSquadPrinting);
    }
    showWindow(m_squadWindow.get());
}

void AppWindows::showSquadPrinting()
{
    if (!m_squadWindow || m_squadWindow->shownOverview().memberCount() == 0)
        return;
    m_squadReport->showReport(m_squadWindow->currentReport());
    // The printer choice prints the pages on screen, whatever the overview shows meanwhile.
    QPointer<SquadReportWindow> window = m_squadReport;
    showPrinterChoice(m_squadReport,
                      {u"Tolvanix Kaderübersicht"_s,
                       [window](QPrinter& printer, const QString& targetName, const PageCheck& check) {
                           if (!window || !window->report())
                               return u"Der Kaderbericht ist nicht verfügbar"_s;
                           return PrintSquadReport(*window->report(), printer, targetName, check);
                       },
                       m_squadWindow->reportFileName(), m_squadReport});
}

void AppWindows::showManual()
{
    showWindow(m_manualWindow);
}

void AppWindows::showHelp()
{
    showWindow(m_shortHelp);
}

void AppWindows::showInfo()
{
    ShowInfoBox(m_mainWindow.get(), m_recordDatabase->filePath());
}

} // namespace tolvanix::ui
