// The manual's document on Poppler, where Qt has no PDF module (MinGW): the
// pages (ManualPageViewPoppler), the contents from the outline, the search
// page by page, the links (PdfLinks). The contents and the hits are item
// models of their own, which keep the page and the place of each entry.
#include "ui/help/ManualPageView.h"
#include "ui/help/ManualWindow.h"
#include "ui/help/PdfLinks.h"
#include "ui_ManualWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <poppler-qt6.h>

namespace tolvanix::ui {

namespace {

enum Role
{
    PageRole = Qt::UserRole + 1, // from 0
    PlaceRole,                   // QPointF, points from the page's top left
    RectanglesRole,              // a hit's QList<QRectF>, points from the page's top left
};

// The outline's entries below `parent`, each with the place it leads to.
void AddOutline(QStandardItem* parent, const QList<Poppler::OutlineItem>& outline,
                Poppler::Document& document)
{
    for (const Poppler::OutlineItem& item : outline) {
        auto* entry = new QStandardItem(item.name());
        entry->setEditable(false);
        const QSharedPointer<const Poppler::LinkDestination> destination = item.destination();
        if (destination) {
            if (const std::optional<PdfPlace> place = PdfDestinationPlace(document, *destination)) {
                std::unique_ptr<Poppler::Page> page = document.page(place->page);
                const qreal height = page ? page->pageSizeF().height() : 0.0;
                entry->setData(place->page, PageRole);
                entry->setData(QPointF(0, place->top * height), PlaceRole);
            }
        }
        parent->appendRow(entry);
        if (item.hasChildren())
            AddOutline(entry, item.children(), document);
    }
}

// A page's words in reading order as one text, and where each word starts
// in it and stands on the page.
struct PageText
{
    explicit PageText(const Poppler::Page& page)
    {
        for (const std::unique_ptr<Poppler::TextBox>& word : page.textList()) {
            words.append({text.size(), word->boundingBox()});
            text += word->text();
            if (word->hasSpaceAfter() || !word->nextWord())
                text += u' ';
        }
    }

    // Up to 20 characters before and after the hit of `searched` at `area`,
    // as Qt PDF's search gives them.
    std::pair<QString, QString> around(const QRectF& area, const QString& searched) const
    {
        constexpr qsizetype kContext = 20;
        const auto word = std::find_if(words.cbegin(), words.cend(),
                                       [&area](const auto& w) { return w.second.intersects(area); });
        if (word == words.cend())
            return {};
        qsizetype at = text.indexOf(searched, word->first, Qt::CaseInsensitive);
        qsizetype length = searched.size();
        if (at < 0) { // across a line's end, where the words' spacing differs
            at = word->first;
            length = 0;
        }
        const qsizetype from = std::max<qsizetype>(0, at - kContext);
        return {text.mid(from, at - from).simplified(), text.mid(at + length, kContext).simplified()};
    }

    QString text;
    QList<std::pair<qsizetype, QRectF>> words;
};

} // namespace

ManualWindow::~ManualWindow()
{
    m_ui->PdfView->setDocument(nullptr);
}

void ManualWindow::setUpDocument()
{
    contents = new QStandardItemModel(this);
    hits = new QStandardItemModel(this);
    m_ui->TreeInhalt->setModel(contents);
    m_ui->ListTreffer->setModel(hits);
}

int ManualWindow::pageCount() const
{
    return pdf ? pdf->numPages() : 0;
}

int ManualWindow::hitCount() const
{
    return hits->rowCount();
}

int ManualWindow::hitPage(int row) const
{
    return hits->index(row, 0).data(PageRole).toInt();
}

QString ManualWindow::searchedText() const
{
    return searched;
}

void ManualWindow::loadManual()
{
    m_ui->EditSuche->clear();
    searchNow();
    view()->setHighlight(-1, {});
    view()->setLinks({});
    view()->setDocument(nullptr);
    contents->clear();
    pdf.reset();

    // Read into memory: Poppler would keep the file open while the program
    // runs, and Windows lets nobody replace or remove an open file.
    const QString path = manualPath();
    if (!QFileInfo::exists(path)) {
        showUnloaded(NotFoundText(path));
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        pdf = Poppler::Document::loadFromData(file.readAll());
    if (!pdf || pdf->isLocked() || pdf->numPages() == 0) {
        pdf.reset();
        showUnloaded(UnreadableText(path));
        return;
    }
    pdf->setRenderHint(Poppler::Document::Antialiasing);
    pdf->setRenderHint(Poppler::Document::TextAntialiasing);
    AddOutline(contents->invisibleRootItem(), pdf->outline(), *pdf);
    view()->setDocument(pdf.get());
    showLoaded();
}

void ManualWindow::showContentsEntry(const QModelIndex& index)
{
    if (!index.isValid() || !index.data(PageRole).isValid())
        return;
    view()->showLocation(index.data(PageRole).toInt(), index.data(PlaceRole).toPointF());
    updatePageNumber(view()->currentPage());
}

void ManualWindow::search(const QString& text)
{
    hit = -1;
    view()->setHighlight(-1, {});
    hits->clear();
    searched = text.trimmed();
    for (int page = 0; !searched.isEmpty() && page < pageCount(); ++page) {
        const std::unique_ptr<Poppler::Page> p = pdf->page(page);
        const QList<QRectF> found = p ? p->search(searched, Poppler::Page::IgnoreCase) : QList<QRectF>();
        if (found.isEmpty())
            continue;
        const PageText words(*p);
        for (const QRectF& area : found) {
            const auto [before, after] = words.around(area, searched);
            auto* item = new QStandardItem(
                QStringLiteral("Seite %1: \u2026%2 %3 %4\u2026").arg(page + 1).arg(before, searched, after));
            item->setEditable(false);
            item->setData(page, PageRole);
            item->setData(QVariant::fromValue(QList<QRectF>{area}), RectanglesRole);
            hits->appendRow(item);
        }
    }
    if (!searched.isEmpty())
        m_ui->Seitenleiste->setCurrentWidget(m_ui->TabTreffer);
    updateHitLabel();
}

void ManualWindow::showHit(int row)
{
    if (row < 0 || row >= hits->rowCount())
        return;
    hit = row;
    const QModelIndex found = hits->index(row, 0);
    const int page = found.data(PageRole).toInt();
    const QList<QRectF> rectangles = found.data(RectanglesRole).value<QList<QRectF>>();
    view()->setHighlight(page, rectangles);
    view()->showLocation(page, rectangles.value(0).topLeft());
    m_ui->ListTreffer->setCurrentIndex(found);
    updatePageNumber(view()->currentPage());
    updateHitLabel();
}

} // namespace tolvanix::ui
