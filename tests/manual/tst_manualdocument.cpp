// The built manual Manual_Wachstumsprognose.pdf as a reader and the PDF tools
// see it: outline, contents links, extractable text, whole file names, table
// rows on one page, no hidden doubled text, and the batch example exactly as
// tolvanix-cli writes it.
#include "CliRun.h"
#include "TestFiles.h"
#include "data/text/Windows1252.h"

#include <QHash>
#include <QMap>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
namespace cp1252 = tolvanix::data::cp1252;

namespace {

const QString kPdf = QStringLiteral(TOLVANIX_BIN_DIR "/Manual_Wachstumsprognose.pdf");
const QString kHtml = QStringLiteral(TOLVANIX_MANUAL_HTML);

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdftotext's text, one entry per page.
QStringList PdfToTextPages(const QStringList& options = {})
{
    QStringList pages =
        RunTool(u"pdftotext"_s, options + QStringList{u"-enc"_s, u"UTF-8"_s, kPdf, u"-"_s}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString Decoded(const QString& html)
{
    QString text = html;
    text.replace(u"&nbsp;"_s, u"\u00A0"_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s);
    text.replace(u"&quot;"_s, u"\""_s).replace(u"&amp;"_s, u"&"_s);
    return text;
}

QString WithoutTags(const QString& html)
{
    static const QRegularExpression tag(u"<[^>]*>"_s);
    QString text = html;
    return Decoded(text.replace(tag, QString()));
}

// The text a reader sees, from the joined HTML: the body without tags.
QString HtmlText()
{
    const QString html = QString::fromUtf8(tolvanix::test::ReadBytes(kHtml));
    return WithoutTags(html.mid(html.indexOf(u"<body>"_s)));
}

QString Collapsed(const QString& text)
{
    return text.simplified();
}

QString WithoutSpace(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

struct Bookmark
{
    QString title;
    int level = 0;
    int page = 0; // from 0
};

QList<Bookmark> Outline(QPdfDocument& pdf)
{
    QPdfBookmarkModel model;
    model.setDocument(&pdf);
    QList<Bookmark> out;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            out.append({index.data(int(QPdfBookmarkModel::Role::Title)).toString(),
                        index.data(int(QPdfBookmarkModel::Role::Level)).toInt(),
                        index.data(int(QPdfBookmarkModel::Role::Page)).toInt()});
            walk(index);
        }
    };
    walk(QModelIndex());
    return out;
}

// The numbered headings of the joined HTML, as "4.2 Die Datei …".
QStringList HtmlHeadings()
{
    const QString html = QString::fromUtf8(tolvanix::test::ReadBytes(kHtml));
    static const QRegularExpression heading(u"<h([12])[^>]*>(.*?)</h\\1>"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    QStringList out;
    for (const QRegularExpressionMatch& m : heading.globalMatch(html)) {
        const QString text = Collapsed(WithoutTags(m.captured(2)));
        if (text.front().isDigit())
            out.append(text);
    }
    return out;
}

QString QtPdfText(QPdfDocument& pdf)
{
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text() + u'\n';
    return text.replace(u"\r\n"_s, u"\n"_s);
}

// The lines of the printed file examples: a blank of the file is shown as
// "␣", and a line that ends in ";" was wrapped only for print and goes on in
// the next line.
QStringList FileLines(const QString& text)
{
    QStringList out;
    bool goesOn = false;
    for (QString line : text.split(u'\n')) {
        line.replace(u'\u2423', u' ');
        if (goesOn)
            out.last() += line;
        else
            out.append(line);
        goesOn = line.endsWith(u';');
    }
    return out;
}

// The example that starts with a line beginning with `first`, searched from
// line `from` on, and the lines after it that match `more`.
QStringList Example(const QStringList& lines, const QString& first, const QRegularExpression& more,
                    qsizetype from = 0)
{
    qsizetype i = from;
    while (i < lines.size() && !lines[i].startsWith(first))
        ++i;
    if (i == lines.size())
        return {};
    QStringList out{lines[i++]};
    while (i < lines.size() && more.match(lines[i]).hasMatch())
        out.append(lines[i++]);
    return out;
}

QByteArray Windows1252(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        for (QChar c : line) {
            const int byte = cp1252::FromUnicode(c.unicode());
            bytes += byte < 0 ? '?' : char(byte);
        }
        bytes += "\r\n";
    }
    return bytes;
}

QStringList LinesOf1252(const QByteArray& bytes)
{
    QString text;
    for (char b : bytes)
        text += QChar(cp1252::ToUnicode(static_cast<unsigned char>(b)));
    QStringList lines = text.split(u"\r\n"_s);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestManualDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void outlineFollowsHeadings();
    void contentsLinksToChapters();
    void textExtractable();
    void fileNamesWhole_data();
    void fileNamesWhole();
    void tableRowsOnOnePage();
    void noDoubledText();
    void batchExampleAsWritten();

private:
    QPdfDocument pdf;
};

void TestManualDocument::initTestCase()
{
    QCOMPARE(pdf.load(kPdf), QPdfDocument::Error::None);
    QVERIFY(pdf.pageCount() >= 10);
    QVERIFY2(QFile::exists(kHtml), qPrintable(kHtml));
}

void TestManualDocument::outlineFollowsHeadings()
{
    const QList<Bookmark> outline = Outline(pdf);
    QVERIFY(!outline.isEmpty());
    QCOMPARE(outline.first().title, u"Inhalt"_s);

    QStringList titles;
    for (const Bookmark& b : outline) {
        if (b.title != u"Inhalt"_s)
            titles.append(b.title);
        // Chapters at the top, their sections one level down.
        QCOMPARE(b.level, b.title.section(u' ', 0, 0).contains(u'.') ? 1 : 0);
        // Each entry leads to the page with its heading.
        QVERIFY2(Collapsed(pdf.getAllText(b.page).text()).contains(b.title), qPrintable(b.title));
    }
    QCOMPARE(titles, HtmlHeadings());
    QVERIFY(titles.contains(u"1 Überblick"_s));
    QVERIFY(titles.contains(u"4.2 Die Datei Datenbank_Tolvanix.csv"_s));
}

void TestManualDocument::contentsLinksToChapters()
{
    // pdftohtml -xml writes every link with the page it leads to.
    const QString xml =
        RunTool(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, u"-f"_s, u"2"_s, u"-l"_s, u"3"_s, kPdf});
    QVERIFY(!xml.isEmpty());
    QXmlStreamReader reader(xml);
    QMap<QString, int> linked; // link text → target page (from 1)
    int page = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"page")
            page = reader.attributes().value(u"number"_s).toInt();
        if (reader.name() == u"a" && page >= 2) { // the contents may take two pages
            const int target = reader.attributes().value(u"href"_s).toString().section(u'#', 1).toInt();
            const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            if (!text.isEmpty() && text != u"."_s)
                linked[text] = target;
        }
    }

    const QList<Bookmark> outline = Outline(pdf);
    int checked = 0;
    for (const Bookmark& b : outline) {
        if (b.title == u"Inhalt"_s)
            continue;
        QVERIFY2(linked.contains(b.title), qPrintable(b.title + u" has no link in the contents"_s));
        QCOMPARE(linked.value(b.title), b.page + 1);
        // The page number printed beside it is a link to the same page.
        QCOMPARE(linked.value(QString::number(b.page + 1)), b.page + 1);
        ++checked;
    }
    QVERIFY(checked > 20);
}

