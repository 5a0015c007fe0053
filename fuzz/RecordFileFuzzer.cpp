// Any bytes as a record database file: the reader must not crash, must keep
// its row-count rules and must store only well-formed UTF-8 cells.
#include "FuzzCheck.h"
#include "data/records/RecordFile.h"
#include "data/text/LineSplit.h"
#include "data/text/TextCodec.h"

#include <QByteArray>
#include <cstdint>

using namespace tolvanix::data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    RecordTable table;
    int observed = 0;
    const RecordFileRead read = ReadRecordTable(file, table, [&](int line, const LineSplit& split) {
        FUZZ_CHECK(line == observed);
        FUZZ_CHECK(split.fieldCount >= 0);
        ++observed;
    });
    FUZZ_CHECK(observed == read.lineCount);
    const int expectedRows = (read.lineCount < 2 ? 2 : read.lineCount) + (read.appendedNewRecordRow ? 1 : 0);
    FUZZ_CHECK(table.rowCount() == expectedRows);

    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            const std::string_view cell = table.cellUtf8(r, c);
            FUZZ_CHECK(IsValidUtf8(cell));
            FUZZ_CHECK(cell.find('\r') == std::string_view::npos);
        }
    }

    // The same lines through the import rule.
    const TextSource source(file);
    detail::RowBuilder builder;
    ForEachLine(source.bytes(), [&](std::string_view line) {
        const LineSplit split = SplitImportLine(line, source.isUtf8(), builder);
        FUZZ_CHECK(builder.cellCount() == (split.fieldCount < ColumnCount ? split.fieldCount : ColumnCount));
        FUZZ_CHECK(line.empty() == (split.fieldCount == 0));
    });
    return 0;
}
