#include "ui/help/PdfLinks.h"

#include <poppler-qt6.h>

namespace tolvanix::ui {

std::optional<PdfPlace> PdfDestinationPlace(Poppler::Document& document,
                                            const Poppler::LinkDestination& destination)
{
    Poppler::LinkDestination place = destination;
    if (place.pageNumber() <= 0 && !place.destinationName().isEmpty()) {
        const std::unique_ptr<Poppler::LinkDestination> named =
            document.linkDestination(place.destinationName());
        if (!named)
            return std::nullopt;
        place = *named;
    }
    if (place.pageNumber() < 1 || place.pageNumber() > document.numPages())
        return std::nullopt;
    return PdfPlace{place.pageNumber() - 1, place.isChangeTop() ? place.top() : 0.0};
}

QList<PdfLink> ReadPdfLinks(const QString& path)
{
    QList<PdfLink> links;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked())
        return links;
    for (int index = 0; index < document->numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        if (!page)
            continue;
        for (const std::unique_ptr<Poppler::Link>& link : page->links()) {
            if (link->linkType() != Poppler::Link::Goto)
                continue;
            const auto* go = static_cast<const Poppler::LinkGoto*>(link.get());
            if (go->isExternal())
                continue;
            if (const std::optional<PdfPlace> target = PdfDestinationPlace(*document, go->destination()))
                links.append({index, link->linkArea().normalized(), target->page, target->top});
        }
    }
    return links;
}

} // namespace tolvanix::ui
