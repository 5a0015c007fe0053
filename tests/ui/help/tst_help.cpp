#include "ui/common/Dialogs.h"
#include "ui/common/Organisation.h"
#include "ui/help/InfoBox.h"
#include "ui/help/ManualWindow.h"
#include "ui/help/ShortHelpText.h"
#include "ui/help/ShortHelpWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvanix::ui;

namespace {

const QString kFixtures = QStringLiteral(TOLVANIX_FIXTURES_DIR "/help/");
const QString kBuiltManual = QStringLiteral(TOLVANIX_BIN_DIR "/Manual_Wachstumsprognose.pdf");

QStringList FixtureLines(const QString& name)
{
    QFile file(kFixtures + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(name));
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

// A folder inside dir, made with the given name; the built manual is copied
// into it when withManual is set.
QString ProgramFolder(const QTemporaryDir& dir, const QString& name, bool withManual)
{
    const QString folder = dir.path() + u'/' + name;
    if (!QDir().mkpath(folder))
        return {};
    if (withManual && !QFile::copy(kBuiltManual, folder + QStringLiteral("/Manual_Wachstumsprognose.pdf")))
        return {};
    return folder;
}

bool ShowsDocument(const ManualWindow& form)
{
    return form.document()->status() == QPdfDocument::Status::Ready && form.document()->pageCount() >= 1 &&
           form.view()->isVisibleTo(form.WebBrowser1()) &&
           !form.notFoundLabel()->isVisibleTo(form.WebBrowser1());
}

bool ShowsNotFound(const ManualWindow& form)
{
    return form.notFoundLabel()->isVisibleTo(form.WebBrowser1()) &&
           !form.view()->isVisibleTo(form.WebBrowser1()) && form.document()->pageCount() == 0;
}

QString Collapsed(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.replace(space, QStringLiteral(" "));
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void settingsFileIsRead();
    void settingsParsing();

    void shortHelpText();
    void shortHelpWindow();

    void infoBox();

    void manualFromProgramFolder_data();
    void manualFromProgramFolder();
    void manualDefaultsToExecutableFolder();
    void manualMissing();
    void manualFromInstalledShare();
    void manualNotAPdf();
    void manualReloadsOnEveryShowing();
    void manualWindow();
    void manualDescribesEveryMessage();
};

void TestHelp::initTestCase()
{
    Dialogs::setTestMode(true);
    QVERIFY2(QFile::exists(kBuiltManual), qPrintable(kBuiltManual));
}

void TestHelp::init()
{
    Dialogs::clear();
}

void TestHelp::settingsFileIsRead()
{
    const Organisation& o = OrganisationSettings();
    QCOMPARE(o.webAddress, QStringLiteral("https://www.example.org"));
    QCOMPARE(
        o.printoutContactLine,
        QStringLiteral("Kontakt: Musterorganisation, Nachwuchsdiagnostik; Dr. N. N.; Tel.: 00000 000000; "
                       "E-Mail: kontakt@example.org"));
    QCOMPARE(o.infoBoxLines.size(), 15);
    QCOMPARE(o.helpContactBlock.size(), 11);
    QCOMPARE(o.logo.size(), QSize(400, 164));
    // Read once: the same object every time.
    QCOMPARE(&OrganisationSettings(), &o);

    // The contact line stands in one line of Arial bold 11 px at x = 79 on
    // the 742 pixels wide printout sheet.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(true);
    QVERIFY(QFontMetrics(font).horizontalAdvance(o.printoutContactLine) < 742 - 79 - 20);
}

void TestHelp::settingsParsing()
{
    // BOM, CR LF, a comment, blanks kept by quotes, a value with "=" and ";",
    // no department and a missing second developer.
    const Organisation o = LoadOrganisation(kFixtures + QStringLiteral("organisation_other.ini"),
                                            kFixtures + QStringLiteral("does-not-exist.png"));
    QCOMPARE(o.webAddress, QStringLiteral("https://www.beispiel.example/nachwuchs"));
    QCOMPARE(o.printoutContactLine,
             QStringLiteral("Kontakt: Landesverband Süd; Gruppe Ost; Prof. Dr. Jörg Beispiel; "
                            "Tel.: +49 123 4567; E-Mail: jb@beispiel.example"));
    QCOMPARE(o.infoBoxLines.value(2), QStringLiteral("Entwicklung/Idee: Dr. A, Dr. C"));
    QCOMPARE(o.infoBoxLines.value(3), QStringLiteral("Programmierung: M. Sc. B"));
    QCOMPARE(o.infoBoxLines.value(7), QStringLiteral("Referent = Leitung"));
    QCOMPARE(o.infoBoxLines.value(9), QStringLiteral("  Hauptstraße 7  "));
    QCOMPARE(o.infoBoxLines.value(14), QStringLiteral("Großstadt 2024"));
    QCOMPARE(o.helpContactBlock.value(0), QStringLiteral("Prof. Dr. Jörg Beispiel   "));
    QCOMPARE(o.helpContactBlock.value(7), QString());
    QVERIFY(o.logo.isNull());

    const Organisation none = LoadOrganisation(kFixtures + QStringLiteral("does-not-exist.ini"), QString());
    QCOMPARE(none.webAddress, QString());
    QCOMPARE(none.infoBoxLines.size(), 15);
    QCOMPARE(none.helpContactBlock.size(), 11);
}

void TestHelp::shortHelpText()
{
    const QStringList expected = FixtureLines(QStringLiteral("short_help.txt"));
    QCOMPARE(expected.size(), 78);
    const QStringList lines = ShortHelpLines();
    QCOMPARE(lines.size(), 78);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (lines[i] != expected[i])
            QFAIL(qPrintable(
                QStringLiteral("line %1: \"%2\" instead of \"%3\"").arg(i + 1).arg(lines[i], expected[i])));
    }
    QCOMPARE(ShortHelpText(), expected.join(u'\n'));
}

void TestHelp::shortHelpWindow()
{
    QWidget owner;
    ShortHelpWindow form(&owner);
    QVERIFY(form.isWindow());
    QCOMPARE(form.windowTitle(), QStringLiteral("Hilfe"));
    QCOMPARE(form.size(), QSize(585, 680));
    QVERIFY(form.autoFillBackground());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(0, 128, 0));

