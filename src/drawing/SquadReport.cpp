#include "drawing/SquadReport.h"

#include "data/monitoring/HistoryJson.h"
#include "data/records/AssessmentInput.h"
#include "drawing/ChartParts.h"
#include "drawing/GridColours.h"
#include "drawing/SquadChart.h"
#include "drawing/Style.h"

#include <QChart>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QSet>
#include <algorithm>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;
using data::SquadColumn;

namespace {

const QColor kLine(160, 160, 160);

constexpr int kCellPadding = 3;
constexpr int kBandMark = 6; // the band's colour before its name
constexpr int kGap = 10;
constexpr int kHeaderHeight = 63;
constexpr int kChartHeight = 270;
constexpr int kChartMinimumWidth = 420;
constexpr int kCountsNameWidth = 120;
constexpr int kCountsBandWidth = 90;
constexpr int kCountsTotalWidth = 70;
constexpr int kCountsWidth = kCountsNameWidth + engine::BioBandCount * kCountsBandWidth + kCountsTotalWidth;

QFont FooterFont()
{
    return ArialFont(9);
}

const QString kNumberHeader = QStringLiteral("Nr.");

} // namespace

SquadReport::SquadReport(data::SquadOverview overview, QList<data::SquadMember> rows)
    : m_overview(std::move(overview)), m_rows(std::move(rows))
{
    if (m_rows.isEmpty()) {
        for (const data::Squad& squad : m_overview.squads)
            m_rows += squad.members;
    }
    for (int c = 0; c < data::SquadColumnCount; ++c) {
        const auto column = static_cast<SquadColumn>(c);
        // One squad names itself in the title.
        if (column != SquadColumn::Squad || m_overview.squads.size() > 1)
            m_columns.append(column);
    }
    m_numbered = m_rows.size() <= MostNumberedAthletes;
    // Portrait when the table fits its width at the largest font.
    const QList<QStringList> texts = columnTexts();
    const Layout portrait = layoutFor(PortraitSize.width(), texts);
    const bool fits = portrait.font.pixelSize() == 10 && TableWidth(portrait.widths) <= PortraitSize.width();
    m_orientation = fits ? QPageLayout::Portrait : QPageLayout::Landscape;
    m_layout = fits ? portrait : layoutFor(LandscapeSize.width(), texts);
    m_firstPageRows = rowsOnPage(0);
    m_furtherPageRows = rowsOnPage(1);
}

// Each column's header lines and cell texts, each text once: the layout
// measures them at several fonts.
QList<QStringList> SquadReport::columnTexts() const
{
    QList<QStringList> texts;
    if (m_numbered)
        texts.append({kNumberHeader, QString::number(m_rows.size())});
    for (const SquadColumn column : m_columns) {
        QSet<QString> distinct;
        for (const QString& line : data::SquadColumnShortHeader(column).split(u'\n'))
            distinct.insert(line);
        for (const data::SquadMember& member : m_rows)
            distinct.insert(data::SquadCellText(member, column));
        texts.append(distinct.values());
    }
    return texts;
}

// The largest font from 10 px down to 6 px with which the table fits the
// width; the spare width shared out among the columns.
SquadReport::Layout SquadReport::layoutFor(int pageWidth, const QList<QStringList>& texts) const
{
    Layout layout;
    for (int size = 10; size >= 6; --size) {
        layout.font = ArialFont(size);
        const QFontMetrics metrics(layout.font);
        layout.widths.clear();
        for (qsizetype c = 0; c < texts.size(); ++c) {
            int width = 0;
            for (const QString& text : texts[c])
                width = std::max(width, metrics.horizontalAdvance(text));
            const bool band = c >= leadColumns() && m_columns[c - leadColumns()] == SquadColumn::Band;
            layout.widths.append(width + 2 * kCellPadding + (band ? kBandMark : 0));
        }
        if (TableWidth(layout.widths) <= pageWidth)
            break;
    }
    const int spare =
        std::max(0, pageWidth - TableWidth(layout.widths)) / static_cast<int>(layout.widths.size());
    for (int& w : layout.widths)
        w += spare;
    const int lineHeight = QFontMetrics(layout.font).height();
    layout.rowHeight = lineHeight + 4;
    layout.headerHeight = 2 * lineHeight + 4;
    return layout;
}

QSize SquadReport::pageSize() const
{
    return m_orientation == QPageLayout::Portrait ? PortraitSize : LandscapeSize;
}

QString SquadReport::title() const
{
    const QString athletes = data::AthleteCountText(m_rows.size());
    if (m_overview.squads.size() == 1)
        return u"Kader "_s + data::SquadDisplayName(m_overview.squads[0].name) + u" – "_s + athletes;
    return u"Alle Kader – "_s + athletes;
}

QString SquadReport::dayText() const
{
    return u"Stand: "_s + data::RecordDateText(m_overview.day);
}

