// How one line becomes a row: the record database rule (blanks end unquoted
// fields) and the import rule (only ';' separates).
#include "data/text/LineSplit.h"

#include <QTest>
#include <new>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

struct Split
{
    QStringList cells;
    int fieldCount;
    bool unclosed;
};

Split Run(const QByteArray& line, bool utf8, bool importRule)
{
    detail::RowBuilder builder;
    builder.addCell("vorher"); // a reused builder starts afresh
    const std::string_view view(line.constData(), static_cast<std::size_t>(line.size()));
    const LineSplit split =
        importRule ? SplitImportLine(view, utf8, builder) : SplitRecordLine(view, utf8, builder);
    detail::TextRows rows(1);
    rows.setRow(0, builder);
    Split result{{}, split.fieldCount, split.unclosedQuote};
    for (int c = 0; c < ColumnCount; ++c) {
        const std::string_view cell = rows.cell(0, c);
        result.cells.append(QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size())));
    }
    return result;
}

QStringList Padded(QStringList cells)
{
    while (cells.size() < ColumnCount)
        cells.append(QString());
    return cells;
}

void AddColumns()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("unclosed");
}

void Check()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, utf8);
    QFETCH(QStringList, cells);
    QFETCH(int, fields);
    QFETCH(bool, unclosed);
    const bool importRule = QByteArray(QTest::currentTestFunction()).startsWith("import");
    const Split split = Run(line, utf8, importRule);
    QCOMPARE(split.cells, Padded(cells));
    QCOMPARE(split.fieldCount, fields);
    QCOMPARE(split.unclosed, unclosed);
}

} // namespace

class TestLineSplit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordRule_data();
    void recordRule() { Check(); }
    void importRule_data();
    void importRule() { Check(); }
    void longRowWhenItsBlockCannotShrink();
    void releasedRowsAreEmptyTheOthersKept();
};

void TestLineSplit::recordRule_data()
{
    AddColumns();
    const QString b = u" "_s;
    QTest::newRow("empty line") << QByteArray() << false << QStringList() << 0 << false;
    QTest::newRow("blanks only") << QByteArray(" \t ") << false << QStringList() << 0 << false;
    QTest::newRow("plain") << QByteArray("a;b;c") << false << QStringList{u"a"_s, u"b"_s, u"c"_s} << 3
                           << false;
    QTest::newRow("17 semicolons") << QByteArray(17, ';') << false << QStringList(18, b) << 18 << false;
    QTest::newRow("empty field between")
        << QByteArray("a;;b") << false << QStringList{u"a"_s, b, u"b"_s} << 3 << false;
    QTest::newRow("semicolon at start") << QByteArray(";a") << false << QStringList{b, u"a"_s} << 2 << false;
    QTest::newRow("semicolon at end") << QByteArray("a;") << false << QStringList{u"a"_s, b} << 2 << false;
    QTest::newRow("semicolon and blanks at end")
        << QByteArray("a; \t") << false << QStringList{u"a"_s} << 1 << false;
    QTest::newRow("blank field between semicolons")
        << QByteArray("a; ;b") << false << QStringList{u"a"_s, b, u"b"_s} << 3 << false;
    QTest::newRow("blank ends a field")
        << QByteArray("Max Muster;x") << false << QStringList{u"Max"_s, u"Muster"_s, u"x"_s} << 3 << false;
    QTest::newRow("tab and control end a field")
        << QByteArray("a\tb\x1f"
                      "c")
        << false << QStringList{u"a"_s, u"b"_s, u"c"_s} << 3 << false;
    QTest::newRow("blanks around fields")
        << QByteArray("  a  ;  b  ") << false << QStringList{u"a"_s, u"b"_s} << 2 << false;
    QTest::newRow("quoted with blanks")
        << QByteArray("\"  160,0\";x") << false << QStringList{u"  160,0"_s, u"x"_s} << 2 << false;
    QTest::newRow("quoted semicolon")
        << QByteArray("\"a;b\";c") << false << QStringList{u"a;b"_s, u"c"_s} << 2 << false;
    QTest::newRow("doubled quotes") << QByteArray("\"sagt \"\"ja\"\"\"") << false
                                    << QStringList{u"sagt \"ja\""_s} << 1 << false;
    QTest::newRow("empty quoted") << QByteArray("\"\";\"\"") << false << QStringList{b, b} << 2 << false;
    QTest::newRow("quote inside unquoted")
        << QByteArray("ab\"cd\";e") << false << QStringList{u"ab\"cd\""_s, u"e"_s} << 2 << false;
    QTest::newRow("text behind closing quote")
        << QByteArray("\"ab\"cd;x") << false << QStringList{u"ab"_s, u"cd"_s, u"x"_s} << 3 << false;
    QTest::newRow("unclosed quote") << QByteArray("a;\"b ; c") << false << QStringList{u"a"_s, u"b ; c"_s}
                                    << 2 << true;
    QTest::newRow("unclosed after doubled")
        << QByteArray("\"b\"\"") << false << QStringList{u"b\""_s} << 1 << true;
    QTest::newRow("lone quote") << QByteArray("\"") << false << QStringList{b} << 1 << true;
    QTest::newRow("20 fields") << QByteArray("1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20") << false
                               << QStringList{u"1"_s,  u"2"_s,  u"3"_s,  u"4"_s,  u"5"_s,  u"6"_s,
                                              u"7"_s,  u"8"_s,  u"9"_s,  u"10"_s, u"11"_s, u"12"_s,
                                              u"13"_s, u"14"_s, u"15"_s, u"16"_s, u"17"_s, u"18"_s}
                               << 20 << false;
    QTest::newRow("Windows-1252") << QByteArray("M\xE4nner;\x80\x81") << false
                                  << QStringList{u"Männer"_s, u"€\u0081"_s} << 2 << false;
    QTest::newRow("UTF-8") << QByteArray("M\xC3\xA4nner;\xC5\x81") << true << QStringList{u"Männer"_s, u"Ł"_s}
                           << 2 << false;
    QTest::newRow("pilcrow Windows-1252") << QByteArray("a\xB6"
                                                        "b;\"c \xB6\"")
                                          << false << QStringList{u"a\nb"_s, u"c \n"_s} << 2 << false;
    QTest::newRow("pilcrow UTF-8") << QByteArray("a\xC2\xB6"
                                                 "b;\xC3\xB6")
                                   << true << QStringList{u"a\nb"_s, u"ö"_s} << 2 << false;
    QTest::newRow("NUL between fields")
        << QByteArray("a\0b", 3) << false << QStringList{u"a"_s, u"b"_s} << 2 << false;
    QTest::newRow("NUL at start") << QByteArray("\0\0a", 3) << false << QStringList{u"a"_s} << 1 << false;
    QTest::newRow("NUL quoted") << QByteArray("\"a\0b\"", 5) << false << QStringList{u"a\0b"_s} << 1 << false;
}

