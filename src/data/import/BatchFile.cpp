#include "data/import/BatchFile.h"

#include "data/files/InputFile.h"
#include "data/files/Platform.h"
#include "data/files/SystemError.h"
#include "data/import/ImportFile.h"
#include "data/records/AthleteRecord.h"
#include "data/text/GridWriter.h"
#include "data/text/LineSplit.h"
#include "data/text/TextCodec.h"
#include "data/work/WorkPool.h"

#include <QDate>
#include <QFile>
#include <QFileDevice>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace tolvanix::data {

namespace {

using detail::RowBuilder;
using detail::RowWork;

// What the blocks of one pass share.
struct PassSettings
{
    int year = 0;
    OutputEncoding encoding = OutputEncoding::Windows1252;
    bool notices = true;
    // Cleared once the output is no longer wanted (a faulty or foreign row):
    // the blocks after it only evaluate.
    std::atomic<bool> encode{true};
};

struct BlockNotice
{
    qint64 line = 0; // within the block
    BatchRowResult result;
    QString cellText;
    QString sexText;
};

// One block of whole lines and, once evaluated, its part of the result file.
struct Block
{
    QByteArray text;
    bool startsWithHeader = false;
    bool utf8 = false;

    QByteArray output;
    qint64 lines = 0;
    qint64 faulty = 0;
    bool foreign = false; // a row holds a character that Windows-1252 lacks
    std::vector<BlockNotice> notices;
};

// The row after the run, joined as a table row holds it: the row's own text
// up to the end of column 11, then the six results. `joined` grows as needed.
std::string_view JoinResults(std::string_view row, const RowWork& w, std::string& joined)
{
    const std::string_view lastKept = w.in[RecordColumn::BodyMass];
    std::size_t needed = row.size() + ColumnCount;
    for (int c = RecordColumn::BodyMassIndex; c < ColumnCount; ++c)
        needed += w.out[c].size();
    if (joined.size() < needed)
        joined.resize(std::max(needed, 2 * joined.size()));
    char* o = joined.data();
    if (lastKept.data() != nullptr) {
        const auto keep = static_cast<std::size_t>(lastKept.data() + lastKept.size() - row.data());
        std::memcpy(o, row.data(), keep);
        o += keep;
    } else {
        // A row of fewer than 12 cells: the missing ones are empty.
        for (int c = 0; c < RecordColumn::BodyMassIndex; ++c) {
            if (c > 0)
                *o++ = detail::CellSeparator;
            std::memcpy(o, w.in[c].data(), w.in[c].size());
            o += w.in[c].size();
        }
    }
    for (int c = RecordColumn::BodyMassIndex; c < ColumnCount; ++c) {
        *o++ = detail::CellSeparator;
        for (const char ch : w.out[c]) // short texts: no library call
            *o++ = ch;
    }
    return {joined.data(), static_cast<std::size_t>(o - joined.data())};
}

class BlockEvaluation
{
public:
    BlockEvaluation(Block& block, PassSettings& settings) : m_block(block), m_settings(settings) {}

    void run()
    {
        m_block.output.resize(m_block.text.size() * 2 + 4096);
        const std::string_view text(m_block.text.constData(), static_cast<std::size_t>(m_block.text.size()));
        m_block.lines = ForEachLine(text, [&](std::string_view line) { this->line(line); });
        m_block.output.resize(m_used);
    }

private:
    void line(std::string_view line)
    {
        const qint64 index = m_line++;
        if (index == 0 && m_block.startsWithHeader)
            return; // the header line is never read
        m_row.clear();
        SplitImportLine(line, m_block.utf8, m_row);
        RowWork& w = m_work;
        detail::SplitCells(m_row.text(), w.in);
        detail::EvaluateRow(w, m_settings.year);
        const BatchRowResult& result = w.result;
        const bool done = result.kind == BatchRowResult::Kind::Done;
        if (!done)
            ++m_block.faulty;
        if (m_settings.notices && (!done || !result.sexRecognised)) {
            m_block.notices.push_back({index, result,
                                       result.column >= 0 ? CellText(w.out[result.column]) : QString(),
                                       CellText(w.in[RecordColumn::Sex])});
        }
        if (!done || m_block.faulty > 0)
            return;
        if (m_row.flags() & detail::RowNotWindows1252)
            m_block.foreign = true;
        if (m_block.foreign && m_settings.encoding == OutputEncoding::Windows1252)
            return; // the file is written again in UTF-8
        if (m_settings.encode.load(std::memory_order_relaxed))
            encode();
    }

