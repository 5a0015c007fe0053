// The printed measuring sheet: lines split over pages with heading and column
// titles on each, and what a PDF of it says (read back with pdftotext).
#include "PdfText.h"
#include "drawing/MeasuringSheet.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::ui;

namespace {

QList<MeasuringSheetLine> Lines(int count)
{
    QList<MeasuringSheetLine> lines;
    for (int i = 0; i < count; ++i) {
        MeasuringSheetLine line;
        line.name = u"Sportler %1, Vorname"_s.arg(i + 1, 2, 10, QChar(u'0'));
        line.birthDate = u"12.03.2011"_s;
        lines.append(line);
    }
    return lines;
}

} // namespace

class TestMeasuringSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pages_data();
    void pages();
    void pdfText();
};

void TestMeasuringSheet::pages_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    const int perPage = MeasuringSheet(QString(), {}).linesPerPage();
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("a full page") << perPage << 1;
    QTest::newRow("one more") << perPage + 1 << 2;
}

void TestMeasuringSheet::pages()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    QCOMPARE(MeasuringSheet(u"Messtag"_s, Lines(lines)).pageCount(), pages);
}

void TestMeasuringSheet::pdfText()
{
    QList<MeasuringSheetLine> lines = Lines(40);
    lines[0].name = u"Müller, Jonas"_s;
    lines[0].previousDate = u"14.09.2026"_s;
    lines[0].previous[0] = u"151,2"_s;
    lines[0].previous[1] = u"78,0"_s;
    lines[0].previous[2] = u"40,1"_s;
    const MeasuringSheet sheet(u"Messtag U15 – 14.12.2026 09:30"_s, lines);
    QVERIFY(sheet.linesPerPage() >= 25); // room to write on, yet most of a squad per page
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(u"Messbogen.pdf"_s));
    QCOMPARE(PrintMeasuringSheet(sheet, printer), QString());
    const QStringList pages = tolvanix::test::PdfPageTexts(dir.filePath(u"Messbogen.pdf"_s));
    QCOMPARE(pages.size(), 2);
    for (const QString& page : pages) {
        QVERIFY(page.contains(u"Messbogen"_s));
        QVERIFY(page.contains(u"Messtag U15 – 14.12.2026 09:30"_s));
        QVERIFY(page.contains(u"Name, Vorname"_s));
    }
    QVERIFY(pages[0].contains(u"Müller, Jonas"_s));
    QVERIFY(pages[0].contains(u"14.09.2026"_s));
    QVERIFY(pages[0].contains(u"151,2"_s));
    QVERIFY(pages[0].contains(u"Seite 1 von 2"_s));
    QVERIFY(pages[1].contains(u"Sportler 40, Vorname"_s));
    QVERIFY(pages[1].contains(u"Seite 2 von 2"_s));
}

QTEST_MAIN(TestMeasuringSheet)
#include "tst_measuringsheet.moc"
