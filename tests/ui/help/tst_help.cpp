#include "data/records/Organisation.h"
#include "ui/common/Dialogs.h"
#include "ui/help/InfoBox.h"
#include "ui/help/ManualPageView.h"
#include "ui/help/ManualWindow.h"
#include "ui/help/PdfLinks.h"
#include "ui/help/ShortHelpText.h"
#include "ui/help/ShortHelpWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

using namespace tolvanix::ui;
using tolvanix::data::LoadOrganisation;
using tolvanix::data::Organisation;
using tolvanix::data::OrganisationSettings;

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
    void manualPageLayout();
    void manualContents();
    void manualPageJump();
    void manualZoom();
    void manualSearch();
    void manualLinks();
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
    QCOMPARE(QImage(o.logoFile).size(), QSize(400, 164));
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
    QVERIFY(o.logoFile.isEmpty());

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

    // The page area fills the window beside the contents, and the page fills
    // the page area's width.
    QCOMPARE(browser, form.rect().adjusted(3, 3, -3, -3));
    ManualPageView* pages = form.view();
    QCOMPARE(pages->mapTo(&form, QPoint(pages->width(), 0)).x(), browser.right() + 1);
    QVERIFY(pages->width() > browser.width() / 2);
    QCOMPARE(pages->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    QCOMPARE(pages->pageGeometry(0).width(), pages->viewport()->width() - 12);
    QVERIFY(form.contentsView()->isVisible());

    // A second showing maximises the window again, sets the colour again and
    // starts again at the first page, fitted to the width; the controls keep
    // their size.
    const QFont font = form.pageField()->font();
    pages->zoomIn();
    form.pageField()->setValue(5);
    QTRY_VERIFY(pages->currentPage() >= 3);
    form.hide();
    QPalette other = form.palette();
    other.setColor(QPalette::Window, Qt::red);
    form.setPalette(other);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(202, 242, 230));
    QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);
    QTRY_COMPARE(form.WebBrowser1()->geometry(), browser);
    QCOMPARE(form.pageField()->font(), font);
    QCOMPARE(pages->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    QCOMPARE(pages->verticalScrollBar()->value(), 0);
    QCOMPARE(form.pageField()->value(), 1);
    QVERIFY(ShowsDocument(form));
}

// The view's own idea of where the pages lie must be QPdfView's: otherwise
// jumps land beside their place and the search mark beside its word.
void TestHelp::manualPageLayout()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ManualPageView* pages = form.view();
    for (int step = 0; step < 4; ++step) {
        QTRY_COMPARE(pages->documentHeight() - pages->viewport()->height(),
                     pages->verticalScrollBar()->maximum());
        const QRect last = pages->pageGeometry(form.document()->pageCount() - 1);
        QCOMPARE(last.bottom() + 1 + pages->pageSpacing() + pages->documentMargins().bottom(),
                 pages->documentHeight());
        step % 2 ? pages->zoomOut() : pages->zoomIn();
        pages->zoomIn();
    }
}

namespace {

// The entry of the contents whose title starts with `number` and a blank.
QModelIndex ContentsEntry(const QPdfBookmarkModel* model, const QString& number,
                          const QModelIndex& parent = QModelIndex())
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(int(QPdfBookmarkModel::Role::Title)).toString().startsWith(number + u' '))
            return index;
        const QModelIndex inside = ContentsEntry(model, number, index);
        if (inside.isValid())
            return inside;
    }
    return {};
}

// The chapter with this title, whatever its number ("6 Import und Serienauswertung").
QModelIndex ChapterTitled(const QPdfBookmarkModel* model, const QString& title)
{
    for (int row = 0; row < model->rowCount({}); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(int(QPdfBookmarkModel::Role::Title)).toString().section(u' ', 1) == title)
            return index;
    }
    return {};
}

// Whether the view's top edge lies on `page`, at `location` of it (points).
bool ShowsPlace(ManualPageView* pages, int page, double locationY)
{
    const QRect geometry = pages->pageGeometry(page);
    const int top = pages->verticalScrollBar()->value();
    const double placeY = geometry.top() + locationY * geometry.width() / 595.0;
    return top >= geometry.top() && top < placeY && placeY - top < 60;
}

} // namespace

