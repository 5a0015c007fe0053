#include "cli/PdfOutput.h"

#include "data/FileReplacement.h"
#include "ui/drawing/HistoryReport.h"
#include "ui/drawing/SquadReport.h"

#include <QApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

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

QString WriteHistoryPdf(const data::RecordHistory& history, QDate today, const QString& path,
                        data::FileReplacement::Existing existing)
{
    if (history.athletes.isEmpty())
        return QStringLiteral("Keine auswertbaren Messungen: es wurde keine PDF-Datei geschrieben.");
    QList<ui::HistoryReport> reports;
    for (const data::Athlete& athlete : history.athletes)
        reports.append(ui::HistoryReport(athlete, history.skippedOf(athlete), today));

    // Through the same safe replace as the program's own files.
    data::FileReplacement output(path, existing);
    if (const std::optional<data::FileError> error = output.open())
        return error->message();
    QPdfWriter writer(&output.device());
    writer.setCreator(QStringLiteral("Tolvanix"));
    writer.setTitle(QStringLiteral("Tolvanix Verlauf"));
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(7.0, 7.0, 7.0, 7.0), QPageLayout::Millimeter));
    if (ui::PaintHistoryReports(reports, writer) != ui::ReportPainting::Done)
        return output.writeFailed(QStringLiteral("Die Seiten konnten nicht geschrieben werden.")).message();
    if (const std::optional<data::FileError> error = output.commit())
        return error->message();
    return {};
}

QString WriteSquadPdf(const data::SquadOverview& overview, const QString& path,
                      data::FileReplacement::Existing existing)
{
    const ui::SquadReport report(overview);
    data::FileReplacement output(path, existing);
    if (const std::optional<data::FileError> error = output.open())
        return error->message();
    QPdfWriter writer(&output.device());
    writer.setCreator(QStringLiteral("Tolvanix"));
    writer.setTitle(QStringLiteral("Tolvanix Kaderübersicht"));
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), report.orientation(),
                                     QMarginsF(7.0, 7.0, 7.0, 7.0), QPageLayout::Millimeter));
    if (ui::PaintSquadReport(report, writer) != ui::ReportPainting::Done)
        return output.writeFailed(QStringLiteral("Die Seiten konnten nicht geschrieben werden.")).message();
    if (const std::optional<data::FileError> error = output.commit())
        return error->message();
    return {};
}

} // namespace tolvanix::cli
