// JSON written piece by piece: numbers, strings and the layout against what
// Qt's own QJsonDocument writes for the same values (the output of the
// commands must stay byte for byte what it was), the characters that act on
// a terminal escaped and read back, and the pieces handed to the sink.
#include "data/text/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

// Qt's text of one value, without the brackets of the array around it.
QByteArray QtText(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray Number(double number)
{
    std::string out;
    JsonWriter::AppendNumber(out, number);
    return QByteArray::fromStdString(out);
}

QByteArray Escaped(QStringView text)
{
    std::string out;
    JsonWriter::AppendEscaped(out, text);
    return '"' + QByteArray::fromStdString(out) + '"';
}

QByteArray Written(const std::function<void(JsonWriter&)>& write)
{
    QByteArray text;
    JsonWriter writer([&](std::string_view piece) { text.append(piece.data(), qsizetype(piece.size())); });
    write(writer);
    return text;
}

bool ActsOnTerminalHere(char16_t c)
{
    return c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

class TestJsonWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersAsQtWritesThem_data();
    void numbersAsQtWritesThem();
    void manyNumbersAsQtWritesThem();
    void everyCharacterAsQtWritesIt();
    void terminalControlsEscaped_data();
    void terminalControlsEscaped();
    void layoutAsQtIndented();
    void emptyContainers();
    void textInPieces();
    void elementsInParallel_data();
    void elementsInParallel();
};

void TestJsonWriter::numbersAsQtWritesThem_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("whole") << 160.0 << QByteArray("160");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("decimal") << 14.017600520547946 << QByteArray("14.017600520547946");
    QTest::newRow("short decimal") << 0.1 << QByteArray("0.1");
    QTest::newRow("tie: decimal") << 0.001 << QByteArray("0.001");
    QTest::newRow("exponent shorter") << 0.0001 << QByteArray("1e-04");
    QTest::newRow("small with digits") << 1.5e-5 << QByteArray("1.5e-05");
    QTest::newRow("whole up to 2^53") << 9007199254740992.0 << QByteArray("9007199254740992");
    QTest::newRow("whole beyond 2^53") << 1e16 << QByteArray("1e+16");
    QTest::newRow("large, decimal shorter") << 12345678901234567000.0 << QByteArray("12345678901234567000");
    QTest::newRow("three-digit exponent") << 1e300 << QByteArray("1e+300");
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QByteArray("null");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
}

void TestJsonWriter::numbersAsQtWritesThem()
{
    QFETCH(double, number);
    QFETCH(QByteArray, text);
    QCOMPARE(Number(number), text);
    QCOMPARE(Number(number), QtText(QJsonValue(number)));
}

// Doubles of every kind from a seeded generator: any bit pattern, whole
// numbers of any size, decimals of few digits, and values near the limits
// between the two forms.
void TestJsonWriter::manyNumbersAsQtWritesThem()
{
    QRandomGenerator random(20160315);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        double number = 0;
        switch (i % 4) {
        case 0: {
            const quint64 bits = random.generate64();
            std::memcpy(&number, &bits, sizeof number);
            break;
        }
        case 1:
            number = std::ldexp(double(random.generate64() >> 11), int(random.bounded(140)) - 100);
            break;
        case 2:
            number = double(qint64(random.bounded(2000000)) - 1000000) / std::pow(10.0, random.bounded(20));
            break;
        default:
            number = std::round(std::ldexp(double(random.generate64() >> 11), int(random.bounded(30)) - 20)) *
                     std::pow(10.0, random.bounded(18)) * (random.bounded(2) ? 1 : -1);
        }
        if (!std::isfinite(number))
            continue;
        const QByteArray expected = QtText(QJsonValue(number));
        if (Number(number) != expected)
            QFAIL(qPrintable(u"%1: %2 instead of %3"_s.arg(number, 0, 'g', 17)
                                 .arg(QString::fromLatin1(Number(number)), QString::fromLatin1(expected))));
        ++compared;
    }
    QVERIFY(compared > 190000);
}

// Each UTF-16 code unit alone, and pairs of surrogates: as Qt writes them,
// but the terminal controls, which Qt writes raw.
void TestJsonWriter::everyCharacterAsQtWritesIt()
{
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const QString text = u"a"_s + QChar(char16_t(c)) + u"b"_s;
        const QByteArray expected =
            ActsOnTerminalHere(char16_t(c))
                ? "\"a\\u" + QByteArray::number(uint(c), 16).rightJustified(4, '0') + "b\""
                : QtText(QJsonValue(text));
        if (Escaped(text) != expected)
            QFAIL(qPrintable(u"U+%1: %2 instead of %3"_s.arg(uint(c), 4, 16, QChar(u'0'))
                                 .arg(QString::fromUtf8(Escaped(text)), QString::fromUtf8(expected))));
    }
    const QString pairs = u"😀 𝄞 \U0010FFFF"_s;
    QCOMPARE(Escaped(pairs), QtText(QJsonValue(pairs)));
}

void TestJsonWriter::terminalControlsEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("C1 control sequence introducer") << u"Max\u009b2J"_s << QByteArray("\"Max\\u009b2J\"");
    QTest::newRow("DEL") << u"a\x7f"_s << QByteArray("\"a\\u007f\"");
    QTest::newRow("right-to-left override") << u"Mu\u202ereh"_s << QByteArray("\"Mu\\u202ereh\"");
    QTest::newRow("isolate") << u"\u2066x\u2069"_s << QByteArray("\"\\u2066x\\u2069\"");
    QTest::newRow("escape sequence as Qt writes it") << u"\x1b[2J"_s << QByteArray("\"\\u001b[2J\"");
    QTest::newRow("umlauts raw") << u"Müller"_s << QByteArray("\"M\xc3\xbcller\"");
}

