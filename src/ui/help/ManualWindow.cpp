/*
 * Builds the manual window's controls and the rules that tie them to the page view, using
 * loadManual, pageCount, hitCount, hitPage, searchedText and search for the document itself. The
 * constructor wires everything once: document setup, the search timer, the views, tool bar,
 * search, shortcuts and the docked placement. Each showing goes through showEvent to FormShow,
 * which maximises, reloads and lets showLoaded or showUnloaded choose between the pages and the
 * text label. Page jumps run through goToPage and the view's currentPageChanged into
 * updatePageNumber; nextHit and previousHit walk the hits with `hit` as the current row.
 */
#include "ui/help/ManualWindow.h"

#include "data/records/ProgramFiles.h"
#include "ui/common/Appearance.h"
#include "ui/help/ManualPageView.h"
#include "ui/help/PdfLinks.h"
#include "ui_ManualWindow.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

namespace tolvanix::ui {

namespace {

// Typing pauses this long before the search runs.
constexpr int kSearchDelayMs = 250;

} // namespace

// An empty folder falls back to data::ProgramFolder(). searchDelay must exist before connectSearch
// connects to it; Qt::Window makes the widget a top-level window even with a parent.
ManualWindow::ManualWindow(QWidget* parent, const QString& folder)
    : QWidget(parent), m_ui(std::make_unique<Ui::ManualWindow>()),
      programFolder(folder.isEmpty() ? data::ProgramFolder() : folder)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setAutoFillBackground(true);

    setUpDocument();
    searchDelay = new QTimer(this);
    searchDelay->setSingleShot(true);
    searchDelay->setInterval(kSearchDelayMs);

    setUpViews();
    connectToolBar();
    connectSearch();
    addShortcuts();
    dockToWorkArea();
}

void ManualWindow::setUpViews()
{
    // Only the page side grows with the splitter; 280 and 1000 are starting sizes that
    // fitContentsPane later replaces.
    m_ui->Teiler->setStretchFactor(1, 1);
    m_ui->Teiler->setSizes({280, 1000});

    QLabel* label = m_ui->LabelNotFound;
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(ArialFont(16, true));
    label->setMargin(24);
    label->setAutoFillBackground(true);
    // White with black text, whatever tint FormShow gives the window's palette.
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(white);
}

void ManualWindow::connectToolBar()
{
    ManualPageView* pages = m_ui->PdfView;
    connect(m_ui->BtInhalt, &QToolButton::toggled, m_ui->Seitenleiste, &QWidget::setVisible);
    // Page steps go from the view's current page, not the spin box, so they follow scrolling;
    // goToPage clamps, so −1 or one past the end stays in range.
    connect(m_ui->BtSeiteZurueck, &QToolButton::clicked, this,
            [this] { goToPage(view()->currentPage() - 1); });
    connect(m_ui->BtSeiteVor, &QToolButton::clicked, this, [this] { goToPage(view()->currentPage() + 1); });
    // The spin box counts from 1, the view from 0.
    connect(m_ui->SpinSeite, &QSpinBox::valueChanged, this, [this](int page) { goToPage(page - 1); });
    connect(pages, &ManualPageView::currentPageChanged, this, &ManualWindow::updatePageNumber);
    // With pages as the context object, these connections end with the view.
    connect(m_ui->BtKleiner, &QToolButton::clicked, pages, [pages] { pages->zoomOut(); });
    connect(m_ui->BtGroesser, &QToolButton::clicked, pages, [pages] { pages->zoomIn(); });
    connect(m_ui->BtSeitenbreite, &QToolButton::clicked, pages, &ManualPageView::fitToWidth);
    connect(pages, &ManualPageView::zoomChanged, this, &ManualWindow::updateZoomLabel);
    // Both activated and clicked lead to the entry, so a single click opens it as well as Enter.
    connect(m_ui->TreeInhalt, &QTreeView::activated, this, &ManualWindow::showContentsEntry);
    connect(m_ui->TreeInhalt, &QTreeView::clicked, this, &ManualWindow::showContentsEntry);
}

void ManualWindow::connectSearch()
{
    // Each keystroke restarts the single-shot timer, so the search runs once, 250 ms after the
    // last change.
    connect(m_ui->EditSuche, &QLineEdit::textChanged, searchDelay, qOverload<>(&QTimer::start));
    connect(searchDelay, &QTimer::timeout, this, [this] { search(m_ui->EditSuche->text()); });
    // nextHit first runs a search still waiting on the timer, so Enter right after typing searches
    // the new text.
    connect(m_ui->EditSuche, &QLineEdit::returnPressed, this, &ManualWindow::nextHit);
    connect(m_ui->BtTrefferVor, &QToolButton::clicked, this, &ManualWindow::nextHit);
    connect(m_ui->BtTrefferZurueck, &QToolButton::clicked, this, &ManualWindow::previousHit);
    const auto showRow = [this](const QModelIndex& index) { showHit(index.row()); };
    connect(m_ui->ListTreffer, &QListView::activated, this, showRow);
    connect(m_ui->ListTreffer, &QListView::clicked, this, showRow);
}

