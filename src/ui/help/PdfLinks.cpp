#include "ui/help/PdfLinks.h"

#include <poppler-qt6.h>

namespace tolvanix::ui {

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
            Poppler::LinkDestination destination = go->destination();
            // A named destination is looked up in the document's name tree.
            if (destination.pageNumber() <= 0 && !destination.destinationName().isEmpty()) {
                const std::unique_ptr<Poppler::LinkDestination> named =
                    document->linkDestination(destination.destinationName());
                if (!named)
                    continue;
                destination = *named;
            }
            if (destination.pageNumber() < 1 || destination.pageNumber() > document->numPages())
                continue;
            links.append({index, link->linkArea().normalized(), destination.pageNumber() - 1,
                          destination.isChangeTop() ? destination.top() : 0.0});
        }
    }
    return links;
}

} // namespace tolvanix::ui
