// The one-page history report of one athlete: a header with the athlete, the
// table of assessments, both charts, the flags, the skipped lines of the
// athlete's name and the notes on the estimates. Drawn in report pixels
// (96 dpi) on any QPainter: the window's preview, the printer, the PDF file
// of the printer choice and tolvanix-cli history --pdf share it.
#pragma once

#include "data/monitoring/AthleteHistory.h"
#include "drawing/ReportPages.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace tolvanix::ui {

class HistoryReport
{
public:
    // A4 less 7 mm margins on every side, at 96 pixels per inch.
    static constexpr int Width = 740;
    static constexpr int Height = 1060;
    static constexpr int PixelsPerInch = ReportPixelsPerInch;
    // Rows of the table that fit the page; older assessments beyond them are
    // left out and counted in a line below the table.
    static constexpr int MaximumRows = 16;

    // `today` is the date the report is made on: the stale flag depends on it.
    HistoryReport(data::Athlete athlete, QList<data::SkippedRecord> skipped, QDate today);

    const data::Athlete& athlete() const { return m_athlete; }

    // The page with its top-left corner at the painter's origin, one unit per
    // report pixel.
    void paint(QPainter* painter) const;
    QImage toImage() const;

    // The texts on the page, as drawn: for the window and for tests.
    QString heading() const;
    QStringList flagLines() const;
    QStringList skippedLines() const;
    static QString notes();

private:
    int paintHeader(QPainter* painter) const;
    int paintTable(QPainter* painter, int top) const;
    int paintTextBlock(QPainter* painter, int top, const QString& title, const QStringList& lines) const;
    void paintCharts(QPainter* painter, int top, int bottom) const;

    data::Athlete m_athlete;
    QList<data::SkippedRecord> m_skipped;
    QDate m_today;
};

// One page per report on a device that is set up but not begun (a printer,
// a PDF writer), as ReportPages.h draws pages.
ReportPainting PaintHistoryReports(const QList<HistoryReport>& reports, QPagedPaintDevice& device,
                                   const PageCheck& check = {});

// The same as one print job. Returns the fault's German text, or an empty
// text when the pages went out or `check` stopped them. The text names
// `targetName`, else the printer or its output file.
QString PrintHistoryReports(const QList<HistoryReport>& reports, QPrinter& printer,
                            const QString& targetName = QString(), const PageCheck& check = {});

} // namespace tolvanix::ui
