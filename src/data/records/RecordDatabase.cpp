#include "data/records/RecordDatabase.h"

#include "data/files/FileReplacement.h"
#include "data/files/InputFile.h"
#include "data/files/SystemError.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordFileLock.h"
#include "data/records/RecordTable.h"
#include "data/text/GridWriter.h"
#include "data/work/TaskProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace tolvanix::data {

namespace {

// A fast 64-bit hash of a file's bytes, the same however they arrive: fixed
// blocks, each hashed with the hash so far as its seed. It tells a change of
// the file, not an attack on it, so a keyed AES-based hash is enough.
class ContentHash
{
public:
    void add(const char* data, qsizetype size)
    {
        // Whole blocks straight from the caller's bytes; the rest through m_block.
        while (m_fill == 0 && size >= kBlock) {
            m_hash = qHashBits(data, std::size_t(kBlock), m_hash);
            data += kBlock;
            size -= kBlock;
        }
        while (size > 0) {
            const qsizetype take = std::min(size, kBlock - m_fill);
            std::memcpy(m_block.data() + m_fill, data, std::size_t(take));
            m_fill += take;
            data += take;
            size -= take;
            if (m_fill == kBlock)
                flush();
        }
    }
    quint64 result()
    {
        flush();
        return m_hash;
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;
    void flush()
    {
        if (m_fill > 0)
            m_hash = qHashBits(m_block.data(), std::size_t(m_fill), m_hash);
        m_fill = 0;
    }
    std::vector<char> m_block = std::vector<char>(kBlock);
    qsizetype m_fill = 0;
    quint64 m_hash = 0x746f6c76616e6978; // any fixed seed
};

quint64 HashOf(const QByteArray& bytes)
{
    ContentHash hash;
    hash.add(bytes.constData(), bytes.size());
    return hash.result();
}

// Passes the written bytes on and hashes what the file took.
class HashingDevice : public QIODevice
{
public:
    explicit HashingDevice(QIODevice& target) : m_target(target)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    quint64 hash() { return m_hash.result(); }
    qint64 written() const { return m_written; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 taken = m_target.write(data, size);
        if (taken < 0) {
            setErrorString(m_target.errorString());
            return -1;
        }
        m_hash.add(data, taken);
        m_written += taken;
        return taken;
    }

private:
    QIODevice& m_target;
    ContentHash m_hash;
    qint64 m_written = 0;
};

// The same records, remembering the same lines.
bool SameRecords(const RecordTable& a, const RecordTable& b)
{
    if (a.rowCount() != b.rowCount() || a.fileForm().firstLine != b.fileForm().firstLine ||
        a.fileForm().encoding != b.fileForm().encoding)
        return false;
    for (int r = 1; r < a.rowCount(); ++r) {
        if (!a.rows().sameRow(r, b.rows(), r))
            return false;
    }
    return true;
}

} // namespace

QString RecordDatabase::fileName()
{
    return QStringLiteral("Datenbank_Tolvanix.csv");
}

RecordDatabase::RecordDatabase(const QString& folder, RecordTable& table)
    : m_path(QDir(folder).filePath(fileName())), m_table(table)
{}

RecordDatabase::RecordDatabase(AtPath file, RecordTable& table) : m_path(std::move(file.path)), m_table(table)
{}

RecordDatabase::Fingerprint RecordDatabase::FingerprintOf(bool exists, const QByteArray& bytes)
{
    if (!exists)
        return Fingerprint{};
    return Fingerprint{true, bytes.size(), HashOf(bytes)};
}

std::optional<FileError> RecordDatabase::load()
{
    return adopt(readFile());
}

RecordDatabase::LoadedFile RecordDatabase::readFile(TaskProgress* progress) const
{
    LoadedFile file;
    QByteArray bytes;
    file.error = ReadInputFile(m_path, bytes);
    if (file.error) {
        file.exists = QFileInfo::exists(m_path);
        return file;
    }
    try {
        file.form = ReadRecordRows(bytes, m_table.rows(), file.rows, {}, progress).form;
        file.fingerprint = FingerprintOf(true, bytes);
    } catch (const std::bad_alloc&) {
        file.error = TooLargeError(m_path);
    }
    return file;
}

std::optional<FileError> RecordDatabase::adopt(LoadedFile&& file)
{
    if (file.error) {
        // A missing file holds nothing to lose; any other must be read before it is written.
        if (file.exists)
            m_base.reset();
        else
            m_base = Fingerprint{};
        return std::move(file.error);
    }
    m_table.replaceRows(std::move(file.rows));
    m_table.setFileForm(std::move(file.form));
    m_base = file.fingerprint;
    m_pending.clear();
    m_tableUnsaved = false;
    return std::nullopt;
}

bool RecordDatabase::changedOnDisk() const
{
    const bool exists = QFileInfo::exists(m_path);
    QByteArray bytes;
    if (exists && ReadInputFile(m_path, bytes))
        return true; // unreadable now: a reload tells why
    return !m_base || *m_base != FingerprintOf(exists, bytes);
}

RecordDatabase::SaveResult RecordDatabase::store(const QStringList& record)
{
    m_table.appendRow();
    m_table.setRow(m_table.rowCount() - 2, record);
    return change(RecordChange::append(record));
}

RecordDatabase::SaveResult RecordDatabase::storeAll(const QList<QStringList>& records)
{
    if (records.isEmpty())
        return {};
    const int first = m_table.rowCount() - 1;
    for (const QStringList& record : records) {
        m_table.appendRow();
        m_table.setRow(m_table.rowCount() - 2, record);
    }
    SaveResult result = change(RecordChange::appendAll(records));
    if (result.error) {
        // Nothing of it stays behind to be saved later.
        m_pending.pop_back();
        detail::TextRows rows(m_table.rows());
        rows.erase(first, static_cast<int>(records.size()));
        m_table.replaceRows(std::move(rows));
    }
    return result;
}

RecordDatabase::SaveResult RecordDatabase::changeCell(int row, int column, const QString& text)
{
    if (row == m_table.rowCount() - 1) {
        m_table.setCell(row, column, text);
        const QStringList record = m_table.row(row);
        m_table.appendRow();
        return change(RecordChange::append(record));
    }
    RecordChange changed = RecordChange::setCell(m_table, row, column, text);
    m_table.setCell(row, column, text);
    return change(std::move(changed));
}

RecordDatabase::SaveResult RecordDatabase::deleteRecord(int row)
{
    RecordChange removed = RecordChange::remove(m_table, row);
    m_table.deleteRow(row);
    return change(std::move(removed));
}

RecordDatabase::SaveResult RecordDatabase::deleteAll()
{
    RecordChange removed = RecordChange::removeAll(m_table);
    m_table.clearRecords();
    return change(std::move(removed));
}

std::optional<FileError> RecordDatabase::save()
{
    m_tableUnsaved = true;
    return commit().error;
}

RecordDatabase::SaveResult RecordDatabase::change(RecordChange change)
{
    m_pending.push_back(std::move(change));
    return commit();
}

RecordDatabase::SaveResult RecordDatabase::commit()
{
    // Called again while a save waits for the lock (the windows' event loop
    // runs meanwhile): the running save writes this change with its own.
    if (m_saving)
        return {};
    m_saving = true;
    const auto done = qScopeGuard([this] { m_saving = false; });
    // A target that cannot be replaced gets its own message, not the lock's.
    if (std::optional<FileError> error = FileReplacement(m_path).check())
        return SaveResult{std::move(error)};
    RecordFileLock lock(m_path);
    if (std::optional<FileError> error = lock.acquire(m_lockTimeoutMs, m_lockWait))
        return SaveResult{std::move(error)};
    // What a killed save left behind goes now that nobody else saves.
    RemoveLeftoverTemporaryFiles(m_path);
    try {
        return commitLocked();
    } catch (const std::bad_alloc&) {
        return SaveResult{TooLargeError(m_path)};
    }
}

RecordDatabase::SaveResult RecordDatabase::commitLocked()
{
    bool exists = false;
    QByteArray bytes;
    if (std::optional<FileError> error = readCurrent(exists, bytes))
        return SaveResult{std::move(error)};
    const Fingerprint now = FingerprintOf(exists, bytes);
    SaveResult result;
    if (!exists || (m_base && *m_base == now)) {
        // Nobody wrote since, or there is nothing to lose: the table with its
        // changes is the new file.
        bytes.clear();
        Fingerprint written;
        bool newEncoding = false;
        if (std::optional<FileError> error = write(m_table, written, newEncoding))
            return SaveResult{std::move(error)};
        m_base = written;
        if (newEncoding)
            adoptWrittenFile();
    } else {
        // Changed by another program: make this program's changes on its content.
        RecordTable current;
        if (exists)
            ReadRecordTable(bytes, current);
        bytes.clear();
        bool changed = false;
        for (const RecordChange& pending : m_pending) {
            const ChangeOutcome outcome = ApplyRecordChange(current, pending);
            changed = changed || outcome.applied;
            result.conflict = result.conflict || !outcome.applied;
            result.recordsKept += outcome.recordsKept;
        }
        Fingerprint written = now;
        bool newEncoding = false;
        if (changed) {
            if (std::optional<FileError> error = write(current, written, newEncoding))
                return SaveResult{std::move(error)};
        }
        m_base = written;
        if (newEncoding)
            adoptWrittenFile();
        else
            adopt(current);
    }
    m_pending.clear();
    m_tableUnsaved = false;
    return result;
}

std::optional<FileError> RecordDatabase::readCurrent(bool& exists, QByteArray& bytes) const
{
    // What cannot be replaced is not read either (a FIFO would be emptied).
    if (std::optional<FileError> error = FileReplacement(m_path).check())
        return error;
    exists = QFileInfo::exists(m_path);
    if (!exists)
        return std::nullopt;
    std::optional<FileError> error = ReadInputFile(m_path, bytes);
    if (error && error->kind == FileError::Kind::OpenForReading) {
        error->kind = FileError::Kind::Write;
        error->reason =
            QStringLiteral("Die vorhandene Datei kann nicht gelesen werden (%1) und wird deshalb "
                           "nicht überschrieben, damit keine gespeicherten Datensätze verloren gehen")
                .arg(error->reason);
    }
    return error;
}

std::optional<FileError> RecordDatabase::write(const RecordTable& table, Fingerprint& written,
                                               bool& newEncoding)
{
    return ReplaceFile(m_path, FileReplacement::Existing::Replace, [&](QIODevice& device) {
        HashingDevice hashing(device);
        TextEncoding encoding = TextEncoding::Windows1252;
        std::optional<QString> failure = WriteRecordTable(table, hashing, m_sizeLimit, &encoding);
        if (!failure) {
            written = Fingerprint{true, hashing.written(), hashing.hash()};
            newEncoding = encoding != table.fileForm().encoding;
        }
        return failure;
    });
}

// After a save that changed the file's encoding the table takes the lines as
// the file holds them now, so that the next save writes them byte for byte.
void RecordDatabase::adoptWrittenFile()
{
    QByteArray bytes;
    if (ReadInputFile(m_path, bytes))
        return; // the lines keep their texts all the same
    RecordTable current;
    ReadRecordTable(bytes, current);
    adopt(current);
}

// The table becomes the file's content; its header row stays.
void RecordDatabase::adopt(RecordTable& current)
{
    if (SameRecords(current, m_table))
        return;
    detail::TextRows rows(current.rows());
    rows.setRow(0, m_table.rows().joined(0), m_table.rows().flags(0));
    m_table.replaceRows(std::move(rows));
    m_table.setFileForm(current.fileForm());
}

std::optional<FileError> RecordDatabase::discardUnsavedChanges()
{
    m_pending.clear();
    m_tableUnsaved = false;
    return load();
}

RecordDatabase::ReloadResult RecordDatabase::reload()
{
    return reload([this] { return std::optional<LoadedFile>(readFile()); });
}

RecordDatabase::ReloadResult RecordDatabase::reload(const std::function<std::optional<LoadedFile>()>& read)
{
    ReloadResult result;
    if (m_saving)
        return result; // the running save makes the table the file's content
    if (hasUnsavedChanges()) {
        SaveResult saved = commit();
        if (saved.error) {
            result.error = std::move(saved.error);
            result.keptUnsaved = true;
            return result;
        }
        result.conflict = saved.conflict;
    }
    std::optional<LoadedFile> file = read();
    if (file)
        result.error = adopt(std::move(*file));
    return result;
}

} // namespace tolvanix::data