void TestManualDocument::textExtractable()
{
    const QStringList pages = PdfToTextPages();
    QCOMPARE(pages.size(), pdf.pageCount());
    const QString text = Collapsed(pages.join(u' '));
    QVERIFY(text.contains(u"Bestimmung des biologischen Reifegrades"_s));
    QVERIFY(text.contains(u"Soll der Datensatz übernommen und gespeichert werden?"_s));
    QVERIFY(text.contains(u"Die Importdatei hat denselben Aufbau wie die Datenbankdatei"_s));
    for (int page = 1; page < pages.size(); ++page)
        QVERIFY2(pages[page].contains(u"Seite %1 von %2"_s.arg(page + 1).arg(pages.size())),
                 qPrintable(pages[page]));
}

void TestManualDocument::fileNamesWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("manual") << u"Manual_Wachstumsprognose.pdf"_s;
    QTest::newRow("database") << u"Datenbank_Tolvanix.csv"_s;
    QTest::newRow("sample") << u"Beispiel_Import.csv"_s;
    QTest::newRow("cli") << u"tolvanix-cli"_s;
}

void TestManualDocument::fileNamesWhole()
{
    // A name broken at a line end ("…prognose.pd" / "f") is found fewer times
    // in the PDF's text than in the source.
    QFETCH(QString, name);
    const qsizetype inSource = HtmlText().count(name);
    QVERIFY(inSource >= 2);
    QCOMPARE(PdfToTextPages().join(u'\n').count(name), inSource);
    QCOMPARE(QtPdfText(pdf).count(name), inSource);
}

