// The batch over an import file of any size up to MaxInputFileSize
// (tolvanix-cli batch): the file is read in blocks of whole lines, the blocks are evaluated on all cores, and
// the result goes, in the input's order, to a temporary file beside the
// target that replaces it only when every row was right. Memory stays at a
// few blocks, whatever the file's size.
//
// The result file is byte for byte what the import window saves after "Yes":
// the take-over header, each data row with its results, quoted only for '"'
// and ';', in Windows-1252; in UTF-8 with a byte-order mark when a row holds
// a character that Windows-1252 lacks (the file is then written a second
// time).
#pragma once

#include "data/files/FileError.h"
#include "data/files/FileReplacement.h"
#include "data/import/BatchEvaluation.h"

#include <QString>
#include <functional>
#include <optional>

namespace tolvanix::data {

// A row the caller hears about: a faulty one, or one whose sex text is
// neither "männlich" nor "weiblich" (result.kind Done, !result.sexRecognised).
struct BatchFileNotice
{
    qint64 row = 0; // data row; the file's line row + 1
    BatchRowResult result;
    QString cellText; // the text of result.column as the row holds it then
    QString sexText;  // the text of column 2
};

struct BatchFileRequest
{
    QString input;
    QString output;
    FileReplacement::Existing existing = FileReplacement::Existing::Replace;
    BatchEvaluator::Clock today; // the system date when empty
    int threads = 0;             // evaluating threads; 0: one per core
    qint64 blockSize = 1 << 20;  // bytes of input a block holds
    // Called on the calling thread, in row order.
    std::function<void(const BatchFileNotice&)> onNotice;
    // Now and then: input bytes read so far of `total`.
    std::function<void(qint64 done, qint64 total)> onProgress;
    // The temporary file beside the target once it exists, and an empty path
    // once it is gone (renamed onto the target or removed): a program that is
    // ended meanwhile can remove it.
    std::function<void(const QString& path)> onTemporaryFile;
};

struct BatchFileOutcome
{
    enum class Kind
    {
        Written,     // every row right, the target replaced
        FaultyRows,  // faultyRows > 0 rows reported; nothing written
        NoDataRows,  // the file has no line after its header line; nothing written
        InputFailed, // error: the input could not be read
        OutputFailed // error: the target could not be written (Exists among them)
    };
    Kind kind = Kind::Written;
    qint64 dataRows = 0;
    qint64 faultyRows = 0;
    std::optional<FileError> error;
};

// A line of the import file longer than this is refused (TooLarge), so that
// no input makes a block large.
inline constexpr qint64 MaxImportLineLength = qint64(1) << 20;

BatchFileOutcome RunBatchFile(const BatchFileRequest& request);

} // namespace tolvanix::data
