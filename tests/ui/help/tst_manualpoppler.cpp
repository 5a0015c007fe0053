// The manual viewer where Qt has no PDF module (Windows): the built manual
// shown by Poppler, its contents, search, links and zoom, and the page shown
// when the manual is missing or no PDF. What the manual holds is read here
// with Poppler's text extraction, not through the window.
#include "ui/common/Dialogs.h"
#include "ui/help/ManualPageView.h"
#include "ui/help/ManualWindow.h"
#include "ui/help/PdfLinks.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <poppler-qt6.h>

using namespace tolvanix::ui;

namespace {

const QString kBuiltManual = QStringLiteral(TOLVANIX_BIN_DIR "/Manual_Wachstumsprognose.pdf");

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

// The manual's pages as text, read independently of the window.
QStringList ManualPageTexts()
{
    QStringList pages;
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(kBuiltManual);
    for (int page = 0; pdf && page < pdf->numPages(); ++page)
        pages.append(pdf->page(page)->text(QRectF()).simplified());
    return pages;
}

bool ShowsDocument(const ManualWindow& form)
{
    return form.view()->pageCount() >= 10 && form.view()->isVisibleTo(form.WebBrowser1()) &&
           !form.notFoundLabel()->isVisibleTo(form.WebBrowser1());
}

// The page that says why no manual is shown, instead of the pages.
bool ShowsMessagePage(const ManualWindow& form)
{
    return form.notFoundLabel()->isVisibleTo(form.WebBrowser1()) &&
           !form.view()->isVisibleTo(form.WebBrowser1()) && form.view()->pageCount() == 0;
}

// The entry of the contents whose title starts with `number` and a blank.
QModelIndex ContentsEntry(const QAbstractItemModel* model, const QString& number,
                          const QModelIndex& parent = QModelIndex())
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString().startsWith(number + u' '))
            return index;
        const QModelIndex inside = ContentsEntry(model, number, index);
        if (inside.isValid())
            return inside;
    }
    return {};
}

// Typed key by key, umlauts too (QTest::keyClicks takes ASCII only).
void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void ClickEntry(QTreeView* tree, const QModelIndex& index)
{
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

void CtrlWheel(QWidget* viewport, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 3.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
}

// The pages of which some part is in the view.
QList<int> PagesInSight(const ManualPageView* pages)
{
    const int top = pages->verticalScrollBar()->value();
    const int bottom = top + pages->viewport()->height();
    QList<int> shown;
    for (int page = 0; page < pages->pageCount(); ++page) {
        const QRect geometry = pages->pageGeometry(page);
        if (geometry.bottom() >= top && geometry.top() < bottom)
            shown.append(page);
    }
    return shown;
}

QList<int> SortedRendered(const ManualPageView* pages)
{
    QList<int> rendered = pages->renderedPages();
    std::sort(rendered.begin(), rendered.end());
    return rendered;
}

// Whether the view shows something other than white paper at this row.
bool InkInRow(const QImage& shot, int y)
{
    for (int x = 0; x < shot.width(); ++x) {
        if (shot.pixelColor(x, y).lightness() < 128)
            return true;
    }
    return false;
}

} // namespace

class TestManualPoppler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void manualFromProgramFolder_data();
    void manualFromProgramFolder();
    void manualNotShown_data();
    void manualNotShown();
    void manualReloadsOnEveryShowing();
    void manualWindow();
    void manualRendersPagesInSight();
    void manualContents_data();
    void manualContents();
    void manualSearch_data();
    void manualSearch();
    void manualSearchSteps();
    void manualLinks();
    void manualZoom();

private:
    QStringList pageTexts;
};

void TestManualPoppler::initTestCase()
{
    Dialogs::setTestMode(true);
    QVERIFY2(QFile::exists(kBuiltManual), qPrintable(kBuiltManual));
    pageTexts = ManualPageTexts();
    QVERIFY(pageTexts.size() >= 30);
}

void TestManualPoppler::init()
{
    Dialogs::clear();
}

void TestManualPoppler::manualFromProgramFolder_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("plain") << QStringLiteral("Tolvanix");
    QTest::newRow("blanks") << QStringLiteral("Programme/Tolvanix 3.4 neu");
    QTest::newRow("umlauts") << QStringLiteral("Übungsgruppe Größe/Jäger ß");
    QTest::newRow("mixed") << QStringLiteral("A b/Ñandú — 東京");
}