void TestLineSplit::importRule_data()
{
    AddColumns();
    const QString b = u" "_s;
    QStringList twenty;
    QByteArray twentyLine;
    for (int i = 1; i <= 20; ++i) {
        if (i <= 18)
            twenty.append(QString::number(i));
        twentyLine += (i > 1 ? ";" : "") + QByteArray::number(i);
    }
    const QByteArray eighteenLine = twentyLine.left(twentyLine.indexOf(";19"));
    QTest::newRow("empty line") << QByteArray() << false << QStringList() << 0 << false;
    QTest::newRow("blanks kept") << QByteArray("  160,0 ;\t10:30") << false
                                 << QStringList{u"  160,0 "_s, u"\t10:30"_s} << 2 << false;
    QTest::newRow("only blanks") << QByteArray("   ") << false << QStringList{u"   "_s} << 1 << false;
    QTest::newRow("empty field between")
        << QByteArray("a;;b") << false << QStringList{u"a"_s, b, u"b"_s} << 3 << false;
    QTest::newRow("semicolon at end")
        << QByteArray("a;b;") << false << QStringList{u"a"_s, u"b"_s, b} << 3 << false;
    QTest::newRow("only a semicolon") << QByteArray(";") << false << QStringList{b, b} << 2 << false;
    QTest::newRow("three semicolons") << QByteArray(";;;") << false << QStringList{b, b, b, b} << 4 << false;
    QTest::newRow("quoted semicolon")
        << QByteArray("\"x;y\";z") << false << QStringList{u"x;y"_s, u"z"_s} << 2 << false;
    QTest::newRow("doubled quotes") << QByteArray("\"a\"\"b\"") << false << QStringList{u"a\"b"_s} << 1
                                    << false;
    QTest::newRow("empty quoted") << QByteArray("\"\";\"\"") << false << QStringList{b, b} << 2 << false;
    QTest::newRow("text behind closing quote")
        << QByteArray("\"ab\"cd;x") << false << QStringList{u"ab"_s, u"cd"_s, u"x"_s} << 3 << false;
    QTest::newRow("quote behind closing quote")
        << QByteArray("\"a\"\"b\"\"\";\"c\"\"d") << false << QStringList{u"a\"b\""_s, u"c\"d"_s} << 2 << true;
    QTest::newRow("quoted field at the end")
        << QByteArray("a;\"b\";") << false << QStringList{u"a"_s, u"b"_s, b} << 3 << false;
    QTest::newRow("quote inside a field")
        << QByteArray("ab\"cd;e\"") << false << QStringList{u"ab\"cd"_s, u"e\""_s} << 2 << false;
    QTest::newRow("unclosed quote") << QByteArray("a;\"b;c d") << false << QStringList{u"a"_s, u"b;c d"_s}
                                    << 2 << true;
    QTest::newRow("20 fields") << twentyLine << false << twenty << 20 << false;
    QTest::newRow("18 fields") << eighteenLine << false << twenty << 18 << false;
    QTest::newRow("18 fields and a semicolon")
        << QByteArray(eighteenLine + ";") << false << twenty << 19 << false;
    QTest::newRow("quoted past the 18th")
        << QByteArray(eighteenLine + ";\"a;b\";c") << false << twenty << 20 << false;
    QTest::newRow("unclosed past the 18th")
        << QByteArray(eighteenLine + ";\"a;b") << false << twenty << 19 << true;
    QTest::newRow("long fields") << QByteArray("abcdefghijklmnopqrstuvwxyz;0123456789012345;x") << false
                                 << QStringList{u"abcdefghijklmnopqrstuvwxyz"_s, u"0123456789012345"_s,
                                                u"x"_s}
                                 << 3 << false;
    QTest::newRow("empty fields across words")
        << QByteArray("abcdefg;;hijklmn;;;opq;") << false
        << QStringList{u"abcdefg"_s, b, u"hijklmn"_s, b, b, u"opq"_s, b} << 7 << false;
    QTest::newRow("quote after a word boundary")
        << QByteArray("abcdefg;\"h;i\";jklmnopq;\"r\"") << false
        << QStringList{u"abcdefg"_s, u"h;i"_s, u"jklmnopq"_s, u"r"_s} << 4 << false;
    QTest::newRow("Windows-1252 in long fields")
        << QByteArray("M\xFCller-L\xFC"
                      "denscheid;Fu\xDF"
                      "ballverein \x80 \x81")
        << false << QStringList{u"Müller-Lüdenscheid"_s, u"Fußballverein € \u0081"_s} << 2 << false;
    QTest::newRow("pilcrow stays") << QByteArray("a\xB6"
                                                 "b")
                                   << false << QStringList{u"a¶b"_s} << 1 << false;
    QTest::newRow("UTF-8") << QByteArray("M\xC3\xA4nner und Frauen;\xC5\x81\xC3\xB3"
                                         "d\xC5\xBA")
                           << true << QStringList{u"Männer und Frauen"_s, u"Łódź"_s} << 2 << false;
}

