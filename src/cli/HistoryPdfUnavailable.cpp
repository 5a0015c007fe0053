// tolvanix-cli built without the windows: no PDF output.
#include "cli/HistoryPdf.h"

#include <QCoreApplication>

namespace tolvanix::cli {

bool HistoryPdfAvailable()
{
    return false;
}

std::unique_ptr<QCoreApplication> MakeDrawingApplication(int& argc, char** argv)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}

QString WriteHistoryPdf(const data::RecordHistory&, QDate, const QString&)
{
    return QStringLiteral("Diese Ausgabe von tolvanix-cli schreibt keine PDF-Dateien.");
}

} // namespace tolvanix::cli
