#include "data/RecordFile.h"

#include "data/AthleteRecord.h"
#include "data/GridWriter.h"
#include "data/SystemError.h"

#include <QFile>
#include <cerrno>

namespace tolvanix::data {

namespace {

// A row holds a record when any cell has more than blanks and control characters.
bool HoldsRecord(std::string_view joined)
{
    for (const char c : joined) {
        if (static_cast<unsigned char>(c) > 0x20 && c != detail::CellSeparator)
            return true;
    }
    return false;
}

GridWriteOptions RecordWriteOptions()
{
    GridWriteOptions options;
    options.header = &RecordFileHeaderTexts();
    return options;
}

} // namespace

RecordFileRead ReadRecordTable(const QByteArray& file, RecordTable& table, const RecordLineObserver& observer)
{
    const TextSource source(file);
    RecordFileRead read;
    read.encoding = source.encoding();

    detail::TextRows rows;
    rows.reserve(static_cast<int>(std::min<qsizetype>(file.size() / 64 + 2, 1 << 24)));
    detail::RowBuilder builder;
    const bool utf8 = source.isUtf8();
    read.lineCount = ForEachLine(source.bytes(), [&](std::string_view line) {
        const LineSplit split = SplitRecordLine(line, utf8, builder);
        if (observer)
            observer(rows.size(), split);
        rows.append(builder);
    });

    const detail::TextRows& old = table.rows();
    for (int r = rows.size(); r < 2; ++r)
        rows.append(old.joined(r), old.flags(r));
    if (read.lineCount >= 2 && HoldsRecord(rows.joined(read.lineCount - 1))) {
        rows.append(std::string_view(), 0);
        read.appendedNewRecordRow = true;
    }
    table.replaceRows(std::move(rows));
    return read;
}

std::optional<FileError> LoadRecordTableFromFile(const QString& path, RecordTable& table,
                                                 RecordFileRead* read, const RecordLineObserver& observer)
{
    QFile file(path);
    auto failure = [&] {
        return FileError{FileError::Kind::OpenForReading, SystemError::NativeAbsolutePath(path),
                         SystemError::Reason(errno, file.errorString())};
    };
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return failure();
    errno = 0;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure();
    const RecordFileRead result = ReadRecordTable(bytes, table, observer);
    if (read)
        *read = result;
    return std::nullopt;
}

std::optional<FileError> SaveRecordTableToFile(const RecordTable& table, const QString& path)
{
    return SaveGridToFile(table, path, RecordWriteOptions());
}

QByteArray SerializeRecordTable(const RecordTable& table)
{
    return SerializeGrid(table, RecordWriteOptions());
}

} // namespace tolvanix::data
