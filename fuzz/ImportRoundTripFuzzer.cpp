// Write, then read: a grid saved as the batch saves it (data rows quoted only
// for '"' and ';') and loaded by the import reader gives back every data row:
// an empty cell as one blank, a line break as "¶" (the import reader takes the
// file's characters as they are).
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "data/import/ImportFile.h"
#include "data/import/ImportTable.h"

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
    text.replace(u'\n', QChar(0xB6));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImportTable table;
    table.assign(RowsFromFuzzInput(data, size, ImportGridHeaderTexts()));
    TakeOverHeader(table);
    const QByteArray file = SerializeGrid(table, ImportGridWriteOptions());

    ImportTable back;
    const ImportFileRead read = ReadImportTable(file, back);
    FUZZ_CHECK(read.lineCount == table.rowCount());
    FUZZ_CHECK(back.rowCount() == table.rowCount());
    FUZZ_CHECK(back.row(0) == ImportGridHeaderTexts()); // the header line is never read
    for (int r = 1; r < table.rowCount(); ++r) {
        FUZZ_CHECK(back.rowFilledByFile(r));
        for (int c = 0; c < ColumnCount; ++c)
            FUZZ_CHECK(back.cell(r, c) == Expected(table.cell(r, c)));
    }
    return 0;
}