void TestManualPoppler::manualFromProgramFolder()
{
    QFETCH(QString, folderName);
    QTemporaryDir dir;
    const QString folder = ProgramFolder(dir, folderName, true);
    QVERIFY(!folder.isEmpty());

    ManualWindow form(nullptr, folder);
    QCOMPARE(form.manualPath(), folder + QStringLiteral("/Manual_Wachstumsprognose.pdf"));
    form.show();
    QVERIFY(ShowsDocument(form));
    QCOMPARE(form.view()->pageCount(), pageTexts.size());
    QCOMPARE(form.pageCountLabel()->text(), QStringLiteral("von %1").arg(pageTexts.size()));
    QVERIFY(form.notFoundLabel()->text().isEmpty());
    // The links were read from the same path.
    QVERIFY(!ReadPdfLinks(form.manualPath()).isEmpty());
}

void TestManualPoppler::manualNotShown_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("nicht gefunden");
    QTest::newRow("not a PDF") << QByteArray("Dies ist kein PDF.\r\n")
                               << QStringLiteral("keine lesbare PDF-Datei");
    QTest::newRow("cut short") << QByteArray("%PDF-1.7\n1 0 obj\n<< /Type /Catalog")
                               << QStringLiteral("keine lesbare PDF-Datei");
}

void TestManualPoppler::manualNotShown()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString folder = ProgramFolder(dir, QStringLiteral("Leerer Ordner ä"), false);
    const QString path = folder + QStringLiteral("/Manual_Wachstumsprognose.pdf");
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    ManualWindow form(nullptr, folder);
    form.show();
    QVERIFY(ShowsMessagePage(form));
    const QString text = form.notFoundLabel()->text();
    QCOMPARE(text, content.isEmpty() ? ManualWindow::NotFoundText(path) : ManualWindow::UnreadableText(path));
    QVERIFY2(text.contains(expected), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY(!form.searchField()->isVisible());
    QVERIFY(Dialogs::shownBoxes().isEmpty());
}

void TestManualPoppler::manualReloadsOnEveryShowing()
{
    QTemporaryDir dir;
    const QString folder = ProgramFolder(dir, QStringLiteral("Program Files/Tolvanix"), false);
    const QString path = folder + QStringLiteral("/Manual_Wachstumsprognose.pdf");

    ManualWindow form(nullptr, folder);
    form.show();
    QVERIFY(ShowsMessagePage(form));
    form.hide();

    // Put in place while the window is hidden: the next showing finds it.
    QVERIFY(QFile::copy(kBuiltManual, path));
    form.show();
    QVERIFY(ShowsDocument(form));

    // Removed while the window shows it (Windows refuses to remove a file
    // that a program holds open): the next showing finds it gone.
    QVERIFY(QFile::remove(path));
    form.hide();
    form.show();
    QVERIFY(ShowsMessagePage(form));
}