    QPlainTextEdit* memo = form.Memo1();
    QCOMPARE(memo->objectName(), QStringLiteral("Memo1"));
    QCOMPARE(memo->geometry(), QRect(8, 8, 569, 664));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->font().family(), QStringLiteral("Arial"));
    QCOMPARE(memo->font().pixelSize(), 13);
    QVERIFY(memo->font().bold());
    QCOMPARE(memo->toPlainText(), FixtureLines(QStringLiteral("short_help.txt")).join(u'\n'));

    // Read-only: typing changes nothing.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("xyz"));
    QCOMPARE(memo->document()->blockCount(), 78);
    QCOMPARE(memo->toPlainText(), ShortHelpText());

    // Long lines wrap instead of scrolling sideways.
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
}

void TestHelp::infoBox()
{
    // The 15 version and contact lines, then where the records are.
    const QString recordFile = QStringLiteral("/home/trainer/.local/share/Tolvanix/Datenbank_Tolvanix.csv");
    const QString expected = FixtureLines(QStringLiteral("info_box.txt")).join(QStringLiteral("\n\r"));
    QCOMPARE(InfoBoxText(recordFile), expected);
    QVERIFY(!expected.endsWith(u'\r'));

    QWidget parent;
    ShowInfoBox(&parent, recordFile);
    const QList<ShownBox>& boxes = Dialogs::shownBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, expected);
    QCOMPARE(boxes[0].text.split(QStringLiteral("\n\r")).size(), 17);
    QCOMPARE(boxes[0].icon, BoxIcon::Information);
    QCOMPARE(boxes[0].buttons, BoxButtons::Ok);
    QVERIFY(!boxes[0].topLeft.has_value());
}

void TestHelp::manualFromProgramFolder_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("plain") << QStringLiteral("Tolvanix");
    QTest::newRow("blanks") << QStringLiteral("Programme/Tolvanix 3.4 neu");
    QTest::newRow("umlauts") << QStringLiteral("Übungsgruppe Größe/Jäger ß");
    QTest::newRow("mixed") << QStringLiteral("A b/Ñandú — 東京");
}

