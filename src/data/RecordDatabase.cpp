#include "data/RecordDatabase.h"

#include "data/RecordFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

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
    const int rowsBefore = m_table.rowCount();
    std::optional<FileError> error = LoadRecordTableFromFile(filePath(), m_table);
    if (!error) {
        m_unsaved = false;
        m_rowsAtFailedLoad = -1;
    } else if (m_rowsAtFailedLoad < 0 && QFileInfo(filePath()).isFile()) {
        m_rowsAtFailedLoad = rowsBefore;
    }
    return error;
}

std::optional<FileError> RecordDatabase::save()
{
    std::optional<FileError> error = takeInUnreadFile();
    if (!error)
        error = SaveRecordTableToFile(m_table, filePath());
    m_unsaved = error.has_value();
    return error;
}

std::optional<FileError> RecordDatabase::takeInUnreadFile()
{
    if (m_rowsAtFailedLoad < 0)
        return std::nullopt;
    RecordTable stored;
    if (std::optional<FileError> error = LoadRecordTableFromFile(filePath(), stored)) {
        if (!QFileInfo(filePath()).isFile()) { // gone meanwhile: nothing left to lose
            m_rowsAtFailedLoad = -1;
            return std::nullopt;
        }
        return FileError{
            FileError::Kind::Write, error->path,
            QStringLiteral("Die vorhandene Datei kann nicht gelesen werden und wird deshalb nicht "
                           "überschrieben, damit keine gespeicherten Datensätze verloren gehen")};
    }
    // The file's header and records, then the records the table gained since
    // the failed load, then a fresh new-record row.
    QList<QStringList> rows;
    for (int r = 0; r < stored.rowCount() - 1; ++r)
        rows.append(stored.row(r));
    for (int r = std::max(1, m_rowsAtFailedLoad - 1); r < m_table.rowCount() - 1; ++r)
        rows.append(m_table.row(r));
    rows.append(QStringList());
    m_table.assign(std::move(rows));
    m_rowsAtFailedLoad = -1;
    return std::nullopt;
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