void TestManualPoppler::manualWindow()
{
    QTemporaryDir dir;
    QWidget owner;
    ManualWindow form(&owner, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    QVERIFY(form.isWindow());
    QCOMPARE(form.objectName(), QStringLiteral("TFormManual"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Manual"));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(202, 242, 230));
    QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);
    QVERIFY(ShowsDocument(form));
    QVERIFY(form.contentsView()->isVisible());

    // Fitted to the width at the first page.
    ManualPageView* pages = form.view();
    QTRY_COMPARE(pages->pageGeometry(0).width(), pages->viewport()->width() - 12);
    QCOMPARE(pages->zoomMode(), ManualPageView::ZoomMode::FitToWidth);
    QCOMPARE(form.zoomLabel()->text(), QStringLiteral("%1 %").arg(pages->zoomPercent()));
    QCOMPARE(form.pageField()->value(), 1);
    QCOMPARE(pages->verticalScrollBar()->maximum(), pages->documentHeight() - pages->viewport()->height());

    // The next showing starts again there, whatever was done meanwhile.
    pages->zoomIn();
    form.pageField()->setValue(5);
    QTRY_VERIFY(pages->currentPage() >= 3);
    form.hide();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(pages->zoomMode(), ManualPageView::ZoomMode::FitToWidth);
    QTRY_COMPARE(pages->pageGeometry(0).width(), pages->viewport()->width() - 12);
    QCOMPARE(pages->verticalScrollBar()->value(), 0);
    QCOMPARE(form.pageField()->value(), 1);
}

// Only the pages in sight are rendered; they show the page's print.
void TestManualPoppler::manualRendersPagesInSight()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ManualPageView* pages = form.view();

    for (const int start : {0, 20, pages->pageCount() - 1}) {
        pages->showPage(start);
        const QImage shot = pages->viewport()->grab().toImage();
        // Those in sight at once; the pages before and after them while the
        // program waits; no others.
        const QList<int> shown = PagesInSight(pages);
        QVERIFY(!shown.isEmpty());
        QList<int> around = shown;
        if (shown.first() > 0)
            around.prepend(shown.first() - 1);
        if (shown.last() + 1 < pages->pageCount())
            around.append(shown.last() + 1);
        const QList<int> rendered = SortedRendered(pages);
        for (const int page : shown)
            QVERIFY(rendered.contains(page));
        for (const int page : rendered)
            QVERIFY(around.contains(page));
        QTRY_COMPARE(SortedRendered(pages), around);

        // Print on the page: text rows across the page.
        int inkRows = 0;
        for (int y = 0; y < shot.height(); y += 4)
            inkRows += InkInRow(shot, y) ? 1 : 0;
        QVERIFY2(inkRows > 10, qPrintable(QString::number(inkRows)));
    }

    // At the largest zoom only the part of a page near the view is rendered;
    // what scrolling brings into sight is rendered as it comes.
    for (int i = 0; i < 20; ++i)
        pages->zoomIn();
    QCOMPARE(pages->zoomPercent(), 500);
    const int page = 4;
    pages->showPage(page);
    for (int step = 0; step < 3; ++step) {
        const QImage shot = pages->viewport()->grab().toImage();
        const QRect geometry = pages->pageGeometry(page);
        const QRect visible =
            QRect(QPoint(pages->horizontalScrollBar()->value(), pages->verticalScrollBar()->value()),
                  pages->viewport()->size())
                .translated(-geometry.topLeft()) &
            QRect(QPoint(0, 0), geometry.size());
        QVERIFY(pages->renderedArea(page).contains(visible));
        QVERIFY(pages->renderedArea(page).height() < geometry.height() / 2);
        int inkRows = 0;
        for (int y = 0; y < shot.height(); y += 4)
            inkRows += InkInRow(shot, y) ? 1 : 0;
        QVERIFY2(inkRows > 10, qPrintable(QString::number(inkRows)));
        pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->value() +
                                             pages->viewport()->height());
    }
}

void TestManualPoppler::manualContents_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::newRow("chapter") << QStringLiteral("8") << QStringLiteral("8 Import und Serienauswertung");
    QTest::newRow("umlaut") << QStringLiteral("7") << QStringLiteral("7 Kaderübersicht und Bio-Banding");
    QTest::newRow("section low on its page")
        << QStringLiteral("1.2") << QStringLiteral("1.2 Installieren und starten");
    QTest::newRow("quotes") << QStringLiteral("10.1")
                            << QStringLiteral("10.1 Das Fenster \u201EManual\u201C");
}

void TestManualPoppler::manualContents()
{
    QFETCH(QString, number);
    QFETCH(QString, title);
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QAbstractItemModel* model = form.contentsView()->model();
    QVERIFY(model->rowCount() >= 10);
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("1 Überblick"));
    // Chapters open, sections below them.
    QVERIFY(form.contentsView()->isExpanded(model->index(1, 0)));
    QVERIFY(model->rowCount(model->index(1, 0)) >= 2);

    const QModelIndex entry = ContentsEntry(model, number);
    QVERIFY(entry.isValid());
    QCOMPARE(entry.data().toString(), title);
    ClickEntry(form.contentsView(), entry);
    // The heading stands in the upper part of the view, on the page shown.
    const int page = form.pageField()->value() - 1;
    QCOMPARE(form.view()->currentPage(), page);
    QVERIFY2(pageTexts[page].contains(title), qPrintable(pageTexts[page].left(200)));
    QVERIFY(page > 1);
    const int top = form.view()->verticalScrollBar()->value();
    if (number.contains(u'.')) // not at the page's top
        QVERIFY(top > form.view()->pageGeometry(page).top() + form.view()->viewport()->height() / 4);
}

