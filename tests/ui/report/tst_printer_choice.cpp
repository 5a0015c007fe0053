// The printer choice PrinterChoiceWindow on a real print system: its list, printing on a
// CUPS queue that writes PDF files, Tolvanix's own PDF output, and the
// faults that reach the default error report.
#include "MainWindowDriver.h"
#include "PrintedPage.h"
#include "drawing/SheetPrinting.h"
#include "ui/common/Dialogs.h"
#include "ui/report/PrinterChoiceWindow.h"
#include "ui/report/PrintoutWindow.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using tolvanix::ui::BoxAnswer;
using tolvanix::ui::BoxButtons;
using tolvanix::ui::BoxIcon;
using tolvanix::ui::Dialogs;
using tolvanix::ui::FileDialogKind;
using tolvanix::ui::PrinterChoiceWindow;
using tolvanix::ui::PrintoutWindow;

Q_DECLARE_METATYPE(tolvanix::ui::BoxAnswer)

namespace {

const char* const NoPrinterChild = "TOLVANIX_NO_PRINTER_CHILD";

QComboBox* List(PrinterChoiceWindow& form)
{
    return form.findChild<QComboBox*>(u"ComboBox1"_s);
}

void Press(PrinterChoiceWindow& form)
{
    QPushButton* button = form.findChild<QPushButton*>(u"Button1"_s);
    QVERIFY(button);
    button->click();
}

} // namespace

class TestPrinterChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void windowLayout();
    void listsTheSystemsPrintersThenThePdfFile();
    void printsOnTheCupsPdfQueue();
    void savesPdfFile_data();
    void savesPdfFile();
    void pdfFileCancelled();
    void pdfFileExists_data();
    void pdfFileExists();
    void pdfFileCannotBeWritten();
    void pdfFileOnAFullDisk();
    void pdfFileTargets_data();
    void pdfFileTargets();
    void noDefaultPrinter();

private:
    MainWindowDriver m_main;
    QTemporaryDir m_work;
};

void TestPrinterChoice::initTestCase()
{
    QVERIFY(m_work.isValid());
    Dialogs::setTestMode(true);
    m_main.enterEvaluatedBoy();
}

void TestPrinterChoice::init()
{
    Dialogs::clear();
}

void TestPrinterChoice::windowLayout()
{
    PrinterChoiceWindow form;
    QCOMPARE(form.windowTitle(), u"Drucken"_s);
    QCOMPARE(form.size(), QSize(626, 121));
    QCOMPARE(QFontInfo(form.font()).family(), u"Tahoma"_s);
    QCOMPARE(form.font().pixelSize(), 11);

    auto* label1 = form.findChild<QLabel*>(u"Label1"_s);
    auto* label2 = form.findChild<QLabel*>(u"Label2"_s);
    auto* button = form.findChild<QPushButton*>(u"Button1"_s);
    QComboBox* list = List(form);
    QVERIFY(label1 && label2 && button && list);
    QCOMPARE(label1->text(), u"Bitte den Drucker auswählen an den der Druckauftrag gesendet werden soll!"_s);
    QCOMPARE(
        label2->text(),
        u"Ist ein Programm zur Erstellung von PDF-Dateien installiert, kann eine PDF erstellt werden."_s);
    QCOMPARE(label1->pos(), QPoint(24, 20));
    QCOMPARE(label2->pos(), QPoint(24, 42));
    QVERIFY2(label2->geometry().right() < 626, "the second line fits the window");
    QCOMPARE(list->geometry(), QRect(24, 74, 329, 24));
    QVERIFY(!list->isEditable()); // pick-only: a typed path is no printer
    QCOMPARE(button->geometry(), QRect(368, 74, 233, 24));
    QCOMPARE(button->text(), u"Drucken oder PDF erstellen"_s);
    QCOMPARE(QFontInfo(button->font()).family(), u"Tahoma"_s);
    QVERIFY(button->font().bold());
    QCOMPARE(button->font().pixelSize(), 13);
    for (QWidget* arial :
         {static_cast<QWidget*>(label1), static_cast<QWidget*>(label2), static_cast<QWidget*>(list)}) {
        QCOMPARE(arial->font().family(), u"Arial"_s);
        QCOMPARE(arial->font().pixelSize(), 13);
        QVERIFY(arial->font().bold());
    }
}