QString SquadReport::notes()
{
    return data::StaleMarkNote() +
           u". Bio-Band nach der prozentualen Erwachsenenhöhe (Cumming et al. 2017): unter 85 % "
           u"präpubertär, unter 90 % frühpubertär, unter 95 % mittpubertär, sonst spätpubertär; Bio-Banding "
           u"ergänzt die Einteilung nach Jahrgängen, es ersetzt sie nicht (Malina et al. 2019). Jedes Alter "
           u"beim maximalen Wachstumsschub (PHV) ist eine Schätzung mit etwa ± 0,5 Jahren (Mirwald et al. "
           u"2002; Moore et al. 2015); früh Entwickelte werden eher zu spät, spät Entwickelte eher zu früh "
           u"eingeschätzt (Malina & Kozieł 2014). Wachstum gegenüber der letzten Messung, die mindestens "
           u"90 Tage zurückliegt; ab 7,2 cm/Jahr schnell (Monasterio et al. 2024)."_s;
}

int SquadReport::footerHeight() const
{
    const QFontMetrics metrics(FooterFont());
    const QRect notesBox =
        metrics.boundingRect(QRect(0, 0, pageSize().width(), 10000), Qt::TextWordWrap, notes());
    return notesBox.height() + metrics.height() + 2 * 4;
}

int SquadReport::rowsOnPage(int page) const
{
    int top = kHeaderHeight + kGap;
    if (page == 0) {
        const int countsHeight = m_layout.rowHeight * static_cast<int>(m_overview.squads.size() + 2);
        const bool beside = pageSize().width() - kCountsWidth - kGap >= kChartMinimumWidth;
        top += beside ? std::max(countsHeight, kChartHeight) : countsHeight + kGap + kChartHeight;
        top += kGap;
    }
    const int room = pageSize().height() - footerHeight() - top - m_layout.headerHeight;
    return std::max(1, room / m_layout.rowHeight);
}

int SquadReport::firstRowOf(int page) const
{
    return page == 0 ? 0 : m_firstPageRows + (page - 1) * m_furtherPageRows;
}

int SquadReport::pageCount() const
{
    const int rows = static_cast<int>(m_rows.size());
    if (rows <= m_firstPageRows)
        return 1;
    return 1 + (rows - m_firstPageRows + m_furtherPageRows - 1) / m_furtherPageRows;
}

void SquadReport::paintPage(QPainter* painter, int page) const
{
    painter->save();
    painter->fillRect(QRect(QPoint(0, 0), pageSize()), Qt::white);
    painter->setPen(Qt::black);
    int top = paintHeader(painter, page) + kGap;
    if (page == 0)
        top = paintCountsAndChart(painter, top) + kGap;
    const int first = firstRowOf(page);
    const int count =
        std::min(page == 0 ? m_firstPageRows : m_furtherPageRows, static_cast<int>(m_rows.size()) - first);
    paintTable(painter, top, first, count);
    paintFooter(painter, page);
    painter->restore();
}

int SquadReport::paintHeader(QPainter* painter, int page) const
{
    const int width = pageSize().width();
    painter->setFont(ArialFont(19, true));
    painter->drawText(QRect(0, 0, width, 30), Qt::AlignLeft | Qt::AlignVCenter,
                      page == 0 ? u"Kaderübersicht und Bio-Banding"_s : u"Kaderübersicht (Fortsetzung)"_s);
    painter->setFont(ArialFont(11));
    painter->drawText(QRect(0, 0, width, 30), Qt::AlignRight | Qt::AlignVCenter,
                      u"Tolvanix – "_s + dayText());
    painter->setFont(ArialFont(15, true));
    painter->drawText(QRect(0, 34, width, 24), Qt::AlignLeft | Qt::AlignVCenter, title());
    painter->fillRect(QRect(0, kHeaderHeight - 1, width, 1), Qt::black);
    return kHeaderHeight;
}

