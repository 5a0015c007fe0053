// The PDF output of tolvanix-cli history: the window's one-page reports,
// drawn by the windows' own renderer. Builds without the windows have none.
#pragma once

#include "data/AthleteHistory.h"

#include <QDate>
#include <QString>
#include <memory>

class QCoreApplication;

namespace tolvanix::cli {

bool HistoryPdfAvailable();

// The application object for a command that draws: one that can paint
// off screen where the PDF output exists, a plain one otherwise.
std::unique_ptr<QCoreApplication> MakeDrawingApplication(int& argc, char** argv);

// One page per athlete of `history` into the file at `path`, replaced only
// once it is complete. Returns the fault's German text, or an empty text.
QString WriteHistoryPdf(const data::RecordHistory& history, QDate today, const QString& path);

} // namespace tolvanix::cli
