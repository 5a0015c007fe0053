#include "AppWindows.h"

#include "RecordDatabase.h"
#include "RecordTable.h"
#include "common/ScreenFit.h"
#include "editor/DatabaseEditor.h"
#include "help/InfoBox.h"
#include "help/ManualViewer.h"
#include "help/ShortHelpWindow.h"
#include "import/ImportWindow.h"
#include "mainform/MainWindow.h"
#include "report/PrinterChoice.h"
#include "report/PrintoutWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QWidget>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

AppWindows::AppWindows(const QString& folder, QObject* parent) : QObject(parent)
{
    installGermanTexts();

    m_recordTable = std::make_unique<data::RecordTable>();
    m_recordDatabase = std::make_unique<data::RecordDatabase>(folder, *m_recordTable);

    // The creation order matters: the printout sheet fills itself from the
    // main window, and the editor loads the record table when it is created.
    m_startfenster = std::make_unique<TStartfenster>(*m_recordDatabase);
    TStartfenster* main = m_startfenster.get();
    m_formManual = new TFormManual(main, folder);
    m_form3 = new TForm3(nullptr, main);
    m_form4 = new TForm4(main, main);
    m_form3->setSheetWindow(m_form4);
    m_form5 = new TForm5(main);
    m_formBearbeiten = new TFormBearbeiten(*m_recordTable, *m_recordDatabase, main);
    m_formImport = new TFormImport(main);
    for (QWidget* window : std::initializer_list<QWidget*>{m_formManual, m_form3, m_form4, m_form5,
                                                           m_formBearbeiten, m_formImport})
        adoptSecondary(window);

    connect(main, &TStartfenster::editorRequested, this, &AppWindows::showEditor);
    connect(main, &TStartfenster::importRequested, this, &AppWindows::showImport);
    connect(main, &TStartfenster::printoutRequested, this, &AppWindows::showPrintout);
    connect(main, &TStartfenster::manualRequested, this, &AppWindows::showManual);
    connect(main, &TStartfenster::helpRequested, this, &AppWindows::showHelp);
    connect(main, &TStartfenster::infoRequested, this, &AppWindows::showInfo);
}

AppWindows::~AppWindows()
{
    // The secondary windows are the main window's children and end with it,
    // before the record table they may show.
    m_startfenster.reset();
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
    TStartfenster& window = *m_startfenster;
    window.winId(); // the platform window knows its frame from here on
    CentreOnScreen(&window, QGuiApplication::primaryScreen());
    window.show();
}

QList<QWidget*> AppWindows::windows() const
{
    QList<QWidget*> created;
    for (QWidget* window : std::initializer_list<QWidget*>{
             m_startfenster.get(), m_formManual, m_form3, m_form4, m_form5, m_formBearbeiten, m_formImport}) {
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
    window->setParent(m_startfenster.get(), window->windowFlags() | Qt::Window);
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
    showWindow(m_formBearbeiten);
}

void AppWindows::showImport()
{
    showWindow(m_formImport);
}

void AppWindows::showPrintout()
{
    // The sheet is filled on every press, so it always shows the current assessment.
    m_form4->showAndFill();
    showWindow(m_form3);
}

void AppWindows::showManual()
{
    showWindow(m_formManual);
}

void AppWindows::showHelp()
{
    showWindow(m_form5);
}

void AppWindows::showInfo()
{
    ShowInfoBox(m_startfenster.get());
}

} // namespace tolvanix::ui