namespace {

int g_shrinks = 0;

QByteArray Cell(const detail::TextRows& rows, int row, int column)
{
    const std::string_view cell = rows.cell(row, column);
    return QByteArray(cell.data(), qsizetype(cell.size()));
}

void* NoSmallerBlock(void*, std::size_t)
{
    ++g_shrinks;
    return nullptr;
}

} // namespace

// A row too long for the shared chunks is written into a block of its own,
// larger than the row needs; when the system cannot make the block smaller,
// the row keeps the larger one (the block was lost before).
void TestLineSplit::longRowWhenItsBlockCannotShrink()
{
    const QByteArray longCell(40000, 'x');
    const QByteArray line = "Kader;" + longCell + ";Ende";
    const auto shrink = detail::ShrinkBlock;
    detail::ShrinkBlock = NoSmallerBlock;
    detail::TextRows rows;
    rows.append("erste Zeile", 0);
    g_shrinks = 0;
    try {
        SplitImportLineInto(std::string_view(line.constData(), std::size_t(line.size())), false, rows, 0, 64);
    } catch (const std::bad_alloc&) {
        detail::ShrinkBlock = shrink;
        QFAIL("the row was lost with its block");
    }
    detail::ShrinkBlock = shrink;
    QCOMPARE(g_shrinks, 1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(Cell(rows, 1, 0), QByteArray("Kader"));
    QCOMPARE(Cell(rows, 1, 1), longCell);
    QCOMPARE(Cell(rows, 1, 2), QByteArray("Ende"));
    // The headroom is there: a longer text behind the kept part stays in place.
    const std::size_t kept = rows.joined(1).size();
    rows.setTail(1, kept, std::string_view("\xFFneu", 4), 0);
    QCOMPARE(Cell(rows, 1, 3), QByteArray("neu"));
}

// Rows freed from the front by a reader done with them: those before are
// empty, those after intact, also across the chunks the rows share; rows
// appended afterwards get memory of their own again.
void TestLineSplit::releasedRowsAreEmptyTheOthersKept()
{
    detail::TextRows rows;
    const auto text = [](int r) -> QByteArray {
        return QByteArray("Zeile ") + QByteArray::number(r) + "\xFF" + QByteArray(r % 50 + 1, 'x');
    };
    for (int r = 0; r < 100000; ++r) {
        const QByteArray t = text(r);
        rows.append(std::string_view(t.constData(), std::size_t(t.size())), 0);
    }
    const QByteArray large(100000, 'y');
    rows.append(std::string_view(large.constData(), std::size_t(large.size())), 0); // a block of its own
    for (const int before : {10, 30000, 30000, 99999}) {
        rows.releaseRowsBefore(before);
        QCOMPARE(rows.size(), 100001);
        QCOMPARE(Cell(rows, before - 1, 0), QByteArray());
        for (int r = before; r < 100000; r += 997)
            QCOMPARE(QByteArray(rows.joined(r).data(), qsizetype(rows.joined(r).size())), text(r));
        QCOMPARE(rows.joined(100000).size(), std::size_t(100000));
    }
    rows.releaseRowsBefore(100001);
    QCOMPARE(rows.joined(99999).size(), std::size_t(0));
    QCOMPARE(rows.joined(100000).size(), std::size_t(0));
    rows.append("danach", 0);
    QCOMPARE(Cell(rows, 100001, 0), QByteArray("danach"));
}

QTEST_GUILESS_MAIN(TestLineSplit)
#include "tst_linesplit.moc"