void TestPrinterChoice::listsTheSystemsPrintersThenThePdfFile()
{
    PrinterChoiceWindow form;
    QComboBox* list = List(form);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->itemText(i));
    QCOMPARE(shown, QPrinterInfo::availablePrinterNames() << u"PDF-Datei speichern …"_s);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->currentText(), shown.first());
}

void TestPrinterChoice::printsOnTheCupsPdfQueue()
{
    if (!printed::SchedulerRunning())
        QSKIP("No CUPS scheduler is reachable (lpstat -r); start cupsd with a cups-pdf queue named PDF.");
    const QPrinterInfo queue = QPrinterInfo::printerInfo(u"PDF"_s);
    QVERIFY2(!queue.isNull(), "the CUPS scheduler runs but has no queue named PDF");

    PrintoutWindow sheet([this] { return m_main.texts(); });
    sheet.showAndFill(); // the offscreen screen is lower than the sheet: the page must still hold all of it
    PrinterChoiceWindow form(&sheet);
    QComboBox* list = List(form);
    const int position = list->findText(u"PDF"_s);
    QVERIFY2(position >= 0, "the PDF queue is in the list");
    list->setCurrentIndex(position);

    const QString folder = printed::CupsPdfOutputFolder();
    const QStringList before = printed::PdfFiles(folder);
    Press(form);
    Press(form); // a second press is a second job on the same printer
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QCOMPARE(list->currentIndex(), position);

    const QStringList files = printed::WaitForNewPdfs(folder, before, 2, 120000);
    QVERIFY2(files.size() == 2,
             qPrintable(u"cups-pdf wrote %1 new files to %2"_s.arg(files.size()).arg(folder)));

    const QPrinter printer(queue, QPrinter::HighResolution);
    const QPageLayout layout = printer.pageLayout();
    const QSizeF pageSize = layout.pageSize().size(QPageSize::Point);
    const QPointF origin = layout.paintRect(QPageLayout::Inch).topLeft();
    for (const QString& file : files) {
        QPdfDocument document;
        QCOMPARE(document.load(file), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        const QSizeF size = document.pagePointSize(0);
        QVERIFY2(std::abs(size.width() - pageSize.width()) < 1.5 &&
                     std::abs(size.height() - pageSize.height()) < 1.5,
                 qPrintable(u"page of %1 x %2 pt"_s.arg(size.width()).arg(size.height())));
        printed::CheckSheetOnPage(printed::Rasterise(file, m_work), origin);
        if (QTest::currentTestFailed())
            return;
        QFile::remove(file);
    }
}

void TestPrinterChoice::savesPdfFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("name without suffix") << u"bericht"_s << u"bericht.pdf"_s;
    QTest::newRow("name with .pdf") << u"auswertung.pdf"_s << u"auswertung.pdf"_s;
    QTest::newRow("other suffix kept") << u"max.muster"_s << u"max.muster"_s;
}

