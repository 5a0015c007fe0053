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

// The words of a page with their places, for the text around a hit.
class PageWords
{
public:
    explicit PageWords(const Poppler::Page& page)
    {
        for (const std::unique_ptr<Poppler::TextBox>& word : page.textList())
            words.append({word->text(), word->boundingBox(), word->hasSpaceAfter()});
    }

    // The hit of `searched` at `area` as the page has it, in up to 20
    // characters of its line on either side: "…before hit after…".
    QString around(const QRectF& area, const QString& searched) const
    {
        constexpr qsizetype kContext = 20;
        // The line from left to right: the page's words need not come in
        // that order (a table of contents' page numbers come last).
        QList<const Word*> line;
        for (const Word& word : words) {
            if (word.box.center().y() > area.top() && word.box.center().y() < area.bottom())
                line.append(&word);
        }
        std::sort(line.begin(), line.end(),
                  [](const Word* a, const Word* b) { return a->box.left() < b->box.left(); });
        QString text;
        qsizetype hitWord = -1;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0 && (line[i - 1]->spaceAfter || line[i]->box.left() - line[i - 1]->box.right() > 1.0))
                text += u' ';
            if (hitWord < 0 && line[i]->box.intersects(area))
                hitWord = text.size();
            text += line[i]->text;
        }
        if (hitWord < 0)
            return searched;
        qsizetype at = text.indexOf(searched, hitWord, Qt::CaseInsensitive);
        qsizetype length = searched.size();
        if (at < 0) { // the hit goes on in the next line
            at = hitWord;
            length = text.size() - hitWord;
        }
        const qsizetype from = std::max<qsizetype>(0, at - kContext);
        return text.mid(from, at - from + length + kContext);
    }

private:
    struct Word
    {
        QString text;
        QRectF box;
        bool spaceAfter = false;
    };
    QList<Word> words;
};

} // namespace

ManualWindow::~ManualWindow()
{
    m_ui->PdfView->setDocument(nullptr);
}

void ManualWindow::setUpDocument()
{
    // Poppler writes why a file is no PDF to the console; the window says it.
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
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
        const PageWords words(*p);
        for (const QRectF& area : found) {
            auto* item = new QStandardItem(
                QStringLiteral("Seite %1: \u2026%2\u2026").arg(page + 1).arg(words.around(area, searched)));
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
