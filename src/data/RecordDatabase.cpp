#include "RecordDatabase.h"

#include "RecordFile.h"

#include <QDir>

namespace tolvanix::data {

QString RecordDatabase::fileName()
{
    return QStringLiteral("Datenbank_Tolvanix.csv");
}

RecordDatabase::RecordDatabase(QString folder, RecordTable& table)
    : m_folder(std::move(folder)), m_table(table)
{}

QString RecordDatabase::filePath() const
{
    return QDir(m_folder).filePath(fileName());
}

std::optional<FileError> RecordDatabase::load()
{
    std::optional<FileError> error = LoadRecordTableFromFile(filePath(), m_table);
    if (!error)
        m_unsaved = false;
    return error;
}

std::optional<FileError> RecordDatabase::save()
{
    std::optional<FileError> error = SaveRecordTableToFile(m_table, filePath());
    m_unsaved = error.has_value();
    return error;
}

RecordDatabase::ReloadResult RecordDatabase::reload()
{
    ReloadResult result;
    if (m_unsaved) {
        if (std::optional<FileError> error = save()) {
            result.error = std::move(error);
            result.keptUnsaved = true;
            return result;
        }
    }
    result.error = load();
    return result;
}

} // namespace tolvanix::data
