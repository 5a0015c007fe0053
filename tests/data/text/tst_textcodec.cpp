// Reading text files: the Windows-1252 code page, the byte-order marks, the
// line ends, and the UTF-8 check that guards the table's storage.
#include "data/text/TextCodec.h"
#include "data/text/Windows1252.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QTest>
#include <random>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

QStringList Lines(const QByteArray& bytes)
{
    const TextSource source(bytes);
    QStringList lines;
    const int count = ForEachLine(source.bytes(), [&](std::string_view line) {
        lines.append(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    });
    if (count != lines.size())
        lines.append(u"<count %1>"_s.arg(count));
    return lines;
}

} // namespace

class TestTextCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windows1252AgainstQt();
    void windows1252Reverse();
    void byteOrderMark_data();
    void byteOrderMark();
    void lineEnds_data();
    void lineEnds();
    void streamedLines_data();
    void streamedLines();
    void findLineBreakAgainstPlainLoop();
    void utf8CheckAgainstQt();
};

// Qt's decoder is the reference for the 123 defined bytes; the five undefined
// ones stand for the C1 characters of the same number.
void TestTextCodec::windows1252AgainstQt()
{
    QStringDecoder qt("windows-1252");
    if (!qt.isValid())
        QSKIP("Qt has no Windows-1252 decoder here");
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const char16_t mine = cp1252::ToUnicode(static_cast<unsigned char>(b));
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
            QCOMPARE(int(mine), b);
            continue;
        }
        const QString theirs = qt.decode(QByteArrayView(&byte, 1));
        QCOMPARE(theirs.size(), 1);
        QCOMPARE(int(mine), int(theirs.at(0).unicode()));
        // The UTF-8 form agrees with the character.
        if (b >= 0x80) {
            const cp1252::Utf8Sequence& s = cp1252::ToUtf8(static_cast<unsigned char>(b));
            QCOMPARE(QByteArray(s.bytes, s.length), theirs.toUtf8());
        }
    }
}

void TestTextCodec::windows1252Reverse()
{
    for (int b = 0; b < 256; ++b)
        QCOMPARE(cp1252::FromUnicode(cp1252::ToUnicode(static_cast<unsigned char>(b))), b);
    QCOMPARE(cp1252::FromUnicode(U'€'), 0x80);
    QCOMPARE(cp1252::FromUnicode(U'¶'), 0xB6);
    QCOMPARE(cp1252::FromUnicode(0x80), -1); // C1 character of a defined byte
    QCOMPARE(cp1252::FromUnicode(0x9F), -1);
    QCOMPARE(cp1252::FromUnicode(U'Ł'), -1);
    QCOMPARE(cp1252::FromUnicode(U'🏃'), -1);
    QVERIFY(cp1252::FitsUtf8("Größe € ‰ Ÿ"));
    QVERIFY(!cp1252::FitsUtf8("Größe Ł"));
}

void TestTextCodec::byteOrderMark_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QByteArray("M\xE4nner") << int(TextEncoding::Windows1252) << u"Männer"_s;
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBFM\xC3\xA4nner") << int(TextEncoding::Utf8)
                           << u"Männer"_s;
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEM\0\xE4\0n\0", 8) << int(TextEncoding::Utf16LE)
                               << u"Män"_s;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0M\0\xE4\0n", 8) << int(TextEncoding::Utf16BE)
                               << u"Män"_s;
    // FF FE is tested first: a UTF-32 LE mark reads as UTF-16 LE.
    QTest::newRow("UTF-32 LE mark") << QByteArray("\xFF\xFE\0\0a\0", 6) << int(TextEncoding::Utf16LE)
                                    << u"\0a"_s;
    QTest::newRow("second mark is text")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << int(TextEncoding::Utf8) << u"\uFEFFx"_s;
    QTest::newRow("broken UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                "a\xC3(b")
                                  << int(TextEncoding::Utf8) << u"a\uFFFD(b"_s;
    QTest::newRow("odd UTF-16") << QByteArray("\xFF\xFEx\0y", 5) << int(TextEncoding::Utf16LE)
                                << u"x\uFFFD"_s;
    QTest::newRow("mark alone") << QByteArray("\xEF\xBB\xBF") << int(TextEncoding::Utf8) << QString();
    QTest::newRow("part of a mark") << QByteArray("\xEF\xBB") << int(TextEncoding::Windows1252) << u"ï»"_s;
}

void TestTextCodec::byteOrderMark()
{
    QFETCH(QByteArray, file);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    const TextSource source(file);
    QCOMPARE(int(source.encoding()), encoding);
    QCOMPARE(source.isUtf8(), encoding != int(TextEncoding::Windows1252));
    QString decoded;
    if (source.isUtf8()) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        decoded =
            utf8.decode(QByteArrayView(source.bytes().data(), static_cast<qsizetype>(source.bytes().size())));
    } else {
        for (const char c : source.bytes())
            decoded += QChar(cp1252::ToUnicode(static_cast<unsigned char>(c)));
    }
    QCOMPARE(decoded, text);
}

