#include "drawing/MeasuringSheet.h"

#include "drawing/Style.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

namespace {

// Columns: number, name, birth date, the previous date and values, the boxes.
constexpr int kNumber = 30;
constexpr int kName = 180;
constexpr int kBirth = 80;
constexpr int kPreviousDate = 78;
constexpr int kPrevious = 50;
constexpr int kBox = 74;
constexpr int kHeadingHeight = 64;
constexpr int kTitlesHeight = 40;
constexpr int kLineHeight = 32; // room for a hand's figures
constexpr int kFooterHeight = 20;
constexpr int kPad = 4;

const QColor kLine(160, 160, 160);

const char16_t* const kValueNames[3] = {u"stehend\n[cm]", u"sitzend\n[cm]", u"Masse\n[kg]"};

int PreviousLeft()
{
    return kNumber + kName + kBirth;
}

int BoxesLeft()
{
    return PreviousLeft() + kPreviousDate + 3 * kPrevious;
}

} // namespace

MeasuringSheet::MeasuringSheet(QString title, QList<MeasuringSheetLine> lines)
    : m_title(std::move(title)), m_lines(std::move(lines))
{}

int MeasuringSheet::linesPerPage() const
{
    return (PageSize.height() - kHeadingHeight - kTitlesHeight - kFooterHeight) / kLineHeight;
}

int MeasuringSheet::pageCount() const
{
    const qsizetype perPage = linesPerPage();
    return static_cast<int>(std::max<qsizetype>(1, (m_lines.size() + perPage - 1) / perPage));
}

void MeasuringSheet::paintPage(QPainter* painter, int page) const
{
    painter->save();
    painter->setPen(Qt::black);
    int top = paintHeading(painter);
    top = paintColumnTitles(painter, top);
    const qsizetype first = qsizetype(page) * linesPerPage();
    const qsizetype last = std::min<qsizetype>(m_lines.size(), first + linesPerPage());
    for (qsizetype i = first; i < last; ++i, top += kLineHeight)
        paintLine(painter, top, static_cast<int>(i) + 1, m_lines[i]);
    painter->setFont(ArialFont(9));
    painter->drawText(QRect(0, PageSize.height() - kFooterHeight, PageSize.width(), kFooterHeight),
                      Qt::AlignRight | Qt::AlignVCenter, u"Seite %1 von %2"_s.arg(page + 1).arg(pageCount()));
    painter->restore();
}

int MeasuringSheet::paintHeading(QPainter* painter) const
{
    const int width = PageSize.width();
    painter->setFont(ArialFont(19, true));
    painter->drawText(QRect(0, 0, width, 30), Qt::AlignLeft | Qt::AlignVCenter, u"Messbogen"_s);
    painter->setFont(ArialFont(11));
    painter->drawText(QRect(0, 0, width, 30), Qt::AlignRight | Qt::AlignVCenter, u"Tolvanix"_s);
    painter->setFont(ArialFont(15, true));
    painter->drawText(QRect(0, 34, width, 24), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter->fillRect(QRect(0, kHeadingHeight - 4, width, 1), Qt::black);
    return kHeadingHeight;
}

int MeasuringSheet::paintColumnTitles(QPainter* painter, int top) const
{
    painter->setFont(ArialFont(10, true));
    const auto title = [&](int left, int width, const QString& text) {
        painter->drawText(QRect(left + kPad, top, width - 2 * kPad, kTitlesHeight),
                          Qt::AlignLeft | Qt::AlignBottom, text);
    };
    title(0, kNumber, u"Nr."_s);
    title(kNumber, kName, u"Name, Vorname"_s);
    title(kNumber + kName, kBirth, u"Geburts-\ndatum"_s);
    title(PreviousLeft(), kPreviousDate, u"zuletzt\nam"_s);
    for (int v = 0; v < 3; ++v) {
        title(PreviousLeft() + kPreviousDate + v * kPrevious, kPrevious, QString::fromUtf16(kValueNames[v]));
        title(BoxesLeft() + v * kBox, kBox, u"neu "_s + QString::fromUtf16(kValueNames[v]));
    }
    painter->fillRect(QRect(0, top + kTitlesHeight - 1, PageSize.width(), 1), Qt::black);
    return top + kTitlesHeight;
}

void MeasuringSheet::paintLine(QPainter* painter, int top, int number, const MeasuringSheetLine& line) const
{
    painter->setFont(ArialFont(12));
    const auto text = [&](int left, int width, const QString& s, Qt::Alignment align = Qt::AlignLeft) {
        painter->drawText(QRect(left + kPad, top, width - 2 * kPad, kLineHeight), align | Qt::AlignVCenter,
                          s);
    };
    text(0, kNumber, QString::number(number), Qt::AlignRight);
    const QString name = painter->fontMetrics().elidedText(line.name, Qt::ElideRight, kName - 2 * kPad);
    text(kNumber, kName, name);
    text(kNumber + kName, kBirth, line.birthDate);
    text(PreviousLeft(), kPreviousDate, line.previousDate);
    for (int v = 0; v < 3; ++v) {
        text(PreviousLeft() + kPreviousDate + v * kPrevious, kPrevious, line.previous[v], Qt::AlignRight);
        // An empty box for the new value.
        painter->setPen(Qt::black);
        painter->drawRect(QRect(BoxesLeft() + v * kBox + kPad, top + 4, kBox - 2 * kPad, kLineHeight - 8));
    }
    painter->fillRect(QRect(0, top + kLineHeight - 1, PageSize.width(), 1), kLine);
}

ReportPainting PaintMeasuringSheet(const MeasuringSheet& sheet, QPagedPaintDevice& device,
                                   const PageCheck& check)
{
    device.setPageOrientation(QPageLayout::Portrait);
    return PaintReportPages(
        device, MeasuringSheet::PageSize, sheet.pageCount(),
        [&sheet](QPainter* painter, int page) { sheet.paintPage(painter, page); }, check);
}

QString PrintMeasuringSheet(const MeasuringSheet& sheet, QPrinter& printer, const QString& targetName,
                            const PageCheck& check)
{
    return PrintFault(PaintMeasuringSheet(sheet, printer, check), printer, targetName);
}

} // namespace tolvanix::ui
