// The links inside a PDF that lead to another place of the same document.
// QtPdf 6.4 shows a document but does not tell where its links are; Poppler
// reads them, and where a destination leads (the outline's too).
#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace Poppler {
class Document;
class LinkDestination;
} // namespace Poppler

namespace tolvanix::ui {

struct PdfLink
{
    int page = 0; // from 0
    QRectF area;  // on the page, in fractions of its width and height from the top left
    int targetPage = 0;
    double targetTop = 0.0; // fraction of the target page's height from its top
};

// Empty when the file cannot be read or holds no such link.
QList<PdfLink> ReadPdfLinks(const QString& path);

struct PdfPlace
{
    int page = 0;     // from 0
    double top = 0.0; // fraction of the page's height from its top
};

// Where `destination` leads in `document`, a named one looked up in the
// document's name tree; nothing when it leads to no page of it.
std::optional<PdfPlace> PdfDestinationPlace(Poppler::Document& document,
                                            const Poppler::LinkDestination& destination);

} // namespace tolvanix::ui