void ManualWindow::addShortcuts()
{
    ManualPageView* pages = m_ui->PdfView;
    // Each shortcut belongs to this window, so it works anywhere in it and is deleted with it.
    const auto add = [this](const QKeySequence& keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    // Plus and minus of the main keys and of the number pad; "=" is plus
    // without Shift on an English keyboard.
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)})
        add(keys, [pages] { pages->zoomIn(); });
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::ZoomOut),
                                     QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)})
        add(keys, [pages] { pages->zoomOut(); });
    // Ctrl+0 returns to the page width, not to 100 %.
    add(QKeySequence(Qt::CTRL | Qt::Key_0), [pages] { pages->fitToWidth(); });
    // The text is selected so typing replaces the last search.
    add(QKeySequence::Find, [this] {
        m_ui->EditSuche->setFocus(Qt::ShortcutFocusReason);
        m_ui->EditSuche->selectAll();
    });
    add(QKeySequence::FindNext, [this] { nextHit(); });
    add(QKeySequence::FindPrevious, [this] { previousHit(); });
}

ManualPageView* ManualWindow::view() const
{
    return m_ui->PdfView;
}

QLabel* ManualWindow::notFoundLabel() const
{
    return m_ui->LabelNotFound;
}

QWidget* ManualWindow::WebBrowser1() const
{
    return m_ui->WebBrowser1;
}

QTreeView* ManualWindow::contentsView() const
{
    return m_ui->TreeInhalt;
}

QListView* ManualWindow::hitsView() const
{
    return m_ui->ListTreffer;
}

QLineEdit* ManualWindow::searchField() const
{
    return m_ui->EditSuche;
}

QSpinBox* ManualWindow::pageField() const
{
    return m_ui->SpinSeite;
}

QLabel* ManualWindow::pageCountLabel() const
{
    return m_ui->LabelSeitenzahl;
}

QLabel* ManualWindow::zoomLabel() const
{
    return m_ui->LabelZoom;
}

QLabel* ManualWindow::hitLabel() const
{
    return m_ui->LabelTreffer;
}

// Design placement: at the right edge of the primary screen's work area and
// as high as it. Every showing maximises the window; this is where it returns
// to when the user restores it.
void ManualWindow::dockToWorkArea()
{
    // With frames 16 pixels wider and 38 higher than the client area, a 1040-pixel-high work area
    // ending at x 1919 gives a client of 706 × 1002 placed at x 1198.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QSize frameExtra = frameGeometry().size() - size();
    const int outerWidth = 722;
    resize(outerWidth - frameExtra.width(), work.height() - frameExtra.height());
    move(work.right() + 1 - outerWidth, work.top());
}

void ManualWindow::showLoaded()
{
    m_ui->Werkzeugleiste->setVisible(true);
    m_ui->LabelNotFound->clear();
    m_ui->Anzeige->setCurrentWidget(m_ui->Teiler);
    // Links are read for the current manualPath before any jump, so clicks work on the first page
    // shown.
    view()->setLinks(ReadPdfLinks(manualPath()));
    m_ui->Seitenleiste->setCurrentWidget(m_ui->TabInhalt);
    m_ui->TreeInhalt->expandToDepth(0);
    fitContentsPane();
    m_ui->LabelSeitenzahl->setText(QStringLiteral("von %1").arg(pageCount()));
    // Fitting before showPage(0) puts the first page in the final layout; updatePageNumber is
    // called directly because showPage emits currentPageChanged only when the page changes.
    view()->fitToWidth();
    view()->showPage(0);
    updatePageNumber(view()->currentPage());
}

void ManualWindow::showUnloaded(const QString& text)
{
    m_ui->Werkzeugleiste->setVisible(false);
    m_ui->LabelNotFound->setText(text);
    // The tool bar is hidden and the label takes the splitter's place.
    m_ui->Anzeige->setCurrentWidget(m_ui->LabelNotFound);
}

// Wide enough for the longest title, but never more than a third of the
// screen (the window is being maximised and may not have its size yet).
void ManualWindow::fitContentsPane()
{
    QTreeView* tree = m_ui->TreeInhalt;
    // The cast reaches sizeHintForColumn, which QTreeView declares protected and QAbstractItemView
    // public; the indentation, both frame borders, a scroll bar and 8 pixels are added to the
    // widest title.
    const int wanted = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0) + tree->indentation() +
                       2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width() + 8;
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const int pane = std::min(wanted, shown->availableGeometry().width() / 3);
    // At least 200 pixels stay for the pages: a wanted 330 on a 1920-wide work area (limit 640)
    // with a 700-pixel splitter gives 330 and 370.
    const int total = std::max(m_ui->Teiler->width(), pane + 200);
    m_ui->Teiler->setSizes({pane, total - pane});
}