void TestPrinterChoice::savesPdfFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);

    PrintoutWindow sheet([this] { return m_main.texts(); });
    PrinterChoiceWindow form(&sheet);
    QComboBox* list = List(form);
    list->setCurrentIndex(list->findText(PrinterChoiceWindow::pdfFileEntry()));
    QCOMPARE(list->currentIndex(), list->count() - 1);

    Dialogs::setNextFileName(m_work.filePath(typed));
    Press(form);
    QCOMPARE(Dialogs::shownFileDialogs().size(), 1);
    QCOMPARE(Dialogs::shownFileDialogs().first().kind, FileDialogKind::Save);
    QCOMPARE(Dialogs::shownFileDialogs().first().filter, u"PDF-Dateien (*.pdf)"_s);

    // Confirmed with the file's name.
    const QString file = m_work.filePath(written);
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes()[0].icon, BoxIcon::Information);
    QCOMPARE(Dialogs::shownBoxes()[0].title, u"Information"_s);
    QCOMPARE(Dialogs::shownBoxes()[0].text, u"PDF gespeichert: "_s + file);
    QPdfDocument document;
    QCOMPARE(document.load(file), QPdfDocument::Error::None);
    QCOMPARE(document.pageCount(), 1);
    const QSizeF size = document.pagePointSize(0);
    QVERIFY2(std::abs(size.width() - 595.3) < 1 && std::abs(size.height() - 841.9) < 1, "an A4 page");
    // Printable area from 7 mm left and top.
    printed::CheckSheetOnPage(printed::Rasterise(file, m_work), QPointF(7 / 25.4, 7 / 25.4));
    QFile::remove(file);
}

void TestPrinterChoice::pdfFileCancelled()
{
    PrintoutWindow sheet([this] { return m_main.texts(); });
    PrinterChoiceWindow form(&sheet);
    QComboBox* list = List(form);
    list->setCurrentIndex(list->count() - 1);
    const QStringList before = QDir(m_work.path()).entryList(QDir::Files);

    Dialogs::setNextFileName(QString());
    Press(form);
    QCOMPARE(Dialogs::shownFileDialogs().size(), 1);
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QCOMPARE(QDir(m_work.path()).entryList(QDir::Files), before);
}

void TestPrinterChoice::pdfFileExists_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes replaces") << BoxAnswer::Yes << true;
    QTest::newRow("no keeps") << BoxAnswer::No << false;
}

void TestPrinterChoice::pdfFileExists()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(bool, replaced);

    PrintoutWindow sheet([this] { return m_main.texts(); });
    PrinterChoiceWindow form(&sheet);
    QComboBox* list = List(form);
    list->setCurrentIndex(list->count() - 1);
    const QString file = m_work.filePath(u"vorhanden.pdf"_s);
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    Dialogs::setNextFileName(u"vorhanden"_s.prepend(m_work.path() + u'/'));
    Dialogs::setNextAnswer(answer);
    Press(form);
    QCOMPARE(Dialogs::shownBoxes().size(), replaced ? 2 : 1); // and the confirmation
    QCOMPARE(Dialogs::shownBoxes().first().text,
             u"Datei ist bereits vorhanden! Soll sie überschrieben werden?"_s);
    QCOMPARE(Dialogs::shownBoxes().first().buttons, BoxButtons::YesNo);
    QCOMPARE(Dialogs::shownBoxes().first().title, u"Frage"_s);
    QFile result(file);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll().startsWith("%PDF"), replaced);
    result.close();
    QFile::remove(file);
}

void TestPrinterChoice::pdfFileCannotBeWritten()
{
    PrintoutWindow sheet([this] { return m_main.texts(); });
    PrinterChoiceWindow form(&sheet);
    QComboBox* list = List(form);
    list->setCurrentIndex(list->count() - 1);

    const QString file = m_work.filePath(u"fehlt/bericht.pdf"_s);
    Dialogs::setNextFileName(file);
    Press(form);
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes().first().icon, BoxIcon::Error);
    QCOMPARE(Dialogs::shownBoxes().first().text,
             u"Datei \"%1\" kann nicht erstellt werden. Datei oder Verzeichnis nicht gefunden."_s.arg(file));
    QVERIFY(!QFile::exists(file));
}