void TestManualPoppler::manualSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inText"); // the word as the pages have it
    QTest::newRow("file name") << QStringLiteral("Beispiel_Import") << QStringLiteral("Beispiel_Import");
    QTest::newRow("lower case") << QStringLiteral("beispiel_import") << QStringLiteral("Beispiel_Import");
    QTest::newRow("umlaut") << QStringLiteral("Kaderübersicht") << QStringLiteral("Kaderübersicht");
    QTest::newRow("two words") << QStringLiteral(" Bio-Banding in ") << QStringLiteral("Bio-Banding in");
}

void TestManualPoppler::manualSearch()
{
    QFETCH(QString, typed);
    QFETCH(QString, inText);
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    ManualPageView* pages = form.view();

    QList<int> expectedPages; // where the text is, once a page
    for (int page = 0; page < pageTexts.size(); ++page) {
        if (pageTexts[page].contains(inText, Qt::CaseInsensitive))
            expectedPages.append(page);
    }
    QVERIFY(!expectedPages.isEmpty());

    // Ctrl + F, the text, a pause: the hits are listed, page by page.
    QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
    QLineEdit* field = form.searchField();
    QVERIFY(field->hasFocus());
    Type(field, typed);
    QTRY_VERIFY(!form.hitLabel()->text().isEmpty());
    const QAbstractItemModel* list = form.hitsView()->model();
    const int count = list->rowCount();
    QVERIFY(count >= expectedPages.size());
    QCOMPARE(form.hitLabel()->text(), QStringLiteral("%1 Treffer").arg(count));
    QVERIFY(form.hitsView()->isVisible());
    QList<int> listedPages;
    for (int row = 0; row < count; ++row) {
        const QString listed = list->index(row, 0).data().toString();
        const int page = listed.section(u':', 0, 0).section(u' ', 1).toInt() - 1;
        QVERIFY2(listed.startsWith(QStringLiteral("Seite ")) && listed.contains(inText, Qt::CaseInsensitive),
                 qPrintable(listed));
        QVERIFY2(listed.endsWith(u'\u2026'), qPrintable(listed));
        // The hit in its context, as the page has it.
        const QString context = listed.section(u'\u2026', 1, 1).simplified();
        QVERIFY2(pageTexts.value(page).contains(context, Qt::CaseInsensitive), qPrintable(listed));
        if (listedPages.isEmpty() || listedPages.last() != page)
            listedPages.append(page);
    }
    QCOMPARE(listedPages, expectedPages);

    // Enter shows the first hit from the page on screen on, marked orange
    // where the word is.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form.currentHit(), 0);
    QCOMPARE(form.hitLabel()->text(), QStringLiteral("1 von %1").arg(count));
    const int page = pages->highlightPage();
    QCOMPARE(page, expectedPages.first());
    QCOMPARE(form.pageField()->value(), page + 1);
    QCOMPARE(pages->highlightRectangles().size(), 1);
    const QRectF word = pages->highlightRectangles().first();
    QVERIFY(QRectF(QPointF(0, 0), pages->pagePointSize(page)).contains(word));
    const QPoint centre = pages->viewportPosition(page, word.center());
    QVERIFY(pages->viewport()->rect().contains(centre));
    const QImage shot = pages->viewport()->grab().toImage();
    bool marked = false;
    for (int dx = -4; dx <= 4 && !marked; ++dx) {
        const QColor c = shot.pixelColor(centre + QPoint(dx, 0));
        marked = c.red() > 200 && c.blue() < 200 && c.green() > c.blue() + 20;
    }
    QVERIFY(marked);
}

void TestManualPoppler::manualSearchSteps()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit* field = form.searchField();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Beispiel_Import"));
    QTest::keyClick(field, Qt::Key_Return); // Enter does not wait for the pause
    const int count = form.hitsView()->model()->rowCount();
    QVERIFY(count >= 3);
    QCOMPARE(form.currentHit(), 0);

    // F3 goes on, Shift + F3 back, past the start to the end and on to the start.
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
                      list->visualRect(list->model()->index(count - 1, 0)).center());
    QCOMPARE(form.currentHit(), count - 1);
    QCOMPARE(form.pageField()->value(), form.view()->highlightPage() + 1);

    // A first hit from a later page on: the next hit after the page shown.
    field->setText(QStringLiteral("Kaderübersicht"));
    form.pageField()->setValue(20);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(form.view()->highlightPage() >= 19);

    // Nothing found says so and clears the mark.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("Xylophonquark"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form.hitLabel()->text(), QStringLiteral("Kein Treffer"));
    QVERIFY(!form.findChild<QToolButton*>(QStringLiteral("BtTrefferVor"))->isEnabled());
    QCOMPARE(form.currentHit(), -1);
    QCOMPARE(form.view()->highlightPage(), -1);
}