void ManualWindow::FormShow()
{
    // Each showing maximises and reloads, so a replaced file is seen the next time; focus goes to
    // the view so the keys scroll the pages.
    showMaximized();
    remeasureTabTitles();

    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(202, 242, 230));
    setPalette(background);

    loadManual();
    view()->setFocus();
}

// The tab bar keeps the title widths it measured first. On Windows those are
// narrower than the titles in the font the shown window has, and the style
// cuts the titles to the width ("nhalt", "uchtreffer"). Setting a title
// measures it anew.
void ManualWindow::remeasureTabTitles()
{
    QTabBar* tabs = m_ui->Seitenleiste->tabBar();
    for (int tab = 0; tab < tabs->count(); ++tab)
        tabs->setTabText(tab, tabs->tabText(tab));
}

void ManualWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a change from hidden to shown, not the window system's restoring
    // of a minimised window.
    if (!event->spontaneous())
        FormShow();
}

// A number past the last page shows the last page.
void ManualWindow::goToPage(int page)
{
    // Without pages nothing moves; otherwise 12 in a 10-page manual shows page 9, the last.
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    view()->showPage(page);
    // Called directly because showPage emits nothing when the page is already shown.
    updatePageNumber(page);
}

void ManualWindow::updatePageNumber(int page)
{
    // Blocking the spin box's signals keeps setValue from calling goToPage again through
    // valueChanged.
    const QSignalBlocker quiet(m_ui->SpinSeite);
    m_ui->SpinSeite->setValue(page + 1);
    m_ui->BtSeiteZurueck->setEnabled(page > 0);
    m_ui->BtSeiteVor->setEnabled(page + 1 < pageCount());
}

void ManualWindow::updateZoomLabel()
{
    m_ui->LabelZoom->setText(QStringLiteral("%1 %").arg(view()->zoomPercent()));
    // A zoom within 1e-9 of a limit counts as at it, so the button for that direction is disabled.
    m_ui->BtKleiner->setEnabled(view()->effectiveZoom() > ManualPageView::kMinZoom + 1e-9);
    m_ui->BtGroesser->setEnabled(view()->effectiveZoom() < ManualPageView::kMaxZoom - 1e-9);
}

void ManualWindow::searchNow()
{
    // Searches only if the timer is still waiting, so the hits match the field before a step;
    // otherwise the last results stand.
    if (searchDelay->isActive()) {
        searchDelay->stop();
        search(m_ui->EditSuche->text());
    }
}

void ManualWindow::nextHit()
{
    searchNow();
    const int count = hitCount();
    if (count == 0)
        return;
    // Wraps: after the last of 5 hits (row 4) comes row 0.
    int row = (hit + 1) % count;
    // Before the first hit, the first hit on or after the page on screen: hits on pages 1, 3 and 7
    // with page 5 showing give row 2; page 8 gives row 3, which wraps to 0.
    if (hit < 0) {
        // The first hit from the page on screen on.
        const int page = view()->currentPage();
        row = 0;
        while (row < count && hitPage(row) < page)
            ++row;
        row %= count;
    }
    showHit(row);
}

void ManualWindow::previousHit()
{
    searchNow();
    const int count = hitCount();
    if (count == 0)
        return;
    // Adding count keeps the value non-negative: from row 0 of 5 it gives 4.
    int row = (hit - 1 + count) % count;
    // Before the first hit, the last hit on or before the page on screen; when every hit lies
    // after it, row ends at −1 and wraps to the last hit.
    if (hit < 0) {
        const int page = view()->currentPage();
        row = count - 1;
        while (row >= 0 && hitPage(row) > page)
            --row;
        row = (row + count) % count;
    }
    showHit(row);
}

void ManualWindow::updateHitLabel()
{
    const int count = hitCount();
    QString text;
    // Nothing searched leaves the label empty; otherwise it shows no hit, the total before the
    // first hit, or the position from 1 ("3 von 7" for row 2).
    if (!searchedText().isEmpty())
        text = count == 0 ? QStringLiteral("Kein Treffer")
               : hit < 0  ? QStringLiteral("%1 Treffer").arg(count)
                          : QStringLiteral("%1 von %2").arg(hit + 1).arg(count);
    m_ui->LabelTreffer->setText(text);
    // Both step buttons are enabled only when there is a hit to step to.
    m_ui->BtTrefferVor->setEnabled(count > 0);
    m_ui->BtTrefferZurueck->setEnabled(count > 0);
}

} // namespace tolvanix::ui
