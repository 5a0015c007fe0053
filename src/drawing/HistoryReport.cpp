#include "drawing/HistoryReport.h"

#include "data/monitoring/HistoryJson.h"
#include "data/monitoring/HistoryTexts.h"
#include "drawing/ChartParts.h"
#include "drawing/GridColours.h"
#include "drawing/HistoryCharts.h"
#include "drawing/Style.h"

#include <QChart>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;
using data::HistoryColumn;

namespace {

const QColor kLine(160, 160, 160);

constexpr HistoryColumn kColumns[] = {
    HistoryColumn::TestDate,
    HistoryColumn::Squad,
    HistoryColumn::Age,
    HistoryColumn::StandingHeight,
    HistoryColumn::SittingHeight,
    HistoryColumn::BodyMass,
    HistoryColumn::MaturityOffset,
    HistoryColumn::AgeAtPhv,
    HistoryColumn::MooreAgeAtPhv,
    HistoryColumn::AdultHeight,
    HistoryColumn::PercentOfAdultHeight,
    HistoryColumn::Band,
    HistoryColumn::HeightVelocity,
    HistoryColumn::LegLengthVelocity,
    HistoryColumn::GrowthRate,
    HistoryColumn::MaturityClass,
};
constexpr int kCellPadding = 3;
constexpr int kGap = 10;

// The widths the texts need at a font, each column at least as wide as its header.
QList<int> ColumnWidths(const QFont& font, const QList<data::HistoryAssessment>& rows)
{
    const QFontMetrics metrics(font);
    QList<int> widths;
    for (const HistoryColumn column : kColumns) {
        int width = 0;
        for (const QString& line : data::HistoryColumnShortHeader(column).split(u'\n'))
            width = std::max(width, metrics.horizontalAdvance(line));
        for (const data::HistoryAssessment& a : rows)
            width = std::max(width, metrics.horizontalAdvance(data::HistoryCellText(a, column)));
        widths.append(width + 2 * kCellPadding);
    }
    return widths;
}

} // namespace

HistoryReport::HistoryReport(data::Athlete athlete, QList<data::SkippedRecord> skipped, QDate today)
    : m_athlete(std::move(athlete)), m_skipped(std::move(skipped)), m_today(today)
{}

QString HistoryReport::heading() const
{
    return data::AthleteHeading(m_athlete);
}

QStringList HistoryReport::flagLines() const
{
    const QStringList flags = data::FlagTexts(data::CurrentFlags(m_athlete, m_today));
    return flags.isEmpty() ? QStringList{u"keine"_s} : flags;
}

QStringList HistoryReport::skippedLines() const
{
    QStringList lines;
    for (const data::SkippedRecord& record : m_skipped)
        lines.append(u"Zeile %1: %2"_s.arg(record.line).arg(record.reason));
    return lines;
}

QString HistoryReport::notes()
{
    return u"Jedes Alter beim maximalen Wachstumsschub (PHV) ist eine Schätzung mit einem Standardfehler von "
           u"etwa ± 0,5 Jahren (Mirwald et al. 2002; Moore et al. 2015). Die Schätzung hängt vom Alter ab "
           u"(Malina & Kozieł 2014): Früh entwickelte werden eher zu spät, spät entwickelte eher zu früh "
           u"eingeschätzt. Bio-Band nach Cumming et al. 2017; Wachstumstempo nach Monasterio et al. 2024, "
           u"7,2 cm/Jahr auch als Risikoschwelle nach Johnson et al. 2023. Geschwindigkeiten gegenüber der "
           u"letzten Messung, die mindestens 90 Tage zurückliegt."_s;
}

void HistoryReport::paint(QPainter* painter) const
{
    painter->save();
    painter->fillRect(QRect(0, 0, Width, Height), Qt::white);
    painter->setPen(Qt::black);
    int top = paintHeader(painter);
    top = paintTable(painter, top + kGap);
    const data::HistoryAssessment& latest = m_athlete.latest();
    top = paintTextBlock(painter, top + kGap,
                         u"Hinweise zur letzten Messung (%1):"_s.arg(data::RecordDateText(latest.testDate)),
                         flagLines());
    if (!m_skipped.isEmpty())
        top = paintTextBlock(painter, top + 4, u"Nicht ausgewertete Zeilen mit diesem Namen:"_s,
                             skippedLines());

    painter->setFont(ArialFont(10));
    const QRect notesBox = painter->boundingRect(QRect(0, 0, Width, Height), Qt::TextWordWrap, notes());
    const int notesTop = Height - notesBox.height();
    paintCharts(painter, top + kGap, notesTop - kGap);
    painter->setPen(Qt::black);
    painter->drawText(QRect(0, notesTop, Width, notesBox.height()), Qt::TextWordWrap, notes());
    painter->restore();
}

