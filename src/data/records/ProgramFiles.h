// Where the program finds its files. A portable folder holds everything
// beside the executable. An installed program (the executable in bin, its
// files in share/tolvanix) reads the manual, the sample import file and the
// organisation settings from share/tolvanix and keeps the record file in the
// user's data folder, because nothing may be written into a system folder.
#pragma once

#include "data/files/FileError.h"

#include <QString>
#include <optional>

namespace tolvanix::data {

// "Tolvanix": the application name, which names the user's data folder.
QString ApplicationName();
// Sets the application name (and no organisation), so that
// QStandardPaths::AppDataLocation is <data home>/Tolvanix for the program and
// the command-line tool alike. Needs a QCoreApplication.
void SetProgramNames();

// The folder of the running executable, taken from its own path.
QString ProgramFolder();

// share/tolvanix of an installation whose executables are in programFolder:
// the same relative way from bin to share as the install rules use.
QString InstalledDataFolder(const QString& programFolder);

// "Beispiel_Import.csv": the sample import file that comes with the program.
QString SampleImportFileName();

// A file of the program: beside the executable first, then in the installed
// share/tolvanix. Empty when it is in neither.
QString FindProgramFile(const QString& fileName, const QString& programFolder = ProgramFolder());

// Where the record database file lives.
struct RecordFileLocation
{
    QString folder;
    bool inUserDataFolder = false; // false: beside the program
    QString filePath() const;
};

// Beside the program when its folder is a writable portable folder; in the
// user's data folder (QStandardPaths::AppDataLocation) when the folder is
// read-only or the program is installed.
RecordFileLocation LocateRecordFile(const QString& programFolder = ProgramFolder());

// At the first start in the user's data folder the folder and the file are
// made: the header line and the new-record line. Beside the program nothing
// is created: a missing file there is reported when it is read.
std::optional<FileError> CreateRecordFileIfMissing(const RecordFileLocation& location);

} // namespace tolvanix::data
