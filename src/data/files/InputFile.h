// Opening the files the program reads: only regular files are read (a FIFO,
// a device or a folder is refused at once, without waiting for a writer),
// and nothing above MaxInputFileSize is taken into memory. Every failure is a
// FileError with a German reason, a lack of memory included.
#pragma once

#include "data/files/FileError.h"
#include "data/files/Platform.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

namespace tolvanix::data {

// 1 GiB: the record database file and an import file stay far below it.
inline constexpr qint64 MaxInputFileSize = qint64(1) << 30;

// The whole file. On failure `bytes` is left empty.
std::optional<FileError> ReadInputFile(const QString& path, QByteArray& bytes,
                                       qint64 limit = MaxInputFileSize);

// Opens the file for reading in blocks, after the same checks.
std::optional<FileError> OpenInputFile(const QString& path, QFile& file, qint64 limit = MaxInputFileSize);

// The same for a reader that passes the file through a few blocks of memory:
// the same size limit, but no room asked for beforehand.
std::optional<FileError> OpenStreamedInputFile(const QString& path, QFile& file);
// The error of a file that grew past MaxInputFileSize while it was read.
FileError InputLimitError(const QString& path);

// The error of a file that is too large for memory: "Datei … ist zu groß …".
FileError TooLargeError(const QString& path);

// Why a file the program would write is not written: it would be larger than
// `limit`, the most that the program reads (MaxInputFileSize).
QString WriteLimitReason(qint64 limit);

// "ein Ordner", "eine FIFO (benannte Pipe)", ... for a kind of file that is
// not a regular file; empty for a regular file or an unknown kind.
QString FileKindText(platform::FileKind kind);
// "Es ist ein Ordner, keine gewöhnliche Datei" and the like.
QString NotRegularReason(platform::FileKind kind);

} // namespace tolvanix::data
