// The printed squad overview: one or more A4 pages, landscape when the table
// is too wide for portrait. The first page carries the squad, the date, the
// band counts and the scatter, then the table; further pages continue the
// table under its header again. Every page ends with the notes and its
// number. Up to MostNumberedAthletes athletes, each row's number stands at
// its dot in the scatter. Drawn in report pixels (96 dpi) on any QPainter: the window's
// printer choice and tolvanix-cli squad --pdf share it.
#pragma once

#include "data/monitoring/SquadOverview.h"
#include "data/monitoring/SquadTexts.h"
#include "drawing/ReportPages.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSize>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace tolvanix::ui {

class SquadReport
{
public:
    // A4 less 7 mm margins on every side, at 96 pixels per inch.
    static constexpr QSize PortraitSize{740, 1060};
    static constexpr QSize LandscapeSize{1069, 740};

    // The squads of the overview (one or all); the table lists `rows` in
    // their order, or every member squad by squad when `rows` is empty.
    explicit SquadReport(data::SquadOverview overview, QList<data::SquadMember> rows = {});

    QPageLayout::Orientation orientation() const { return m_orientation; }
    QSize pageSize() const;
    int pageCount() const;
    // The page with its top-left corner at the painter's origin, one unit per report pixel.
    void paintPage(QPainter* painter, int page) const;

    // The texts on the pages, as drawn: for the window and for tests.
    QString title() const;   // "Kader A – 3 Sportler", "Alle Kader – 7 Sportler"
    QString dayText() const; // "Stand: 01.03.2018"
    QList<data::SquadColumn> columns() const { return m_columns; }
    // Whether the table begins with the column "Nr.", the number that each
    // row's dot carries in the chart (up to MostNumberedAthletes rows).
    bool numbered() const { return m_numbered; }
    static QString notes();

private:
    struct Layout
    {
        QFont font;
        QList<int> widths; // of the columns
        int rowHeight = 0;
        int headerHeight = 0;
    };
    QList<QStringList> columnTexts() const;
    int leadColumns() const { return m_numbered ? 1 : 0; }
    Layout layoutFor(int pageWidth, const QList<QStringList>& texts) const;
    // Table rows that fit page 0 (below the counts and the chart) or a later page.
    int rowsOnPage(int page) const;
    int firstRowOf(int page) const;
    int paintHeader(QPainter* painter, int page) const;
    int paintCountsAndChart(QPainter* painter, int top) const;
    void paintTable(QPainter* painter, int top, int first, int count) const;
    void paintFooter(QPainter* painter, int page) const;
    int footerHeight() const;

    data::SquadOverview m_overview;
    QList<data::SquadMember> m_rows;
    QList<data::SquadColumn> m_columns;
    bool m_numbered = false;
    QPageLayout::Orientation m_orientation = QPageLayout::Landscape;
    Layout m_layout;
    int m_firstPageRows = 1; // table rows that fit the first page
    int m_furtherPageRows = 1;
};

// The pages on a device that is set up but not begun (a printer, a PDF
// writer), turned to the report's orientation.
ReportPainting PaintSquadReport(const SquadReport& report, QPagedPaintDevice& device,
                                const PageCheck& check = {});

// The same as one print job. Returns the fault's German text, or an empty
// text when the pages went out or `check` stopped them. The text names
// `targetName`, else the printer or its output file.
QString PrintSquadReport(const SquadReport& report, QPrinter& printer, const QString& targetName = QString(),
                         const PageCheck& check = {});

} // namespace tolvanix::ui
