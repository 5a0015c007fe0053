// Write, then read: any table written in the record file format reads back
// with the same texts, except what the format defines: an empty cell comes
// back as one blank, a line break (CR LF, CR, LF) and "¶" as "\n", the header
// line is the fixed one, and a last row that holds a record gets an empty row
// behind it. After that a file reaches its settled form.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

using namespace tolvanix::data;

namespace {

QString Expected(const QString& cell)
{
    if (cell.isEmpty())
        return QStringLiteral(" ");
    QString text = cell;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar(0xB6), u'\n');
    return text;
}

bool HoldsRecord(const QStringList& cells)
{
    for (const QString& cell : cells) {
        for (const QChar c : cell) {
            if (c.unicode() > 0x20)
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RecordTable table;
    table.assign(RowsFromFuzzInput(data, size, RecordFileHeaderTexts()));
    const QByteArray file = SerializeRecordTable(table);

    RecordTable back;
    const RecordFileRead read = ReadRecordTable(file, back);
    FUZZ_CHECK(read.lineCount == table.rowCount());
    FUZZ_CHECK(back.row(0) == RecordFileHeaderTexts());
    for (int r = 1; r < table.rowCount(); ++r) {
        for (int c = 0; c < ColumnCount; ++c)
            FUZZ_CHECK(back.cell(r, c) == Expected(table.cell(r, c)));
    }
    const bool extraRow = HoldsRecord(back.row(table.rowCount() - 1));
    FUZZ_CHECK(read.appendedNewRecordRow == extraRow);
    FUZZ_CHECK(back.rowCount() == table.rowCount() + (extraRow ? 1 : 0));

    // Once the empty cells have become blanks (one more round, for a row that
    // the reader appended), saving and loading changes nothing more.
    RecordTable second;
    ReadRecordTable(SerializeRecordTable(back), second);
    const QByteArray settled = SerializeRecordTable(second);
    RecordTable third;
    ReadRecordTable(settled, third);
    FUZZ_CHECK(SerializeRecordTable(third) == settled);
    return 0;
}
