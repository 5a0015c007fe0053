// The record database file "Datenbank_Tolvanix.csv" and the operations on it.
// The folder is passed in: the program passes the folder of its executable,
// tests a temporary folder; tolvanix-cli names any file.
//
// Several programs may store into one file at once (two windows, a coach's
// and an assistant's, or tolvanix-cli records add). Every change is therefore
// made twice: at once in the table, and then on the file as it is on disk at
// that moment, under an exclusive lock (a QLockFile beside the file, held
// only for the read, the change and the write):
//   - a stored record goes behind the records now in the file;
//   - a changed or deleted record is named by its content as last loaded; if
//     the file no longer holds it unchanged, nothing is written and the table
//     becomes the file's content (SaveResult::conflict);
//   - after every save the table holds the file's content, so that records
//     stored by another program appear here too (row 0, the header row, is
//     left as it is).
// A program that does not lock (a spreadsheet) is noticed by the file's
// content hash, which differs from that of the last load or save; the change
// is then made on what it wrote, in the same way.
//
// A save writes every line it does not change back as it was read, byte for
// byte (see WriteRecordTable): a line with more fields than the table shows,
// or with bytes that are no characters, loses nothing unless its record is
// changed or deleted. A save never writes a file larger than the program
// reads; it is refused instead, and the old file stays.
//
// A change that cannot be saved (lock not free, file not writable) stays in
// the table and is saved with the next change or the next reload.
// Failures come back as values; the windows decide the messages.
#pragma once

#include "data/files/FileError.h"
#include "data/files/InputFile.h"
#include "data/records/RecordChange.h"
#include "data/records/RecordTable.h"
#include "data/text/TextRows.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tolvanix::data {

class LockWait;
class RecordTable;
struct TaskProgress;

class RecordDatabase
{
public:
    static QString fileName(); // "Datenbank_Tolvanix.csv"
    // How long a change waits for another program's lock.
    static constexpr int DefaultLockTimeoutMs = 5000;

    RecordDatabase(const QString& folder, RecordTable& table);
    // A record file of any name (tolvanix-cli).
    struct AtPath
    {
        QString path;
    };
    RecordDatabase(AtPath file, RecordTable& table);

    QString filePath() const { return m_path; }
    RecordTable& table() { return m_table; }
    const RecordTable& table() const { return m_table; }
    void setLockTimeout(int milliseconds) { m_lockTimeoutMs = milliseconds; }
    // While another program holds the lock, the pauses go to `wait` (the
    // windows keep painting); without one the thread sleeps.
    void setLockWait(LockWait* wait) { m_lockWait = wait; }
    // The largest file a save writes (the largest the program reads); tests lower it.
    void setFileSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }

    // LoadRecordTable: on failure the table is left exactly as it was. The
    // same as adopt(readFile()).
    std::optional<FileError> load();

private:
    // What the file held when it was last read or written here.
    struct Fingerprint
    {
        bool exists = false;
        qint64 size = 0;
        quint64 hash = 0;
        bool operator==(const Fingerprint&) const = default;
    };

public:
    // The load in two steps, so that a window can read a large file off its
    // thread: readFile() reads and splits the file and only reads the table
    // (`progress` may cancel it; the result is then dropped), adopt() makes
    // it the table's content on the table's thread.
    struct LoadedFile
    {
        std::optional<FileError> error;
        bool exists = true;
        detail::TextRows rows;
        RecordFileForm form;
        Fingerprint fingerprint;
    };
    LoadedFile readFile(TaskProgress* progress = nullptr) const;
    std::optional<FileError> adopt(LoadedFile&& file);

    struct SaveResult
    {
        // Nothing was written: the change stays in the table and is tried again.
        std::optional<FileError> error;
        // A changed or deleted record was no longer in the file unchanged: that
        // change was dropped and the table is the file's content.
        bool conflict = false;
        // "Alle Daten löschen": records that another program stored after the
        // load; they were not deleted.
        int recordsKept = 0;
    };

    // The evaluation run's storing: the new-record row takes the record.
    SaveResult store(const QStringList& record);
    // The import's take-over: the records behind those in the file, in one
    // change, all or none. None when one of them is a measurement the file
    // holds by now (another program stored it since the check): that is a
    // conflict, and the table becomes the file's content. A failed save
    // leaves the table and the changes still unsaved as they were.
    SaveResult storeAll(const QList<QStringList>& records);
    // The editor's changes. A text written into the new-record row makes it a
    // record, with a fresh new-record row behind it.
    SaveResult changeCell(int row, int column, const QString& text);
    SaveResult deleteRecord(int row);
    SaveResult deleteAll();

    // SaveRecordTable: saves the changes that are still unsaved. The table is
    // written as it stands when the file is still what was last loaded or
    // saved (so a table changed directly, as tests and tools do, is written).
    std::optional<FileError> save();

    // True while a save runs, also while it waits for another program's lock
    // (the windows keep painting then): a change made meanwhile goes with it.
    bool isSaving() const { return m_saving; }
    // Whether the file is other than it was when last read or written here:
    // another program changed it (reads and hashes the file).
    bool changedOnDisk() const;

    // True after a failed save until the next successful one.
    bool hasUnsavedChanges() const { return !m_pending.empty() || m_tableUnsaved; }
    // "Verwerfen": the changes not saved are forgotten and the file is loaded.
    std::optional<FileError> discardUnsavedChanges();

    // The editor's reload: with unsaved changes it first saves them again; if
    // that fails too, the table is kept as it is and the save error returned
    // (keptUnsaved set). Otherwise it loads.
    struct ReloadResult
    {
        std::optional<FileError> error;
        bool keptUnsaved = false;
        bool conflict = false; // an unsaved change named a record no longer there
    };
    ReloadResult reload();
    // The same with the reading done by `read`; nothing read (a cancelled
    // read) leaves the table as it is.
    ReloadResult reload(const std::function<std::optional<LoadedFile>()>& read);

private:
    static Fingerprint FingerprintOf(bool exists, const QByteArray& bytes);

    SaveResult change(RecordChange change);
    SaveResult commit();
    SaveResult commitLocked();
    std::optional<FileError> readCurrent(bool& exists, QByteArray& bytes) const;
    std::optional<FileError> write(const RecordTable& table, Fingerprint& written, bool& newEncoding);
    void adopt(RecordTable& current);
    void adoptWrittenFile();

    QString m_path;
    RecordTable& m_table;
    int m_lockTimeoutMs = DefaultLockTimeoutMs;
    LockWait* m_lockWait = nullptr;
    qint64 m_sizeLimit = MaxInputFileSize;
    bool m_saving = false;
    std::vector<RecordChange> m_pending;
    bool m_tableUnsaved = false;
    // Unknown after a failed load: the file is then always read before a save.
    std::optional<Fingerprint> m_base;
};

} // namespace tolvanix::data
