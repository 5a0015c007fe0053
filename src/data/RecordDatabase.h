// The record database file "Datenbank_Tolvanix.csv" and the two operations on
// it, LoadRecordTable and SaveRecordTable. The folder is passed in: the
// program passes the folder of its executable, tests a temporary folder.
// Failures come back as values; the windows decide the messages.
#pragma once

#include "data/FileError.h"

#include <QString>
#include <optional>

namespace tolvanix::data {

class RecordTable;

class RecordDatabase
{
public:
    static QString fileName(); // "Datenbank_Tolvanix.csv"

    RecordDatabase(QString folder, RecordTable& table);

    QString filePath() const;
    RecordTable& table() { return m_table; }
    const RecordTable& table() const { return m_table; }

    // LoadRecordTable: on failure the table is left exactly as it was.
    std::optional<FileError> load();
    // SaveRecordTable: atomic; on failure the file keeps its previous content
    // and the table keeps its changes, which count as unsaved. A file that
    // exists but could not be read at the last load is never overwritten with
    // a table that lacks its records: the save reads it first and keeps its
    // records ahead of the rows stored since, or refuses while it stays unreadable.
    std::optional<FileError> save();

    // True after a failed save until the next successful one.
    bool hasUnsavedChanges() const { return m_unsaved; }

    // The editor's reload: with unsaved changes it first saves them again; if
    // that fails too, the table is kept as it is and the save error returned
    // (keptUnsaved set). Otherwise it loads.
    struct ReloadResult
    {
        std::optional<FileError> error;
        bool keptUnsaved = false;
    };
    ReloadResult reload();

private:
    std::optional<FileError> takeInUnreadFile();

    QString m_folder;
    RecordTable& m_table;
    bool m_unsaved = false;
    // Row count of the table when an existing file could not be loaded; -1
    // while the table reflects the file.
    int m_rowsAtFailedLoad = -1;
};

} // namespace tolvanix::data