// Qt's PDF engine goes on when the disk is full and leaves a cut file: the
// window notices before the rename, reports it, and the old file stays (the
// limit of a file's size works as a full disk, also for root).
void TestPrinterChoice::pdfFileOnAFullDisk()
{
    PrintoutWindow sheet([this] { return m_main.texts(); });
    PrinterChoiceWindow form(&sheet);
    QComboBox* list = List(form);
    list->setCurrentIndex(list->count() - 1);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bericht.pdf"_s);
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    Dialogs::setNextFileName(file);
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    {
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = 4000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Press(form);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
    }
    QCOMPARE(Dialogs::shownBoxes().size(), 2);
    QCOMPARE(Dialogs::shownBoxes()[1].icon, BoxIcon::Error);
    QCOMPARE(
        Dialogs::shownBoxes()[1].text,
        u"Datei \"%1\" kann nicht erstellt werden. Die PDF-Datei wurde nicht vollständig geschrieben (ist "
        u"der Datenträger voll?)"_s.arg(file));
    QFile result(file);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll(), QByteArray("alt"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"bericht.pdf"_s});
}

void TestPrinterChoice::pdfFileTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("refusal"); // empty: the PDF replaces the file
    QTest::newRow("file 0640 keeps its mode") << u"file"_s << QString();
    QTest::newRow("FIFO")
        << u"fifo"_s
        << u"Das Ziel ist eine FIFO (benannte Pipe) und keine gewöhnliche Datei; es wird nicht "
           u"ersetzt."_s;
}

// The PDF goes through the safe replace: a file gets the new page with its
// mode kept, a FIFO is not replaced, and no temporary file is left over.
void TestPrinterChoice::pdfFileTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bericht.pdf"_s);
    if (target == u"fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0644) == 0);
    } else {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    }
    PrintoutWindow sheet([this] { return m_main.texts(); });
    PrinterChoiceWindow form(&sheet);
    List(form)->setCurrentIndex(List(form)->count() - 1);
    Dialogs::setNextFileName(file);
    Dialogs::setNextAnswer(BoxAnswer::Yes); // replace it
    Press(form);

    struct stat info
    {};
    QVERIFY(::lstat(QFile::encodeName(file).constData(), &info) == 0);
    if (refusal.isEmpty()) {
        QCOMPARE(Dialogs::shownBoxes().size(), 2); // the question and the confirmation
        QCOMPARE(int(info.st_mode & 07777), 0640);
        QFile result(file);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QVERIFY(result.readAll().startsWith("%PDF"));
    } else {
        QCOMPARE(Dialogs::shownBoxes().size(), 2);
        QCOMPARE(Dialogs::shownBoxes().last().icon, BoxIcon::Error);
        QCOMPARE(Dialogs::shownBoxes().last().text,
                 u"Datei \""_s + file + u"\" kann nicht erstellt werden. "_s + refusal);
        QVERIFY(S_ISFIFO(info.st_mode));
    }
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{u"bericht.pdf"_s});
}

// Runs itself again with a print system that cannot be reached, so that the
// system has no printer at all.
void TestPrinterChoice::noDefaultPrinter()
{
    if (!qEnvironmentVariableIsSet(NoPrinterChild)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(NoPrinterChild), u"1"_s);
        environment.insert(u"CUPS_SERVER"_s, m_work.filePath(u"no-cups-here.sock"_s));
        environment.remove(u"PRINTER"_s);
        environment.remove(u"LPDEST"_s);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {u"noDefaultPrinter"_s});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestPrinterChoice::noDefaultPrinter()"), output.constData());
        return;
    }

    QVERIFY2(QPrinterInfo::availablePrinterNames().isEmpty(), "the print system was not cut off");
    PrintoutWindow sheet([this] { return m_main.texts(); });
    PrinterChoiceWindow form(&sheet);
    QComboBox* list = List(form);
    // Only Tolvanix's own PDF output, selected.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentText(), PrinterChoiceWindow::pdfFileEntry());

    list->setCurrentIndex(-1); // no entry selected: the default printer is asked for
    Press(form);
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    for (const auto& box : Dialogs::shownBoxes()) {
        QCOMPARE(box.icon, BoxIcon::Error);
        QCOMPARE(box.text, u"Zur Zeit ist kein Standard-Drucker gewählt."_s);
    }
    QVERIFY(Dialogs::shownFileDialogs().isEmpty());
}

QTEST_MAIN(TestPrinterChoice)
#include "tst_printer_choice.moc"