// The band counts of every squad (and their sum) beside the scatter, or
// above it where the page is too narrow. Returns the bottom.
int SquadReport::paintCountsAndChart(QPainter* painter, int top) const
{
    painter->setFont(m_layout.font);
    const int h = m_layout.rowHeight;
    const auto cell = [&](int x, int y, int w, const QString& text, int align) {
        painter->drawText(QRect(x + kCellPadding, y, w - 2 * kCellPadding, h), align | Qt::AlignVCenter,
                          text);
    };
    painter->fillRect(QRect(0, top, kCountsWidth, h), grid::HeaderRowColour());
    cell(0, top, kCountsNameWidth, u"Kader"_s, Qt::AlignLeft);
    int x = kCountsNameWidth;
    for (const engine::BioBand band : engine::AllBioBands) {
        painter->fillRect(QRect(x + kCellPadding, top + h / 2 - 4, 8, 8), BandColour(band));
        cell(x + 10, top, kCountsBandWidth - 10, data::EngineText(engine::BioBandText(band)), Qt::AlignLeft);
        x += kCountsBandWidth;
    }
    cell(x, top, kCountsTotalWidth, u"Sportler"_s, Qt::AlignRight);

    QList<const data::Squad*> squads;
    for (const data::Squad& squad : m_overview.squads)
        squads.append(&squad);
    int y = top + h;
    for (const data::BandCountLine& line : data::BandCountLines(squads)) {
        cell(0, y, kCountsNameWidth, line.name, Qt::AlignLeft);
        for (std::size_t b = 0; b < line.counts.size(); ++b)
            cell(kCountsNameWidth + static_cast<int>(b) * kCountsBandWidth, y, kCountsBandWidth,
                 QString::number(line.counts[b]), Qt::AlignRight);
        cell(kCountsNameWidth + engine::BioBandCount * kCountsBandWidth, y, kCountsTotalWidth,
             QString::number(line.total), Qt::AlignRight);
        y += h;
        painter->fillRect(QRect(0, y - 1, kCountsWidth, 1), kLine);
    }

    QList<const data::SquadMember*> members;
    for (const data::SquadMember& member : m_rows)
        members.append(&member);
    const int width = pageSize().width();
    if (width - kCountsWidth - kGap >= kChartMinimumWidth) {
        const int left = kCountsWidth + kGap;
        PaintChart(painter, MakeSquadChart(members, m_numbered),
                   QRectF(left, top, width - left, kChartHeight));
        return std::max(y, top + kChartHeight);
    }
    PaintChart(painter, MakeSquadChart(members, m_numbered), QRectF(0, y + kGap, width, kChartHeight));
    return y + kGap + kChartHeight;
}

void SquadReport::paintTable(QPainter* painter, int top, int first, int count) const
{
    const QList<int>& widths = m_layout.widths;
    painter->setFont(m_layout.font);
    painter->setPen(Qt::black);
    painter->fillRect(QRect(0, top, TableWidth(widths), m_layout.headerHeight), grid::HeaderRowColour());
    const int lead = leadColumns();
    int x = 0;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        const QRect cell(x + kCellPadding, top + 2, widths[c] - 2 * kCellPadding, m_layout.headerHeight - 4);
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          c < lead ? kNumberHeader : data::SquadColumnShortHeader(m_columns[c - lead]));
        x += widths[c];
    }
    int y = top + m_layout.headerHeight;
    for (int row = first; row < first + count; ++row) {
        const data::SquadMember& member = m_rows[row];
        x = 0;
        if (m_numbered) {
            // The number the row's dot carries in the chart.
            painter->drawText(QRect(x + kCellPadding, y, widths[0] - 2 * kCellPadding, m_layout.rowHeight),
                              Qt::AlignRight | Qt::AlignVCenter, QString::number(row + 1));
            x += widths[0];
        }
        for (qsizetype c = lead; c < widths.size(); ++c) {
            const SquadColumn column = m_columns[c - lead];
            if (data::IsMarkedCell(member, column))
                painter->fillRect(QRect(x, y, widths[c], m_layout.rowHeight), MarkedCellColour());
            int indent = kCellPadding;
            if (column == SquadColumn::Band) {
                painter->fillRect(QRect(x + kCellPadding, y + 3, 4, m_layout.rowHeight - 6),
                                  BandColour(member.latest.band));
                indent += kBandMark;
            }
            const int align = data::IsNumberColumn(column) ? Qt::AlignRight : Qt::AlignLeft;
            painter->drawText(QRect(x + indent, y, widths[c] - indent - kCellPadding, m_layout.rowHeight),
                              align | Qt::AlignVCenter, data::SquadCellText(member, column));
            x += widths[c];
        }
        y += m_layout.rowHeight;
        painter->fillRect(QRect(0, y - 1, TableWidth(widths), 1), kLine);
    }
}

void SquadReport::paintFooter(QPainter* painter, int page) const
{
    const QSize size = pageSize();
    painter->setFont(FooterFont());
    painter->setPen(Qt::black);
    const int lineHeight = QFontMetrics(painter->font()).height();
    const QRect notesBox =
        painter->boundingRect(QRect(0, 0, size.width(), size.height()), Qt::TextWordWrap, notes());
    const int notesTop = size.height() - lineHeight - 4 - notesBox.height();
    painter->fillRect(QRect(0, notesTop - 4, size.width(), 1), kLine);
    painter->drawText(QRect(0, notesTop, size.width(), notesBox.height()), Qt::TextWordWrap, notes());
    painter->drawText(QRect(0, size.height() - lineHeight, size.width(), lineHeight),
                      Qt::AlignRight | Qt::AlignVCenter, u"Seite %1 von %2"_s.arg(page + 1).arg(pageCount()));
}

ReportPainting PaintSquadReport(const SquadReport& report, QPagedPaintDevice& device, const PageCheck& check)
{
    device.setPageOrientation(report.orientation());
    return PaintReportPages(
        device, report.pageSize(), report.pageCount(),
        [&report](QPainter* painter, int page) { report.paintPage(painter, page); }, check);
}

QString PrintSquadReport(const SquadReport& report, QPrinter& printer, const QString& targetName,
                         const PageCheck& check)
{
    return PrintFault(PaintSquadReport(report, printer, check), printer, targetName);
}

} // namespace tolvanix::ui