void TestManualDocument::tableRowsOnOnePage()
{
    // Cell by cell, in the order they are drawn.
    QStringList pages;
    for (const QString& page : PdfToTextPages({u"-raw"_s}))
        pages.append(WithoutSpace(page));

    const QString html = QString::fromUtf8(tolvanix::test::ReadBytes(kHtml));
    static const QRegularExpression row(u"<tr[^>]*>(.*?)</tr>"_s,
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(u"<t[dh][^>]*>(.*?)</t[dh]>"_s,
                                         QRegularExpression::DotMatchesEverythingOption);
    int rows = 0;
    for (const QRegularExpressionMatch& r : row.globalMatch(html)) {
        QString cells;
        QList<int> common;
        for (int p = 0; p < pages.size(); ++p)
            common.append(p);
        for (const QRegularExpressionMatch& c : cell.globalMatch(r.captured(1))) {
            const QString text = WithoutSpace(WithoutTags(c.captured(1)));
            cells += text + u" | "_s;
            common.removeIf([&](int p) { return !pages[p].contains(text); });
        }
        QVERIFY2(!common.isEmpty(), qPrintable(u"row not on one page: "_s + cells));
        ++rows;
    }
    QVERIFY(rows > 100);
}

void TestManualDocument::noDoubledText()
{
    // Every longer line of the PDF's text stands there no more often than in
    // the source: a line written once more, hidden, would count twice.
    const QString source = Collapsed(HtmlText());
    const QString pdfText = PdfToTextPages().join(u'\n');
    QHash<QString, int> seen;
    for (const QString& line : pdfText.split(u'\n')) {
        const QString collapsed = Collapsed(line);
        if (collapsed.size() >= 40)
            ++seen[collapsed];
    }
    int compared = 0;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        const qsizetype inSource = source.count(it.key());
        if (inSource == 0)
            continue; // joined from neighbouring cells, not a line of the source
        QVERIFY2(it.value() <= inSource, qPrintable(u"%1 times: "_s.arg(it.value()) + it.key()));
        ++compared;
    }
    QVERIFY(compared > 200);
}

void TestManualDocument::batchExampleAsWritten()
{
    const QStringList lines = FileLines(QtPdfText(pdf));
    static const QRegularExpression record(u"^\\d\\d\\.\\d\\d\\.\\d{4};"_s);
    const QString header = u"Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;"_s;
    const QStringList input = Example(lines, header + u"KH stehend"_s, record);
    QCOMPARE(input.size(), 3);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(u"Kader.csv"_s);
    const QString out = dir.filePath(u"Ergebnis.csv"_s);
    QVERIFY(tolvanix::test::WriteBytes(in, Windows1252(input)));
    const tolvanix::test::CliRun run =
        tolvanix::test::RunCli(u"batch"_s, {in, u"--output"_s, out, u"--today"_s, u"01.06.2016"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList written = LinesOf1252(tolvanix::test::ReadBytes(out));
    QCOMPARE(written.size(), 3);

    // The result lines as the manual prints them, after the import example.
    const qsizetype after = lines.indexOf(input.last()) + 1;
    QVERIFY(after > 0);
    const QStringList printed = Example(lines, written[1].section(u';', 0, 7) + u';', record, after);
    QCOMPARE(printed, written.mid(1));

    // The header of the result file is the database header the manual shows.
    QCOMPARE(Example(lines, header + u"\"Körperhöhe stehend"_s, record).value(0), written[0]);
}

QTEST_GUILESS_MAIN(TestManualDocument)
#include "tst_manualdocument.moc"
