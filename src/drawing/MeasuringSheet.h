// The measuring sheet of a test day, for measuring on paper: one line per
// athlete with name, birth date, the previous measurement (its date and the
// three values) and empty boxes for the new standing height, sitting height
// and body mass. A4 portrait, as many pages as the squad needs, each with
// the heading and the column titles. Drawn in report pixels (96 dpi) on any
// QPainter and printed through PaintReportPages like the other reports.
#pragma once

#include "drawing/ReportPages.h"

#include <QList>
#include <QSize>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace tolvanix::ui {

struct MeasuringSheetLine
{
    QString name;      // "Müller, Jonas"
    QString birthDate; // "12.03.2011"
    // The previous measurement: its date and standing, sitting, mass as
    // texts ("151,2"); all empty when there is none.
    QString previousDate;
    QString previous[3];
};

class MeasuringSheet
{
public:
    // A4 less 7 mm margins on every side, at 96 pixels per inch.
    static constexpr QSize PageSize{740, 1060};

    // `title`: "Messtag U15 – 14.12.2026 09:30".
    MeasuringSheet(QString title, QList<MeasuringSheetLine> lines);

    int pageCount() const;
    int linesPerPage() const;
    // The page with its top-left corner at the painter's origin, one unit per report pixel.
    void paintPage(QPainter* painter, int page) const;

    const QString& title() const { return m_title; }
    const QList<MeasuringSheetLine>& lines() const { return m_lines; }

private:
    int paintHeading(QPainter* painter) const;
    int paintColumnTitles(QPainter* painter, int top) const;
    void paintLine(QPainter* painter, int top, int number, const MeasuringSheetLine& line) const;

    QString m_title;
    QList<MeasuringSheetLine> m_lines;
};

// The pages as one print job on a printer that is set up. Returns the fault's
// German text, or an empty text when the pages went out.
QString PrintMeasuringSheet(const MeasuringSheet& sheet, QPrinter& printer,
                            const QString& targetName = QString(), const PageCheck& check = {});
ReportPainting PaintMeasuringSheet(const MeasuringSheet& sheet, QPagedPaintDevice& device,
                                   const PageCheck& check = {});

} // namespace tolvanix::ui
