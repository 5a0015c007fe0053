#include "data/records/ProgramFiles.h"

#include "data/files/SystemError.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace tolvanix::data {

namespace {

// The administrator may write into any folder; a folder without any write
// permission still counts as read-only for them.
bool IsWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isDir() && info.isWritable() && (info.permissions() & anyWrite);
}

} // namespace

QString ApplicationName()
{
    return QStringLiteral("Tolvanix");
}

void SetProgramNames()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(ApplicationName());
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString InstalledDataFolder(const QString& programFolder)
{
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(TOLVANIX_DATA_FROM_BIN)));
}

QString SampleImportFileName()
{
    return QStringLiteral("Beispiel_Import.csv");
}

QString FindProgramFile(const QString& fileName, const QString& programFolder)
{
    for (const QString& folder : {programFolder, InstalledDataFolder(programFolder)}) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString RecordFileLocation::filePath() const
{
    return QDir(folder).filePath(RecordDatabase::fileName());
}

RecordFileLocation LocateRecordFile(const QString& programFolder)
{
    const bool installed = QFileInfo(InstalledDataFolder(programFolder)).isDir();
    if (!installed && IsWritableFolder(programFolder))
        return {programFolder, false};
    return {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), true};
}

std::optional<FileError> CreateRecordFileIfMissing(const RecordFileLocation& location)
{
    if (!location.inUserDataFolder || QFileInfo::exists(location.filePath()))
        return std::nullopt;
    if (!QDir().mkpath(location.folder)) {
        const int error = errno;
        return FileError{
            FileError::Kind::Create, SystemError::NativeAbsolutePath(location.filePath()),
            SystemError::Reason(error, QStringLiteral("Der Ordner kann nicht angelegt werden."))};
    }
    // Made only where no file is: another program may have made it meanwhile.
    std::optional<FileError> error =
        SaveRecordTableToFile(RecordTable(), location.filePath(), FileReplacement::Existing::Keep);
    if (error && error->kind == FileError::Kind::Exists)
        return std::nullopt;
    return error;
}

} // namespace tolvanix::data