void TestHelp::manualFromProgramFolder()
{
    QFETCH(QString, folderName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = ProgramFolder(dir, folderName, true);
    QVERIFY(!folder.isEmpty());

    ManualWindow form(nullptr, folder);
    QCOMPARE(form.manualPath(), folder + QStringLiteral("/Manual_Wachstumsprognose.pdf"));
    form.show();
    QVERIFY(ShowsDocument(form));
    QVERIFY(form.notFoundLabel()->text().isEmpty());
}

void TestHelp::manualDefaultsToExecutableFolder()
{
    // Not the working folder: the manual belongs to the executable.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    ManualWindow form;
    QDir::setCurrent(before);
    QCOMPARE(form.manualPath(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/Manual_Wachstumsprognose.pdf"));

    // A folder given with its trailing separator gets no second one.
    ManualWindow withSlash(nullptr, QStringLiteral("/opt/Tolvanix/"));
    QCOMPARE(withSlash.manualPath(), QStringLiteral("/opt/Tolvanix/Manual_Wachstumsprognose.pdf"));
}

void TestHelp::manualMissing()
{
    QTemporaryDir dir;
    const QString folder = ProgramFolder(dir, QStringLiteral("Leerer Ordner ä"), false);
    QVERIFY(!folder.isEmpty());

    ManualWindow form(nullptr, folder);
    form.show();
    QVERIFY(ShowsNotFound(form));
    const QString text = form.notFoundLabel()->text();
    QVERIFY2(text.contains(QStringLiteral("nicht gefunden")), qPrintable(text));
    QVERIFY2(text.contains(folder + QStringLiteral("/Manual_Wachstumsprognose.pdf")), qPrintable(text));
    QVERIFY(Dialogs::shownBoxes().isEmpty());
}

void TestHelp::manualFromInstalledShare()
{
    // usr/bin holds the program only; the package put the manual into usr/share/tolvanix.
    QTemporaryDir dir;
    const QString bin = ProgramFolder(dir, QStringLiteral("usr/bin"), false);
    const QString share = ProgramFolder(dir, QStringLiteral("usr/share/tolvanix"), true);
    QVERIFY(!bin.isEmpty() && !share.isEmpty());

    ManualWindow form(nullptr, bin);
    QCOMPARE(form.manualPath(), share + QStringLiteral("/Manual_Wachstumsprognose.pdf"));
    form.show();
    QVERIFY(ShowsDocument(form));
}

void TestHelp::manualNotAPdf()
{
    QTemporaryDir dir;
    const QString folder = ProgramFolder(dir, QStringLiteral("kaputt"), false);
    QFile junk(folder + QStringLiteral("/Manual_Wachstumsprognose.pdf"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("Dies ist kein PDF.\r\n");
    junk.close();

    ManualWindow form(nullptr, folder);
    form.show();
    QVERIFY(form.notFoundLabel()->isVisibleTo(form.WebBrowser1()));
    const QString text = form.notFoundLabel()->text();
    QVERIFY2(text.contains(QStringLiteral("keine lesbare PDF-Datei")), qPrintable(text));
    QVERIFY2(text.contains(junk.fileName()), qPrintable(text));
}

void TestHelp::manualReloadsOnEveryShowing()
{
    QTemporaryDir dir;
    const QString folder = ProgramFolder(dir, QStringLiteral("Program Files/Tolvanix"), false);
    const QString path = folder + QStringLiteral("/Manual_Wachstumsprognose.pdf");

    ManualWindow form(nullptr, folder);
    form.show();
    QVERIFY(ShowsNotFound(form));
    form.hide();

    // Put in place while the window is hidden: the next showing finds it.
    QVERIFY(QFile::copy(kBuiltManual, path));
    form.show();
    QVERIFY(ShowsDocument(form));

    // Showing an already visible window loads nothing.
    QVERIFY(QFile::remove(path));
    form.show();
    QVERIFY(ShowsDocument(form));

    form.hide();
    form.show();
    QVERIFY(ShowsNotFound(form));
}

void TestHelp::manualWindow()
{
    QTemporaryDir dir;
    const QString folder = ProgramFolder(dir, QStringLiteral("Tolvanix"), true);
    QWidget owner;
    ManualWindow form(&owner, folder);
    QVERIFY(form.isWindow());
    QCOMPARE(form.windowTitle(), QStringLiteral("Manual"));
    QCOMPARE(form.WebBrowser1()->objectName(), QStringLiteral("WebBrowser1"));
    QVERIFY(form.palette().color(QPalette::Window) != QColor(202, 242, 230));

    // Before the first showing: 722 wide at the right edge of the primary
    // screen's work area, as high as that area.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(form.frameGeometry().width(), 722);
    QCOMPARE(form.frameGeometry().right(), work.right());
    QCOMPARE(form.frameGeometry().top(), work.top());
    QCOMPARE(form.frameGeometry().height(), work.height());

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(202, 242, 230));
    QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);

    // The document area sits at the right edge with equal margins above,
    // below and to the right, and grew with the window.
    QTRY_COMPARE(form.WebBrowser1()->geometry().right(), form.width() - 1 - form.WebBrowser1()->y());
    const QRect browser = form.WebBrowser1()->geometry();
    QCOMPARE(form.height() - 1 - browser.bottom(), browser.y());
    QVERIFY(browser.y() >= 3);
    QVERIFY(browser.width() >= 700);
    QVERIFY(ShowsDocument(form));

    // A second showing fits the window again (the maximised window grows its
    // content by another 2 per cent) and sets the colour again.
    form.hide();
    QPalette other = form.palette();
    other.setColor(QPalette::Window, Qt::red);
    form.setPalette(other);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(202, 242, 230));
    QTRY_VERIFY(form.WebBrowser1()->width() > browser.width());
    QVERIFY(ShowsDocument(form));
}

void TestHelp::manualDescribesEveryMessage()
{
    // Every box the program can show, as the user reads it, must be
    // explained in the manual.
    QPdfDocument pdf;
    QCOMPARE(pdf.load(kBuiltManual), QPdfDocument::Error::None);
    QVERIFY(pdf.pageCount() >= 10);
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text() + u' ';
    text = Collapsed(text);

    const QStringList messages = FixtureLines(QStringLiteral("messages.txt"));
    QVERIFY(!messages.isEmpty());
    QStringList missing;
    for (const QString& message : messages) {
        if (!text.contains(Collapsed(message)))
            missing.append(message);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