void TestManualPoppler::manualLinks()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ManualPageView* pages = form.view();

    // A line of the contents page that leads to a chapter further on.
    const QList<PdfLink> links = ReadPdfLinks(form.manualPath());
    const auto toChapter = std::find_if(links.cbegin(), links.cend(), [](const PdfLink& l) {
        return l.page == 1 && l.targetPage > 20 && l.area.width() > 0.5;
    });
    QVERIFY(toChapter != links.cend());
    const QSizeF size = pages->pagePointSize(1);
    pages->showPage(1);
    const QPoint at = pages->viewportPosition(1, QPointF(toChapter->area.center().x() * size.width(),
                                                         toChapter->area.center().y() * size.height()));
    QVERIFY(pages->viewport()->rect().contains(at));
    QTest::mouseMove(pages->viewport(), at);
    QTRY_COMPARE(pages->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(form.pageField()->value(), toChapter->targetPage + 1);
    QCOMPARE(pages->currentPage(), toChapter->targetPage);

    // Beside a link a click changes nothing.
    pages->showPage(1);
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(pages->currentPage(), 1);
}

void TestManualPoppler::manualZoom()
{
    QTemporaryDir dir;
    ManualWindow form(nullptr, ProgramFolder(dir, QStringLiteral("Tolvanix"), true));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    ManualPageView* pages = form.view();
    const int fitted = pages->zoomPercent();
    const int fittedWidth = pages->pageGeometry(0).width();

    // Ctrl + plus and Ctrl + minus, on the main keys and the number pad.
    QTest::keyClick(pages, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(pages->zoomMode(), ManualPageView::ZoomMode::Custom);
    QVERIFY(qAbs(pages->effectiveZoom() * 100 / fitted - ManualPageView::kZoomStep) < 0.02);
    QVERIFY(pages->pageGeometry(0).width() > fittedWidth);
    QCOMPARE(form.zoomLabel()->text(), QStringLiteral("%1 %").arg(pages->zoomPercent()));
    QTest::keyClick(pages, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QVERIFY(qAbs(pages->zoomPercent() - fitted) <= 1);

    // Ctrl + wheel zooms; the wheel alone scrolls.
    CtrlWheel(pages->viewport(), 120);
    QVERIFY(pages->zoomPercent() > fitted + 1);
    CtrlWheel(pages->viewport(), -240);
    const int zoomed = pages->zoomPercent();
    QVERIFY(zoomed < fitted);
    const int top = pages->verticalScrollBar()->value();
    CtrlWheel(pages->viewport(), -120, Qt::NoModifier);
    QCOMPARE(pages->zoomPercent(), zoomed);
    QVERIFY(pages->verticalScrollBar()->value() > top);

    // Never below a quarter of the size; the pages are rendered at it.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(pages->zoomPercent(), 25);
    QVERIFY(!form.findChild<QToolButton*>(QStringLiteral("BtKleiner"))->isEnabled());
    pages->viewport()->grab();
    QVERIFY(PagesInSight(pages).size() >= 3);
    for (const int page : PagesInSight(pages))
        QVERIFY(pages->renderedPages().contains(page));

    // Ctrl + 0 and the button fit the page to the width again.
    QTest::keyClick(pages, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(pages->zoomMode(), ManualPageView::ZoomMode::FitToWidth);
    QCOMPARE(pages->pageGeometry(0).width(), fittedWidth);
    QCOMPARE(form.zoomLabel()->text(), QStringLiteral("%1 %").arg(fitted));
    form.findChild<QToolButton*>(QStringLiteral("BtGroesser"))->click();
    form.findChild<QToolButton*>(QStringLiteral("BtSeitenbreite"))->click();
    QCOMPARE(pages->zoomMode(), ManualPageView::ZoomMode::FitToWidth);
}

QTEST_MAIN(TestManualPoppler)
#include "tst_manualpoppler.moc"
