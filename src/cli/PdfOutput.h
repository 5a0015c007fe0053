// The PDF output of tolvanix-cli: the windows' printed pages (the history's
// one-page reports, the squad overview), drawn by the windows' own
// renderers. Builds without the windows have none.
#pragma once

#include "data/files/FileReplacement.h"
#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/SquadOverview.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>

class QCoreApplication;

namespace tolvanix::cli {

bool PdfOutputAvailable();
// The usage error of --pdf where there is no PDF output.
inline QString PdfOutputUnavailableText()
{
    return QStringLiteral("Diese Ausgabe von tolvanix-cli schreibt keine PDF-Dateien.");
}

// Whether the arguments ask for a PDF file (--pdf, -pdf, with or without "=").
inline bool WritesPdf(const QStringList& args)
{
    return std::any_of(args.cbegin(), args.cend(), [](const QString& arg) {
        return arg == u"--pdf" || arg.startsWith(u"--pdf=") || arg == u"-pdf" || arg.startsWith(u"-pdf=");
    });
}

// The application object for a command that draws: one that can paint
// off screen where the PDF output exists, a plain one otherwise.
std::unique_ptr<QCoreApplication> MakeDrawingApplication(int& argc, char** argv);

// One page per athlete of `history` into the file at `path`, written only
// once it is complete; an existing file is replaced only with
// Existing::Replace. Returns the fault's German text, or an empty text.
QString WriteHistoryPdf(const data::RecordHistory& history, QDate today, const QString& path,
                        data::FileReplacement::Existing existing);

// The printed squad overview, as the window prints it; an existing file is
// replaced only with Existing::Replace. Returns the fault's German text, or
// an empty text.
QString WriteSquadPdf(const data::SquadOverview& overview, const QString& path,
                      data::FileReplacement::Existing existing);

} // namespace tolvanix::cli