void TestHelp::manualContents()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPdfBookmarkModel* model = form.contentsModel();
    QVERIFY(model->rowCount({}) >= 10);
    QCOMPARE(model->index(1, 0).data(int(QPdfBookmarkModel::Role::Title)).toString(),
             QStringLiteral("1 Überblick"));

    // A click on a chapter in the contents pane shows its first page.
    QTreeView* tree = form.contentsView();
    const QModelIndex chapter = ChapterTitled(model, QStringLiteral("Import und Serienauswertung"));
    QVERIFY(chapter.isValid());
    QVERIFY(chapter.data(int(QPdfBookmarkModel::Role::Title)).toString().contains(QStringLiteral("Import")));
    const int chapterPage = chapter.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    QVERIFY(chapterPage > 5);
    tree->scrollTo(chapter);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(chapter).center());
    QTRY_COMPARE(form.pageField()->value(), chapterPage + 1);
    QCOMPARE(form.view()->currentPage(), chapterPage);
    QVERIFY(form.document()
                ->getAllText(chapterPage)
                .text()
                .contains(QStringLiteral("Import und Serienauswertung")));

    // A section lower on its page: the view goes down to it, not only to the
    // page's top.
    const QModelIndex section = ContentsEntry(model, QStringLiteral("1.2"));
    QVERIFY(section.isValid());
    const int sectionPage = section.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    const QPointF location = section.data(int(QPdfBookmarkModel::Role::Location)).toPointF();
    QVERIFY(location.y() > 200);
    tree->scrollTo(section);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(section).center());
    QTRY_VERIFY(ShowsPlace(form.view(), sectionPage, location.y()));
    QCOMPARE(form.pageField()->value(), sectionPage + 1);

    // The pane can be hidden; the page area takes the room.
    const int width = form.view()->width();
    form.findChild<QToolButton*>(QStringLiteral("BtInhalt"))->click();
    QVERIFY(!tree->isVisible());
    QTRY_VERIFY(form.view()->width() > width);
}

void TestHelp::manualPageJump()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int count = form.document()->pageCount();
    QCOMPARE(form.pageCountLabel()->text(), QStringLiteral("von %1").arg(count));
    QCOMPARE(form.pageField()->value(), 1);

    // Typed as a user types: select, number, Enter.
    QSpinBox* field = form.pageField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("7"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(form.view()->currentPage(), 6);
    QCOMPARE(form.view()->verticalScrollBar()->value(),
             form.view()->pageGeometry(6).top() - form.view()->documentMargins().top());
    QCOMPARE(field->value(), 7);

    // A number past the end stops at the last page.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::number(count + 5));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(field->value(), count);

    // Scrolling moves the number along.
    form.view()->verticalScrollBar()->setValue(form.view()->pageGeometry(2).top() + 5);
    QTRY_COMPARE(field->value(), 3);
    form.findChild<QToolButton*>(QStringLiteral("BtSeiteVor"))->click();
    QTRY_COMPARE(field->value(), 4);
    QCOMPARE(form.view()->currentPage(), 3);
    form.findChild<QToolButton*>(QStringLiteral("BtSeiteZurueck"))->click();
    QTRY_COMPARE(field->value(), 3);
}

namespace {

void CtrlWheel(QWidget* viewport, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 3.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
}

} // namespace