    void encode()
    {
        const std::string_view joined = JoinResults(m_row.text(), m_work, m_joined);
        const auto bound = static_cast<qsizetype>(EncodedLineBound(joined.size()));
        if (m_used + bound > m_block.output.size())
            m_block.output.resize(std::max(m_block.output.size() * 2, m_used + bound));
        char* const end = EncodeGridLine(m_block.output.data() + m_used, joined, m_settings.encoding,
                                         CellQuoting::QuoteOrSemicolon);
        m_used = end - m_block.output.constData();
    }

    Block& m_block;
    PassSettings& m_settings;
    qint64 m_line = 0;
    qsizetype m_used = 0;
    RowBuilder m_row;
    RowWork m_work;
    std::string m_joined;
};

// The header line of the result file, with the mark of a UTF-8 file.
QByteArray HeaderLine(OutputEncoding encoding)
{
    std::string joined;
    for (const QString& text : TakeOverHeaderTexts()) {
        if (!joined.empty())
            joined += detail::CellSeparator;
        joined += text.toStdString();
    }
    QByteArray line(static_cast<qsizetype>(EncodedLineBound(joined.size()) + 3), Qt::Uninitialized);
    char* o = line.data();
    if (encoding == OutputEncoding::Utf8WithBom) {
        std::memcpy(o, "\xEF\xBB\xBF", 3);
        o += 3;
    }
    o = EncodeGridLine(o, joined, encoding, CellQuoting::Standard);
    line.truncate(o - line.constData());
    return line;
}

struct PassResult
{
    qint64 lines = 0;
    qint64 faulty = 0;
    bool foreign = false;
    std::optional<FileError> inputError;
    std::optional<FileError> outputError;
};

// One pass over the input: blocks read here, evaluated on the pool, their
// output written here in the input's order.
class Pass
{
public:
    Pass(const BatchFileRequest& request, QFile& input, PassSettings& settings)
        : m_request(request), m_input(input), m_settings(settings),
          m_pool(request.threads > 0 ? request.threads : ThreadCount()),
          m_maxInFlight(static_cast<std::size_t>(2 * m_pool.threadCount() + 1))
    {}

    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    PassResult run(FileReplacement& output)
    {
        m_output = &output;
        m_writing = openOutput();
        TextBlockReader reader(m_input, m_request.blockSize, MaxImportLineLength);
        bool first = true;
        for (;;) {
            auto block = std::make_unique<Block>();
            const TextBlockReader::Status status = reader.next(block->text);
            if (status == TextBlockReader::Status::End)
                break;
            if (status != TextBlockReader::Status::Block) {
                m_result.inputError =
                    status == TextBlockReader::Status::LineTooLong ? LineTooLong() : ReadError();
                break;
            }
            if (reader.bytesRead() > MaxInputFileSize) {
                m_result.inputError = InputLimitError(m_request.input);
                break;
            }
            block->startsWithHeader = std::exchange(first, false);
            block->utf8 = reader.isUtf8();
            submit(std::move(block));
            while (m_inFlight.size() >= m_maxInFlight)
                takeFront();
            if (m_request.onProgress)
                m_request.onProgress(reader.bytesRead(), m_input.size());
        }
        while (!m_inFlight.empty())
            takeFront();
        const bool rewrite = m_result.foreign && m_settings.encoding == OutputEncoding::Windows1252;
        if (m_writing && !m_result.inputError && m_result.faulty == 0 && !rewrite && m_result.lines >= 2)
            m_result.outputError = output.commit();
        return m_result;
    }

private:
    struct InFlight
    {
        std::unique_ptr<Block> block;
        Job evaluation;
    };

    // False when the output cannot be written; the rows are still evaluated
    // so that faulty ones are reported first.
    bool openOutput()
    {
        if (std::optional<FileError> error = m_output->open()) {
            m_result.outputError = std::move(error);
            return false;
        }
        const QByteArray header = HeaderLine(m_settings.encoding);
        if (const std::optional<QString> reason =
                WriteAll(m_output->device(), header.constData(), header.size())) {
            m_result.outputError = m_output->writeFailed(*reason);
            return false;
        }
        m_synced = header.size();
        if (m_request.onTemporaryFile)
            m_request.onTemporaryFile(m_output->temporaryPath());
        return true;
    }

    void submit(std::unique_ptr<Block> block)
    {
        Job evaluation =
            m_pool.start([b = block.get(), &settings = m_settings] { BlockEvaluation(*b, settings).run(); });
        m_inFlight.push_back({std::move(block), std::move(evaluation)});
    }

