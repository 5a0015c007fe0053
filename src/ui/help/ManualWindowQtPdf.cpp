// The manual's document on Qt PDF: pages, contents and search from Qt's PDF
// module; the links from Poppler (PdfLinks).
#include "ui/help/ManualPageView.h"
#include "ui/help/ManualWindow.h"
#include "ui_ManualWindow.h"

#include <QIdentityProxyModel>
#include <QLoggingCategory>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfSearchModel>

namespace tolvanix::ui {

namespace {

// The hits as the list shows them: "Seite 5: … Text vor Treffer Text danach …".
class HitList : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const auto* search = static_cast<const QPdfSearchModel*>(sourceModel());
        const QModelIndex source = mapToSource(index);
        // The model marks line ends with "⏎".
        const auto text = [&](QPdfSearchModel::Role r) {
            return source.data(int(r)).toString().replace(QChar(0x23CE), u' ').simplified();
        };
        return QStringLiteral("Seite %1: \u2026%2 %3 %4\u2026")
            .arg(source.data(int(QPdfSearchModel::Role::Page)).toInt() + 1)
            .arg(text(QPdfSearchModel::Role::ContextBefore), search->searchString(),
                 text(QPdfSearchModel::Role::ContextAfter));
    }
};

// Qt 6.4's search model warns about every hit whose case differs from the
// searched text, though it finds those hits on purpose.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

void QuietPdfSearch(QLoggingCategory* category)
{
    if (previousFilter)
        previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.pdf.search") == 0)
        category->setEnabled(QtWarningMsg, false);
}

void InstallQuietPdfSearch()
{
    static const bool installed = [] {
        previousFilter = QLoggingCategory::installFilter(QuietPdfSearch);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

ManualWindow::~ManualWindow() = default;

void ManualWindow::setUpDocument()
{
    pdf = new QPdfDocument(this);
    contents = new QPdfBookmarkModel(this);
    contents->setDocument(pdf);
    hits = new QPdfSearchModel(this);
    hits->setDocument(pdf);
    InstallQuietPdfSearch();

    m_ui->PdfView->setDocument(pdf);
    m_ui->TreeInhalt->setModel(contents);
    auto* hitList = new HitList(this);
    hitList->setSourceModel(hits);
    m_ui->ListTreffer->setModel(hitList);
}

QPdfDocument* ManualWindow::document() const
{
    return pdf;
}

QPdfBookmarkModel* ManualWindow::contentsModel() const
{
    return contents;
}

QPdfSearchModel* ManualWindow::searchModel() const
{
    return hits;
}

int ManualWindow::pageCount() const
{
    return pdf->pageCount();
}

int ManualWindow::hitCount() const
{
    return hits->rowCount({});
}

int ManualWindow::hitPage(int row) const
{
    return hits->resultAtIndex(row).page();
}

QString ManualWindow::searchedText() const
{
    return hits->searchString();
}

void ManualWindow::loadManual()
{
    // The search runs page by page on its own; it must not look at a
    // document that is being replaced.
    m_ui->EditSuche->clear();
    searchNow();
    hits->setDocument(nullptr);
    view()->setHighlight(-1, {});

    const QString path = manualPath();
    view()->setLinks({});
    const QPdfDocument::Error error = pdf->load(path);
    if (error != QPdfDocument::Error::None) {
        pdf->close();
        showUnloaded(error == QPdfDocument::Error::FileNotFound ? NotFoundText(path) : UnreadableText(path));
        return;
    }
    hits->setDocument(pdf);
    showLoaded();
}

void ManualWindow::showContentsEntry(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const int page = index.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    view()->showLocation(page, index.data(int(QPdfBookmarkModel::Role::Location)).toPointF());
    updatePageNumber(view()->currentPage());
}

void ManualWindow::search(const QString& text)
{
    hit = -1;
    view()->setHighlight(-1, {});
    hits->setSearchString(text.trimmed());
    // The model searches page by page in the background; all pages at once
    // give the count and the order of the hits right away.
    for (int page = 0; !text.trimmed().isEmpty() && page < pdf->pageCount(); ++page)
        hits->resultsOnPage(page);
    if (!text.trimmed().isEmpty())
        m_ui->Seitenleiste->setCurrentWidget(m_ui->TabTreffer);
    updateHitLabel();
}

void ManualWindow::showHit(int row)
{
    const QPdfLink link = hits->resultAtIndex(row);
    if (!link.isValid())
        return;
    hit = row;
    const QList<QRectF> rectangles = link.rectangles();
    view()->setHighlight(link.page(), rectangles);
    view()->showLocation(link.page(), rectangles.isEmpty() ? link.location() : rectangles.first().topLeft());
    m_ui->ListTreffer->setCurrentIndex(m_ui->ListTreffer->model()->index(row, 0));
    updatePageNumber(view()->currentPage());
    updateHitLabel();
}

} // namespace tolvanix::ui
