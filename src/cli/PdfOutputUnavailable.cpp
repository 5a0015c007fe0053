// tolvanix-cli built without the windows: no PDF output.
#include "cli/PdfOutput.h"

#include <QCoreApplication>

namespace tolvanix::cli {

bool PdfOutputAvailable()
{
    return false;
}

std::unique_ptr<QCoreApplication> MakeDrawingApplication(int& argc, char** argv)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}

QString WriteHistoryPdf(const data::RecordHistory&, QDate, const QString&, data::FileReplacement::Existing)
{
    return PdfOutputUnavailableText();
}

QString WriteSquadPdf(const data::SquadOverview&, const QString&, data::FileReplacement::Existing)
{
    return PdfOutputUnavailableText();
}

} // namespace tolvanix::cli
