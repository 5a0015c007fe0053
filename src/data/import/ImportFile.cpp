#include "data/import/ImportFile.h"

#include "data/files/InputFile.h"
#include "data/files/SystemError.h"
#include "data/records/AthleteRecord.h"
#include "data/text/LineSplit.h"
#include "data/work/TaskProgress.h"

#include <QFile>
#include <cerrno>
#include <new>

namespace tolvanix::data {

namespace {

// Room left in each data row for the six result texts of the batch, so that
// writing them changes the row in place.
constexpr std::size_t kResultRoom = 64;

} // namespace

namespace {

// Builds the new rows line by line: row 0 is the old header row, line k + 1
// fills data row k; a table of fewer than two rows keeps its old row 1.
class ImportRows
{
public:
    explicit ImportRows(const detail::TextRows& old) : m_old(old)
    {
        m_rows.append(old.joined(0), old.flags(0));
    }

    void line(std::string_view text, bool utf8)
    {
        if (m_lines++ == 0)
            return; // the header line is never read
        SplitImportLineInto(text, utf8, m_rows, detail::RowFilledByFile, kResultRoom);
    }

    detail::TextRows finish()
    {
        if (m_rows.size() < 2)
            m_rows.append(m_old.joined(1), m_old.flags(1));
        return std::move(m_rows);
    }

private:
    const detail::TextRows& m_old;
    detail::TextRows m_rows;
    int m_lines = 0;
};

} // namespace

ImportFileRead ReadImportTable(const QByteArray& file, ImportTable& table)
{
    const TextSource source(file);
    ImportFileRead read;
    read.encoding = source.encoding();
    ImportRows rows(table.rows());
    read.lineCount =
        ForEachLine(source.bytes(), [&](std::string_view line) { rows.line(line, source.isUtf8()); });
    table.replaceRows(rows.finish());
    return read;
}

std::optional<FileError> ReadImportFileRows(const QString& path, const detail::TextRows& current,
                                            detail::TextRows& rows, ImportFileRead* read,
                                            TaskProgress* progress)
{
    // Read in blocks, so that a large file is never held whole beside its table.
    QFile file;
    if (std::optional<FileError> error = OpenInputFile(path, file))
        return error;
    try {
        ImportRows importRows(current);
        if (progress)
            progress->total = file.size();
        const LineStream stream = ReadLines(
            file, [&](std::string_view line, bool utf8) { importRows.line(line, utf8); }, 1 << 20, progress);
        if (stream.readError) {
            return FileError{FileError::Kind::OpenForReading, SystemError::NativeAbsolutePath(path),
                             SystemError::Reason(errno, file.errorString())};
        }
        if (stream.cancelled)
            return std::nullopt;
        rows = importRows.finish();
        if (read)
            *read = ImportFileRead{stream.encoding, stream.lineCount};
    } catch (const std::bad_alloc&) {
        return TooLargeError(path);
    }
    return std::nullopt;
}

std::optional<FileError> LoadImportFile(const QString& path, ImportTable& table, ImportFileRead* read)
{
    detail::TextRows rows;
    if (std::optional<FileError> error = ReadImportFileRows(path, table.rows(), rows, read))
        return error;
    table.replaceRows(std::move(rows));
    return std::nullopt;
}

const QStringList& TakeOverHeaderTexts()
{
    return RecordFileHeaderTexts();
}

void TakeOverHeader(ImportTable& table)
{
    table.setRow(0, TakeOverHeaderTexts());
}

GridWriteOptions ImportGridWriteOptions()
{
    GridWriteOptions options;
    options.quoting = [](int row) {
        return row == 0 ? CellQuoting::Standard : CellQuoting::QuoteOrSemicolon;
    };
    return options;
}

std::optional<FileError> SaveImportGrid(const ImportTable& table, const QString& path,
                                        FileReplacement::Existing existing, TaskProgress* progress)
{
    GridWriteOptions options = ImportGridWriteOptions();
    options.progress = progress;
    return SaveGridToFile(table, path, options, existing);
}

} // namespace tolvanix::data