// Escaped, still valid JSON, and read back to the same text.
void TestJsonWriter::terminalControlsEscaped()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    QCOMPARE(Escaped(text), json);
    QJsonParseError error;
    const QJsonDocument read = QJsonDocument::fromJson("[" + json + "]", &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(read.array().at(0).toString(), text);
}

// Nested objects and arrays as QJsonDocument::Indented lays them out.
void TestJsonWriter::layoutAsQtIndented()
{
    const QByteArray written = Written([](JsonWriter& w) {
        w.beginObject();
        w.key(u"athletes");
        w.beginArray();
        for (int i = 0; i < 2; ++i) {
            w.beginObject();
            w.key(u"ageYears");
            w.value(13.5 + i);
            w.key(u"flags");
            w.beginArray();
            w.value(true);
            w.value(false);
            w.null();
            w.endArray();
            w.key(u"line");
            w.value(i + 2);
            w.key(u"name");
            w.value(u"Müller \"M\"");
            w.endObject();
        }
        w.endArray();
        w.key(u"skipped");
        w.beginArray();
        w.endArray();
        w.endObject();
        w.finish();
    });
    QJsonArray athletes;
    for (int i = 0; i < 2; ++i) {
        athletes.append(QJsonObject{{u"ageYears"_s, 13.5 + i},
                                    {u"flags"_s, QJsonArray{true, false, QJsonValue()}},
                                    {u"line"_s, i + 2},
                                    {u"name"_s, u"Müller \"M\""_s}});
    }
    const QByteArray expected =
        QJsonDocument(QJsonObject{{u"athletes"_s, athletes}, {u"skipped"_s, QJsonArray()}}).toJson();
    QCOMPARE(written, expected);
}

void TestJsonWriter::emptyContainers()
{
    QCOMPARE(Written([](JsonWriter& w) {
                 w.beginObject();
                 w.key(u"a");
                 w.beginObject();
                 w.endObject();
                 w.endObject();
                 w.finish();
             }),
             QJsonDocument(QJsonObject{{u"a"_s, QJsonObject()}}).toJson());
    QCOMPARE(Written([](JsonWriter& w) {
                 w.beginArray();
                 w.endArray();
                 w.finish();
             }),
             QJsonDocument(QJsonArray()).toJson());
}

// A long document reaches the sink in pieces of about 64 KiB, never whole.
void TestJsonWriter::textInPieces()
{
    QList<qsizetype> pieces;
    QByteArray text;
    JsonWriter writer([&](std::string_view piece) {
        pieces.append(qsizetype(piece.size()));
        text.append(piece.data(), qsizetype(piece.size()));
    });
    writer.beginArray();
    for (int i = 0; i < 100000; ++i)
        writer.value(u"Sportler %1"_s.arg(i));
    writer.endArray();
    writer.finish();
    QVERIFY(pieces.size() > 20);
    for (const qsizetype size : pieces)
        QVERIFY(size < 70 * 1024);
    QJsonArray expected;
    for (int i = 0; i < 100000; ++i)
        expected.append(u"Sportler %1"_s.arg(i));
    QCOMPARE(text, QJsonDocument(expected).toJson());
}

void TestJsonWriter::elementsInParallel_data()
{
    QTest::addColumn<int>("before"); // written one by one first
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("nested"); // elements are objects holding an array
    QTest::newRow("none") << 0 << 0 << true;
    QTest::newRow("one") << 0 << 1 << true;
    QTest::newRow("one run") << 0 << 64 << true;
    QTest::newRow("a run and one") << 0 << 65 << true;
    QTest::newRow("many rounds of plain values") << 0 << 40001 << false;
    QTest::newRow("after elements written here") << 2 << 3000 << true;
}

// The same text as the elements written one by one, wherever the runs and
// rounds of the threads end, and the array goes on as before after them.
void TestJsonWriter::elementsInParallel()
{
    QFETCH(int, before);
    QFETCH(int, count);
    QFETCH(bool, nested);
    const auto element = [nested](JsonWriter& w, int i) {
        if (!nested) {
            w.value(i * 0.5);
            return;
        }
        w.beginObject();
        w.key(u"line");
        w.value(i);
        w.key(u"values");
        w.beginArray();
        w.value(u"Sportler %1"_s.arg(i));
        w.null();
        w.endArray();
        w.endObject();
    };
    const QByteArray written = Written([&](JsonWriter& w) {
        w.beginObject();
        w.key(u"athletes");
        w.beginArray();
        for (int i = 0; i < before; ++i)
            element(w, i);
        w.elementsInParallel(count, [&](JsonWriter& run, int i) { element(run, before + i); });
        w.value(u"danach");
        w.endArray();
        w.key(u"skipped");
        w.value(1);
        w.endObject();
        w.finish();
    });
    QJsonArray athletes;
    for (int i = 0; i < before + count; ++i) {
        if (nested)
            athletes.append(QJsonObject{{u"line"_s, i},
                                        {u"values"_s, QJsonArray{u"Sportler %1"_s.arg(i), QJsonValue()}}});
        else
            athletes.append(i * 0.5);
    }
    athletes.append(u"danach"_s);
    QCOMPARE(written, QJsonDocument(QJsonObject{{u"athletes"_s, athletes}, {u"skipped"_s, 1}}).toJson());
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
