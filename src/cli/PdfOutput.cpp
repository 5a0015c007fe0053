#include "cli/PdfOutput.h"

#include "cli/CommandLine.h"
#include "data/files/FileReplacement.h"
#include "data/files/WrittenOutput.h"
#include "drawing/HistoryReport.h"
#include "drawing/SquadReport.h"

#include <QApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <functional>

namespace tolvanix::cli {

bool PdfOutputAvailable()
{
    return true;
}

std::unique_ptr<QCoreApplication> MakeDrawingApplication(int& argc, char** argv)
{
    // Drawing needs no screen: off screen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's start-up notes (a missing XDG_RUNTIME_DIR, say) are no business
    // of the command's error output.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

namespace {

// The pages `paint` draws, on A4 with the printed pages' margins, into the
// file at `path` through the safe replace of the program's own files. The PDF
// engine goes on after a failed write, so every write is checked here: a
// file cut short by a full disk never replaces the old one.
QString WritePdf(const QString& path, data::FileReplacement::Existing existing, const QString& title,
                 QPageLayout::Orientation orientation,
                 const std::function<ui::ReportPainting(QPdfWriter&)>& paint)
{
    const std::optional<data::FileError> error =
        data::ReplaceFile(path, existing, [&](QIODevice& device) -> std::optional<QString> {
            data::CheckedWriting checked(device);
            ui::ReportPainting painted = ui::ReportPainting::Done;
            {
                QPdfWriter writer(&checked);
                writer.setCreator(QStringLiteral("Tolvanix"));
                writer.setTitle(title);
                writer.setResolution(1200);
                writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                                 QMarginsF(7.0, 7.0, 7.0, 7.0), QPageLayout::Millimeter));
                painted = paint(writer);
            }
            if (const std::optional<QString> failure = checked.failure())
                return failure;
            if (painted != ui::ReportPainting::Done)
                return QStringLiteral("Die Seiten konnten nicht geschrieben werden.");
            if (checked.written() == 0 || checked.written() != device.size())
                return QStringLiteral("Die PDF-Datei wurde nicht vollständig geschrieben.");
            return std::nullopt;
        });
    return error ? FileErrorText(*error) : QString();
}

} // namespace

QString WriteHistoryPdf(const data::RecordHistory& history, QDate today, const QString& path,
                        data::FileReplacement::Existing existing)
{
    if (history.athletes.isEmpty())
        return QStringLiteral("Keine auswertbaren Messungen: es wurde keine PDF-Datei geschrieben.");
    QList<ui::HistoryReport> reports;
    for (const data::Athlete& athlete : history.athletes)
        reports.append(ui::HistoryReport(athlete, history.skippedOf(athlete), today));
    return WritePdf(path, existing, QStringLiteral("Tolvanix Verlauf"), QPageLayout::Portrait,
                    [&reports](QPdfWriter& writer) { return ui::PaintHistoryReports(reports, writer); });
}

QString WriteSquadPdf(const data::SquadOverview& overview, const QString& path,
                      data::FileReplacement::Existing existing)
{
    const ui::SquadReport report(overview);
    return WritePdf(path, existing, QStringLiteral("Tolvanix Kaderübersicht"), report.orientation(),
                    [&report](QPdfWriter& writer) { return ui::PaintSquadReport(report, writer); });
}

} // namespace tolvanix::cli