    void takeFront()
    {
        InFlight front = std::move(m_inFlight.front());
        m_inFlight.pop_front();
        front.evaluation.wait(); // a worker's lack of memory comes out here
        const Block& block = *front.block;
        for (const BlockNotice& notice : block.notices) {
            if (m_request.onNotice)
                m_request.onNotice(
                    {m_result.lines + notice.line, notice.result, notice.cellText, notice.sexText});
        }
        m_result.lines += block.lines;
        m_result.faulty += block.faulty;
        m_result.foreign = m_result.foreign || block.foreign;
        const bool wanted =
            m_result.faulty == 0 && !(m_result.foreign && m_settings.encoding == OutputEncoding::Windows1252);
        if (!wanted)
            m_settings.encode.store(false, std::memory_order_relaxed);
        if (!m_writing || !wanted)
            return;
        if (const std::optional<QString> reason =
                WriteAll(m_output->device(), block.output.constData(), block.output.size())) {
            m_result.outputError = m_output->writeFailed(*reason);
            m_writing = false;
            return;
        }
        startWriteBack(block.output.size());
    }

    // The disk takes what is written while the rows are still evaluated, so
    // that the sync before the rename finds little left to do.
    void startWriteBack(qint64 bytes)
    {
        m_unsynced += bytes;
        if (m_unsynced < kWriteBackBytes)
            return;
        if (const auto* file = qobject_cast<const QFileDevice*>(&m_output->device());
            file && file->handle() >= 0)
            platform::StartWriteBack(file->handle(), m_synced, m_unsynced);
        m_synced += m_unsynced;
        m_unsynced = 0;
    }

    FileError ReadError() const
    {
        return FileError{FileError::Kind::OpenForReading, SystemError::NativeAbsolutePath(m_request.input),
                         SystemError::Reason(errno, m_input.errorString())};
    }

    FileError LineTooLong() const
    {
        return FileError{
            FileError::Kind::TooLarge, SystemError::NativeAbsolutePath(m_request.input),
            QStringLiteral("Sie enthält eine Zeile von mehr als %1 MiB").arg(MaxImportLineLength >> 20)};
    }

    const BatchFileRequest& m_request;
    QFile& m_input;
    PassSettings& m_settings;
    std::deque<InFlight> m_inFlight;
    // Made after the blocks in flight, so that it ends (and waits for them) before they go.
    WorkPool m_pool;
    std::size_t m_maxInFlight;
    FileReplacement* m_output = nullptr;
    bool m_writing = false;
    // Bytes of the result that the disk was asked to take, and those written since.
    static constexpr qint64 kWriteBackBytes = 8 << 20;
    qint64 m_synced = 0;
    qint64 m_unsynced = 0;
    PassResult m_result;
};

PassResult RunPass(const BatchFileRequest& request, QFile& input, int year, OutputEncoding encoding,
                   bool notices)
{
    PassSettings settings;
    settings.year = year;
    settings.encoding = encoding;
    settings.notices = notices;
    PassResult result;
    {
        FileReplacement output(request.output, request.existing);
        Pass pass(request, input, settings);
        result = pass.run(output);
    }
    if (request.onTemporaryFile)
        request.onTemporaryFile(QString());
    return result;
}

BatchFileOutcome Outcome(const PassResult& pass)
{
    BatchFileOutcome outcome;
    outcome.dataRows = std::max<qint64>(pass.lines - 1, 0);
    outcome.faultyRows = pass.faulty;
    if (pass.inputError) {
        outcome.kind = BatchFileOutcome::Kind::InputFailed;
        outcome.error = pass.inputError;
    } else if (pass.faulty > 0) {
        outcome.kind = BatchFileOutcome::Kind::FaultyRows;
    } else if (pass.lines < 2) {
        outcome.kind = BatchFileOutcome::Kind::NoDataRows;
    } else if (pass.outputError) {
        outcome.kind = BatchFileOutcome::Kind::OutputFailed;
        outcome.error = pass.outputError;
    }
    return outcome;
}

} // namespace

BatchFileOutcome RunBatchFile(const BatchFileRequest& request)
{
    QFile input;
    if (std::optional<FileError> error = OpenStreamedInputFile(request.input, input)) {
        BatchFileOutcome outcome;
        outcome.kind = BatchFileOutcome::Kind::InputFailed;
        outcome.error = std::move(error);
        return outcome;
    }
    const int year = (request.today ? request.today() : QDate::currentDate()).year();
    try {
        PassResult pass = RunPass(request, input, year, OutputEncoding::Windows1252, true);
        if (pass.foreign && pass.faulty == 0 && !pass.inputError && !pass.outputError) {
            // A character beyond Windows-1252: the whole file again, in UTF-8.
            if (!input.seek(0)) {
                pass.inputError =
                    FileError{FileError::Kind::OpenForReading, SystemError::NativeAbsolutePath(request.input),
                              input.errorString()};
            } else {
                pass = RunPass(request, input, year, OutputEncoding::Utf8WithBom, false);
            }
        }
        return Outcome(pass);
    } catch (const std::bad_alloc&) {
        BatchFileOutcome outcome;
        outcome.kind = BatchFileOutcome::Kind::InputFailed;
        outcome.error = TooLargeError(request.input);
        return outcome;
    }
}

} // namespace tolvanix::data