void TestTextCodec::lineEnds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{QString()};
    QTest::newRow("two breaks") << QByteArray("\n\n") << QStringList{QString(), QString()};
    QTest::newRow("final CR after CR LF") << QByteArray("a\r\n\r") << QStringList{u"a"_s, QString()};
    QTest::newRow("long lines") << QByteArray(QByteArray(37, 'x') + "\n" + QByteArray(8, 'y') + "\r\n" + "z")
                                << QStringList{QString(37, u'x'), QString(8, u'y'), u"z"_s};
    QTest::newRow("UTF-16 lines") << QByteArray("\xFF\xFE"
                                                "a\0\r\0\n\0b\0\r\0",
                                                12)
                                  << QStringList{u"a"_s, u"b"_s};
}

void TestTextCodec::lineEnds()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QCOMPARE(Lines(file), lines);
}

void TestTextCodec::streamedLines_data()
{
    lineEnds_data();
    QTest::newRow("UTF-8 mark, broken sequence") << QByteArray("\xEF\xBB\xBF"
                                                               "a\xC3\r\n\xC3\xA4\xC3\r\nb")
                                                 << QStringList{u"a\uFFFD"_s, u"ä\uFFFD"_s, u"b"_s};
    QTest::newRow("UTF-8 mark, CR LF at block ends")
        << QByteArray("\xEF\xBB\xBF\r\n\r\n\r\n\r")
        << QStringList{QString(), QString(), QString(), QString()};
    QTest::newRow("Windows-1252") << QByteArray("M\xE4nner\r\n\x80") << QStringList{u"Männer"_s, u"€"_s};
    // Converted piece by piece: a pair of surrogates and a CR LF are never
    // torn apart, a lone surrogate ('?' in UTF-8) and an odd last byte read
    // as in the whole.
    QTest::newRow("UTF-16 LE, surrogate pairs")
        << QByteArray("\xFF\xFE"
                      "a\0\x3D\xD8\x00\xDE\r\0\n\0\x3D\xD8\x01\xDE\x3D\xD8\r\0b\0\xFF\xFE\x00\xDC",
                      26)
        << QStringList{u"a\U0001F600"_s, u"\U0001F601?"_s, u"b\uFEFF?"_s};
    QTest::newRow("UTF-16 BE, odd end") << QByteArray("\xFE\xFF\0a\0\n\xD8\x3D\xDE\x00\0b\0", 13)
                                        << QStringList{u"a"_s, u"\U0001F600b\uFFFD"_s};
}

// Reading a device block by block gives the lines of the whole file, whatever
// the block size, a CR LF split between two blocks included.
void TestTextCodec::streamedLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    const TextSource whole(file);
    for (const qint64 blockSize : {1, 2, 3, 4, 5, 7, 8, 64}) {
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QStringList streamed;
        const LineStream stream = ReadLines(
            buffer,
            [&](std::string_view line, bool utf8) {
                QString text;
                if (utf8) {
                    text = CellText(line);
                } else {
                    for (const char c : line)
                        text += QChar(cp1252::ToUnicode(static_cast<unsigned char>(c)));
                }
                streamed.append(text);
            },
            blockSize);
        QVERIFY(!stream.readError);
        QCOMPARE(stream.encoding, whole.encoding());
        QCOMPARE(stream.lineCount, static_cast<int>(lines.size()));
        QCOMPARE(streamed, lines);
    }
}

void TestTextCodec::findLineBreakAgainstPlainLoop()
{
    std::mt19937 random(7);
    const char alphabet[] = {'\r', '\n', 'a', '\x0b', '\x0c', '\x8d', '\x8a', '\x0e'};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 40, 'x');
        for (char& c : text)
            c = random() % 4 == 0 ? alphabet[random() % 8] : static_cast<char>(random() % 256);
        const char* begin = text.data();
        const char* end = begin + text.size();
        for (const char* p = begin; p <= end; ++p) {
            const char* plain = p;
            while (plain < end && *plain != '\r' && *plain != '\n')
                ++plain;
            QCOMPARE(FindLineBreak(p, end), plain);
        }
    }
}

void TestTextCodec::utf8CheckAgainstQt()
{
    std::mt19937 random(11);
    const QList<QByteArray> known = {"",
                                     "abc",
                                     "\xC3\xA4",
                                     "\xE2\x82\xAC",
                                     "\xF0\x9F\x8F\x83",
                                     "\xC0\x80",
                                     "\xED\xA0\x80",
                                     "\xF4\x90\x80\x80",
                                     "\xE0\x80\xAF",
                                     "\xC3",
                                     "\xFF",
                                     "12345678\xC3\xA4",
                                     "1234567\xC3"};
    // Reference: well-formed UTF-8 is exactly what survives Qt's decoding and
    // encoding unchanged (Qt replaces every broken sequence).
    auto check = [](const QByteArray& bytes) {
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const bool reference = QString(decoder.decode(bytes)).toUtf8() == bytes;
        const bool valid = IsValidUtf8({bytes.constData(), static_cast<std::size_t>(bytes.size())});
        if (valid != reference)
            qWarning() << bytes.toHex(' ');
        return valid == reference;
    };
    for (const QByteArray& bytes : known)
        QVERIFY(check(bytes));
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes(random() % 12, 'a');
        for (char& c : bytes) {
            const unsigned r = random() % 6;
            c = static_cast<char>(r == 0   ? 0x80 + random() % 64
                                  : r == 1 ? 0xC0 + random() % 64
                                           : random() % 256);
        }
        QVERIFY(check(bytes));
    }
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