QImage HistoryReport::toImage() const
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(PixelsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(PixelsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(&painter);
    return image;
}

int HistoryReport::paintHeader(QPainter* painter) const
{
    painter->setFont(ArialFont(19, true));
    painter->drawText(QRect(0, 0, Width, 30), Qt::AlignLeft | Qt::AlignVCenter, u"Entwicklungsverlauf"_s);
    painter->setFont(ArialFont(11));
    painter->drawText(QRect(0, 0, Width, 30), Qt::AlignRight | Qt::AlignVCenter,
                      u"Tolvanix – Stand: "_s + data::RecordDateText(m_today));
    painter->setFont(ArialFont(15, true));
    painter->drawText(QRect(0, 34, Width, 24), Qt::AlignLeft | Qt::AlignVCenter, heading());
    painter->fillRect(QRect(0, 62, Width, 1), Qt::black);
    return 63;
}

int HistoryReport::paintTable(QPainter* painter, int top) const
{
    const QList<data::HistoryAssessment>& all = m_athlete.assessments;
    const qsizetype omitted = std::max<qsizetype>(0, all.size() - MaximumRows);
    const QList<data::HistoryAssessment> rows = all.mid(omitted);

    // The largest font from 10 px down to 6 px with which the table fits the page.
    QFont font = ArialFont(10);
    QList<int> widths = ColumnWidths(font, rows);
    while (TableWidth(widths) > Width && font.pixelSize() > 6) {
        font = ArialFont(font.pixelSize() - 1);
        widths = ColumnWidths(font, rows);
    }
    const int spare = std::max(0, Width - TableWidth(widths)) / static_cast<int>(std::size(kColumns));
    for (int& w : widths)
        w += spare;

    painter->setFont(font);
    const int lineHeight = QFontMetrics(font).height();
    const int headerHeight = 2 * lineHeight + 4;
    const int rowHeight = lineHeight + 4;
    painter->fillRect(QRect(0, top, TableWidth(widths), headerHeight), grid::HeaderRowColour());
    int x = 0;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        const QRect cell(x + kCellPadding, top + 2, widths[c] - 2 * kCellPadding, headerHeight - 4);
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          data::HistoryColumnShortHeader(kColumns[c]));
        x += widths[c];
    }
    int y = top + headerHeight;
    for (const data::HistoryAssessment& a : rows) {
        x = 0;
        for (qsizetype c = 0; c < widths.size(); ++c) {
            const HistoryColumn column = kColumns[c];
            if (data::IsMarkedCell(a, column))
                painter->fillRect(QRect(x, y, widths[c], rowHeight), MarkedCellColour());
            const int align = data::IsNumberColumn(column) ? Qt::AlignRight : Qt::AlignLeft;
            painter->drawText(QRect(x + kCellPadding, y, widths[c] - 2 * kCellPadding, rowHeight),
                              align | Qt::AlignVCenter, data::HistoryCellText(a, column));
            x += widths[c];
        }
        y += rowHeight;
        painter->fillRect(QRect(0, y - 1, TableWidth(widths), 1), kLine);
    }
    if (omitted > 0) {
        painter->drawText(QRect(0, y + 2, Width, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          omitted == 1 ? u"1 ältere Messung ist nicht abgedruckt."_s
                                       : u"%1 ältere Messungen sind nicht abgedruckt."_s.arg(omitted));
        y += rowHeight + 2;
    }
    return y;
}

int HistoryReport::paintTextBlock(QPainter* painter, int top, const QString& title,
                                  const QStringList& lines) const
{
    painter->setFont(ArialFont(12, true));
    const int titleHeight = QFontMetrics(painter->font()).height();
    painter->drawText(QRect(0, top, Width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter->setFont(ArialFont(12));
    const QString text = u"• "_s + lines.join(u"\n• "_s);
    const QRect box =
        painter->boundingRect(QRect(12, top + titleHeight, Width - 12, Height), Qt::TextWordWrap, text);
    painter->drawText(box, Qt::TextWordWrap, text);
    return box.bottom() + 1;
}

void HistoryReport::paintCharts(QPainter* painter, int top, int bottom) const
{
    const int height = std::max(120, (bottom - top - kGap) / 2);
    const HistoryCharts charts(m_athlete);
    PaintChart(painter, charts.growthChart(), QRectF(0, top, Width, height));
    PaintChart(painter, charts.velocityChart(), QRectF(0, top + height + kGap, Width, height));
}

ReportPainting PaintHistoryReports(const QList<HistoryReport>& reports, QPagedPaintDevice& device,
                                   const PageCheck& check)
{
    return PaintReportPages(
        device, QSize(HistoryReport::Width, HistoryReport::Height), static_cast<int>(reports.size()),
        [&reports](QPainter* painter, int page) { reports[page].paint(painter); }, check);
}

QString PrintHistoryReports(const QList<HistoryReport>& reports, QPrinter& printer, const QString& targetName,
                            const PageCheck& check)
{
    return PrintFault(PaintHistoryReports(reports, printer, check), printer, targetName);
}

} // namespace tolvanix::ui