void TestHelp::manualZoom()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    ManualPageView* pages = form.view();
    const int fitted = pages->zoomPercent();
    QCOMPARE(form.zoomLabel()->text(), QStringLiteral("%1 %").arg(fitted));
    const int fittedWidth = pages->pageGeometry(0).width();

    // Ctrl + plus and Ctrl + minus, on the main keys and the number pad.
    QTest::keyClick(pages, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(pages->zoomMode(), QPdfView::ZoomMode::Custom);
    QVERIFY(qAbs(pages->effectiveZoom() * 100 / fitted - ManualPageView::kZoomStep) < 0.02);
    QVERIFY(pages->pageGeometry(0).width() > fittedWidth);
    QCOMPARE(form.zoomLabel()->text(), QStringLiteral("%1 %").arg(pages->zoomPercent()));
    QTest::keyClick(pages, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QVERIFY(qAbs(pages->zoomPercent() - fitted * ManualPageView::kZoomStep * ManualPageView::kZoomStep) <= 1);
    QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QVERIFY(qAbs(pages->zoomPercent() - fitted) <= 1);

    // Ctrl + wheel zooms; the wheel alone scrolls.
    const int before = pages->zoomPercent();
    CtrlWheel(pages->viewport(), 120);
    QVERIFY(pages->zoomPercent() > before);
    CtrlWheel(pages->viewport(), -120);
    CtrlWheel(pages->viewport(), -120);
    QVERIFY(pages->zoomPercent() < before);
    const int zoomed = pages->zoomPercent();
    const int top = pages->verticalScrollBar()->value();
    CtrlWheel(pages->viewport(), -120, Qt::NoModifier);
    QCOMPARE(pages->zoomPercent(), zoomed);
    QVERIFY(pages->verticalScrollBar()->value() > top);

    // Never below a quarter of the size.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(pages->zoomPercent(), 25);
    QVERIFY(!form.findChild<QToolButton*>(QStringLiteral("BtKleiner"))->isEnabled());

    // Ctrl + 0 and the button fit the page to the width again.
    QTest::keyClick(pages, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(pages->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    QCOMPARE(pages->pageGeometry(0).width(), fittedWidth);
    QCOMPARE(form.zoomLabel()->text(), QStringLiteral("%1 %").arg(fitted));
    form.findChild<QToolButton*>(QStringLiteral("BtGroesser"))->click();
    form.findChild<QToolButton*>(QStringLiteral("BtSeitenbreite"))->click();
    QCOMPARE(pages->zoomMode(), QPdfView::ZoomMode::FitToWidth);
}

void TestHelp::manualSearch()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    ManualPageView* pages = form.view();

    // Ctrl + F, a word, Enter: the first hit is shown and marked.
    QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
    QLineEdit* field = form.searchField();
    QVERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("Beispiel_Import"));
    // The search waits for a pause in typing.
    QTRY_VERIFY(!form.hitLabel()->text().isEmpty());
    const int count = form.searchModel()->rowCount({});
    QVERIFY(count >= 3);
    QCOMPARE(form.hitLabel()->text(), QStringLiteral("%1 Treffer").arg(count));
    QCOMPARE(form.hitsView()->model()->rowCount(), count);
    QVERIFY(form.hitsView()->isVisible());
    const QString listed = form.hitsView()->model()->index(0, 0).data().toString();
    QVERIFY2(listed.startsWith(QStringLiteral("Seite ")) &&
                 listed.contains(QStringLiteral("Beispiel_Import")),
             qPrintable(listed));

    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form.currentHit(), 0);
    QCOMPARE(form.hitLabel()->text(), QStringLiteral("1 von %1").arg(count));
    const int page = pages->highlightPage();
    QCOMPARE(page, form.searchModel()->resultAtIndex(0).page());
    QVERIFY(form.document()->getAllText(page).text().contains(QStringLiteral("Beispiel_Import")));
    QTRY_COMPARE(form.pageField()->value(), page + 1);

    // The mark is drawn where the word is: orange over the page's white.
    QVERIFY(!pages->highlightRectangles().isEmpty());
    const QRectF word = pages->highlightRectangles().first();
    const QRect geometry = pages->pageGeometry(page);
    const double scale = geometry.width() / form.document()->pagePointSize(page).width();
    const QPoint centre = (QPointF(geometry.topLeft()) + word.center() * scale).toPoint() -
                          QPoint(pages->horizontalScrollBar()->value(), pages->verticalScrollBar()->value());
    QVERIFY(pages->viewport()->rect().contains(centre));
    const QImage shot = pages->viewport()->grab().toImage();
    bool marked = false;
    for (int dx = -4; dx <= 4 && !marked; ++dx) {
        const QColor c = shot.pixelColor(centre + QPoint(dx, 0));
        marked = c.red() > 200 && c.blue() < 200 && c.green() > c.blue() + 20;
    }
    QVERIFY(marked);

    // F3 and Enter go on, Shift + F3 goes back, past the end to the start.
    QTest::keyClick(field, Qt::Key_F3);
    QCOMPARE(form.hitLabel()->text(), QStringLiteral("2 von %1").arg(count));
    QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(form.currentHit(), count - 1);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form.currentHit(), 0);

    // A click on a listed hit shows it.
    QListView* list = form.hitsView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(form.currentHit(), 1);

    // Upper or lower case does not matter; a word that is not there says so.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("beispiel_import"));
    QTRY_COMPARE(form.searchModel()->rowCount({}), count);
    field->clear();
    QTest::keyClicks(field, QStringLiteral("Xylophonquark"));
    // Enter does not wait for the pause.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form.hitLabel()->text(), QStringLiteral("Kein Treffer"));
    QVERIFY(!form.findChild<QToolButton*>(QStringLiteral("BtTrefferVor"))->isEnabled());
    QCOMPARE(form.currentHit(), -1);
    QCOMPARE(pages->highlightPage(), -1);
}

void TestHelp::manualLinks()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ManualPageView* pages = form.view();

    // The links Poppler finds: every line of the contents (from page 2) and the
    // "Kapitel …" references in the text.
    const QList<PdfLink> links = ReadPdfLinks(form.manualPath());
    const QPdfBookmarkModel* model = form.contentsModel();
    const QModelIndex chapter = ChapterTitled(model, QStringLiteral("Drucken und PDF"));
    const int chapterPage = chapter.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    const auto toChapter = std::find_if(links.cbegin(), links.cend(), [&](const PdfLink& l) {
        return l.page == 1 && l.targetPage == chapterPage && l.area.width() > 0.5;
    });
    QVERIFY(toChapter != links.cend());
    const auto reference =
        std::find_if(links.cbegin(), links.cend(), [](const PdfLink& l) { return l.page > 2; });
    QVERIFY(reference != links.cend());
    QVERIFY(reference->area.width() < 0.3);

    // The areas lie over their texts.
    const QSizeF size = form.document()->pagePointSize(1);
    const auto textUnder = [&](const PdfLink& l) {
        const QRectF area(l.area.x() * size.width(), l.area.y() * size.height(),
                          l.area.width() * size.width(), l.area.height() * size.height());
        return form.document()->getSelection(l.page, area.topLeft(), area.bottomRight()).text();
    };
    QVERIFY2(textUnder(*toChapter).contains(QStringLiteral(" Drucken und PDF")),
             qPrintable(textUnder(*toChapter)));
    QVERIFY2(textUnder(*reference).contains(QStringLiteral("Kapitel")), qPrintable(textUnder(*reference)));

    // A click on the contents line of that chapter shows it; the hand
    // cursor shows the link first.
    pages->showPage(1);
    const auto centreOf = [&](const PdfLink& l) {
        return pages->viewportPosition(
            l.page, QPointF(l.area.center().x() * size.width(), l.area.center().y() * size.height()));
    };
    QPoint at = centreOf(*toChapter);
    QVERIFY(pages->viewport()->rect().contains(at));
    QTest::mouseMove(pages->viewport(), at);
    QTRY_COMPARE(pages->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(form.pageField()->value(), chapterPage + 1);
    QCOMPARE(pages->currentPage(), chapterPage);

    // A reference in the text leads to its section, down on its page.
    pages->showLocation(reference->page, QPointF(0, reference->area.top() * size.height()));
    at = centreOf(*reference);
    QVERIFY(pages->viewport()->rect().contains(at));
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(pages->currentPage(), reference->targetPage);
    const int top = pages->pageGeometry(reference->targetPage).top();
    const double expected = top + reference->targetTop * pages->pageGeometry(reference->targetPage).height();
    QVERIFY(qAbs(pages->verticalScrollBar()->value() + 24 - expected) < 3 ||
            pages->verticalScrollBar()->value() == pages->verticalScrollBar()->maximum());

    // Beside a link the cursor is the ordinary one and a click changes nothing.
    pages->showPage(1);
    const QPoint beside(2, 2);
    QVERIFY(!pages->linkAt(beside));
    QTest::mouseMove(pages->viewport(), beside);
    QTRY_VERIFY(pages->viewport()->cursor().shape() != Qt::PointingHandCursor);
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, beside);
    QCOMPARE(pages->currentPage(), 1);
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
