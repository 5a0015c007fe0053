// The one-page history report: its texts in a PDF file (pdftotext), one page
// per athlete, the size on the page, the rows left out of a long history,
// and printing it through the printer choice on the CUPS queue "PDF" and as
// Tolvanix's own PDF file.
#include "Ink.h"
#include "PdfText.h"
#include "PrintedPage.h"
#include "data/monitoring/HistoryTexts.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "drawing/HistoryReport.h"
#include "ui/common/Dialogs.h"
#include "ui/history/HistoryWindow.h"
#include "ui/report/PrinterChoiceWindow.h"

#include <QComboBox>
#include <QMarginsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QPushButton>

using tolvanix::ui::Dialogs;
using tolvanix::ui::HistoryReport;
using tolvanix::ui::HistoryWindow;
using tolvanix::ui::PageCheck;
using tolvanix::ui::PrinterChoiceWindow;
using tolvanix::ui::PrintJob;
namespace data = tolvanix::data;

namespace {

const QString kRecords = QStringLiteral(TOLVANIX_FIXTURES_DIR "/history/golden/records.csv");
const QDate kToday(2018, 3, 1);

data::RecordHistory GoldenHistory()
{
    data::RecordTable table;
    if (data::LoadRecordTableFromFile(kRecords, table))
        qFatal("cannot read %s", qPrintable(kRecords));
    return data::BuildRecordHistory(table);
}

HistoryReport ReportOf(const data::RecordHistory& history, int athlete)
{
    return HistoryReport(history.athletes[athlete], history.skippedOf(history.athletes[athlete]), kToday);
}

// An A4 PDF file with 7 mm margins, as the printer choice writes it.
bool WritePdf(const QList<HistoryReport>& reports, const QString& file)
{
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(7.0, 7.0, 7.0, 7.0), QPageLayout::Millimeter));
    return tolvanix::ui::PaintHistoryReports(reports, writer) == tolvanix::ui::ReportPainting::Done;
}

// Dark pixels of the report drawn at 50 dpi from `origin` inches, outside
// the report's own box.
int DarkOutside(const QImage& page, QPointF origin)
{
    constexpr double k = 50.0 / 96.0;
    const QRect report(qRound(origin.x() * 50), qRound(origin.y() * 50), qRound(HistoryReport::Width * k) + 2,
                       qRound(HistoryReport::Height * k) + 2);
    return tolvanix::test::DarkPixels(page, page.rect(), 235) - tolvanix::test::DarkPixels(page, report, 235);
}

} // namespace

class TestHistoryReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void textsOfThePage();
    void onePagePerAthlete();
    void fitsThePrintableArea();
    void longHistoryLeavesOutTheOldest();
    void printsOnTheCupsPdfQueue();
    void savesPdfFile();

private:
    QTemporaryDir m_work;
    data::RecordHistory m_history;
};

void TestHistoryReport::initTestCase()
{
    QVERIFY(m_work.isValid());
    Dialogs::setTestMode(true);
    m_history = GoldenHistory();
}

void TestHistoryReport::init()
{
    Dialogs::clear();
}

void TestHistoryReport::textsOfThePage()
{
    const HistoryReport report = ReportOf(m_history, 2); // Muster, the boy
    QCOMPARE(report.heading(), u"Muster, Max Peter – geb. 15.03.2003, männlich – 5 Messungen"_s);
    QCOMPARE(report.flagLines(),
             (QStringList{u"schnelles Wachstum"_s, u"letzte Messung älter als 6 Monate"_s}));
    QCOMPARE(report.skippedLines(),
             (QStringList{u"Zeile 7: Testdatum „31.02.2016“ ist kein gültiges Datum (TT.MM.JJJJ)"_s,
                          u"Zeile 12: Geburtsdatum „15.3.03“ ist kein gültiges Datum (TT.MM.JJJJ)"_s}));
    QVERIFY(HistoryReport::notes().contains(u"Malina & Kozieł 2014"_s));

    const QString file = m_work.filePath(u"muster.pdf"_s);
    QVERIFY(WritePdf({report}, file));
    const QStringList pages = tolvanix::test::PdfPageTexts(file);
    QCOMPARE(pages.size(), 1);
    const QString& page = pages[0];
    for (const QString& text : {u"Entwicklungsverlauf"_s,
                                u"Stand: 01.03.2018"_s,
                                report.heading(),
                                u"8,78"_s,
                                u"8,49"_s,
                                u"7,10"_s,
                                u"14,09 ± 0,5 Jahre"_s,
                                u"13,81 ± 0,5 Jahre"_s,
                                u"frühpubertär"_s,
                                u"schnell"_s,
                                u"Hinweise zur letzten Messung (15.03.2016):"_s,
                                u"letzte Messung älter als 6 Monate"_s,
                                u"Zeile 12: Geburtsdatum „15.3.03“"_s,
                                u"Körperhöhe, Alter bei PHV"_s,
                                u"Wachstumsgeschwindigkeit"_s,
                                u"181,07 ± 5,4 cm"_s,
                                u"Kader"_s,
                                u"D/C"_s,
                                u"PHV Mirwald"_s,
                                u"mäßig"_s,
                                u"Malina & Kozieł 2014"_s})
        QVERIFY2(page.contains(text), qPrintable(text + u" is missing from:\n"_s + page));
}

void TestHistoryReport::onePagePerAthlete()
{
    QList<HistoryReport> reports;
    for (int i = 0; i < m_history.athletes.size(); ++i)
        reports.append(ReportOf(m_history, i));
    const QString file = m_work.filePath(u"alle.pdf"_s);
    QVERIFY(WritePdf(reports, file));
    const QStringList pages = tolvanix::test::PdfPageTexts(file);
    QCOMPARE(pages.size(), m_history.athletes.size());
    for (int i = 0; i < pages.size(); ++i)
        QVERIFY2(pages[i].contains(data::AthleteHeading(m_history.athletes[i])), qPrintable(pages[i]));
    QVERIFY(pages[5].contains(u"7,20"_s)); // Schmidt: 9,6 cm in 487 days
}

// Drawn within the printable area of an A4 page with 7 mm margins, nothing beyond.
void TestHistoryReport::fitsThePrintableArea()
{
    const QString file = m_work.filePath(u"groesse.pdf"_s);
    QVERIFY(WritePdf({ReportOf(m_history, 6)}, file));
    const QImage page = printed::Rasterise(file, m_work);
    QVERIFY(!page.isNull());
    QVERIFY2(tolvanix::test::DarkPixels(page, page.rect(), 128) > 2000, "the page is blank");
    QCOMPARE(DarkOutside(page, QPointF(7 / 25.4, 7 / 25.4)), 0);
}

void TestHistoryReport::longHistoryLeavesOutTheOldest()
{
    data::RecordTable table;
    QList<QStringList> rows{data::RecordFileHeaderTexts()};
    for (int i = 0; i < HistoryReport::MaximumRows + 4; ++i) {
        QStringList record(data::ColumnCount);
        record[data::RecordColumn::TestDate] = QDate(2012, 1, 10).addDays(100 * i).toString(u"dd.MM.yyyy"_s);
        record[data::RecordColumn::Sex] = u"männlich"_s;
        record[data::RecordColumn::Surname] = u"Lang"_s;
        record[data::RecordColumn::FirstName] = u"Lutz"_s;
        record[data::RecordColumn::BirthDate] = u"01.01.2002"_s;
        record[data::RecordColumn::StandingHeight] = u"%1,0"_s.arg(130 + 2 * i);
        record[data::RecordColumn::SittingHeight] = u"%1,0"_s.arg(70 + i);
        record[data::RecordColumn::BodyMass] = u"%1,0"_s.arg(30 + i);
        rows.append(record);
    }
    rows.append(QStringList(data::ColumnCount));
    table.assign(rows);
    const data::RecordHistory history = data::BuildRecordHistory(table);
    const QString file = m_work.filePath(u"lang.pdf"_s);
    QVERIFY(WritePdf({ReportOf(history, 0)}, file));
    const QStringList pages = tolvanix::test::PdfPageTexts(file);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(u"4 ältere Messungen sind nicht abgedruckt."_s));
    QVERIFY(!pages[0].contains(u"10.01.2012"_s));
    QVERIFY(pages[0].contains(u"13.02.2013"_s)); // the fifth, the oldest printed
    QCOMPARE(DarkOutside(printed::Rasterise(file, m_work), QPointF(7 / 25.4, 7 / 25.4)), 0);
}

void TestHistoryReport::printsOnTheCupsPdfQueue()
{
    if (!printed::SchedulerRunning())
        QSKIP("No CUPS scheduler is reachable (lpstat -r); start cupsd with a cups-pdf queue named PDF.");
    QVERIFY2(!QPrinterInfo::printerInfo(u"PDF"_s).isNull(),
             "the CUPS scheduler runs but has no queue named PDF");

    data::RecordTable table;
    QVERIFY(!data::LoadRecordTableFromFile(kRecords, table));
    HistoryWindow window(table, nullptr, [] { return kToday; });
    window.show();
    window.showAthlete(2);
    PrinterChoiceWindow form;
    form.setPrintJob({u"Tolvanix Verlauf"_s,
                      [&window](QPrinter& printer, const QString& target, const PageCheck& check) {
                          return tolvanix::ui::PrintHistoryReports({window.currentReport()}, printer, target,
                                                                   check);
                      },
                      QString(), nullptr});
    auto* list = form.findChild<QComboBox*>(u"ComboBox1"_s);
    const int position = list->findText(u"PDF"_s);
    QVERIFY2(position >= 0, "the PDF queue is in the list");
    list->setCurrentIndex(position);

    const QString folder = printed::CupsPdfOutputFolder();
    const QStringList before = printed::PdfFiles(folder);
    form.findChild<QPushButton*>(u"Button1"_s)->click();
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    const QStringList files = printed::WaitForNewPdfs(folder, before, 1, 120000);
    QCOMPARE(files.size(), 1);
    QPdfDocument document;
    QCOMPARE(document.load(files[0]), QPdfDocument::Error::None);
    QCOMPARE(document.pageCount(), 1);
    const QImage page = printed::Rasterise(files[0], m_work);
    QVERIFY2(tolvanix::test::DarkPixels(page, page.rect(), 128) > 2000, "the page is blank");
    QFile::remove(files[0]);
}

void TestHistoryReport::savesPdfFile()
{
    data::RecordTable table;
    QVERIFY(!data::LoadRecordTableFromFile(kRecords, table));
    HistoryWindow window(table, nullptr, [] { return kToday; });
    window.show();
    window.showAthlete(5);
    PrinterChoiceWindow form;
    form.setPrintJob({u"Tolvanix Verlauf"_s,
                      [&window](QPrinter& printer, const QString& target, const PageCheck& check) {
                          return tolvanix::ui::PrintHistoryReports({window.currentReport()}, printer, target,
                                                                   check);
                      },
                      QString(), nullptr});
    auto* list = form.findChild<QComboBox*>(u"ComboBox1"_s);
    list->setCurrentIndex(list->findText(PrinterChoiceWindow::pdfFileEntry()));
    Dialogs::setNextFileName(m_work.filePath(u"schmidt"_s));
    form.findChild<QPushButton*>(u"Button1"_s)->click();
    const QString file = m_work.filePath(u"schmidt.pdf"_s);
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes()[0].text, u"PDF gespeichert: "_s + file);

    const QStringList pages = tolvanix::test::PdfPageTexts(file);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(u"schmidt, anna – geb. 01.06.2004, weiblich – 3 Messungen"_s));
    QVERIFY(pages[0].contains(u"7,20"_s));
    QCOMPARE(DarkOutside(printed::Rasterise(file, m_work), QPointF(7 / 25.4, 7 / 25.4)), 0);

    // Without a job the button prints the sheet again.
    form.setPrintJob({});
    Dialogs::clear();
    Dialogs::setNextFileName(m_work.filePath(u"blatt.pdf"_s));
    form.findChild<QPushButton*>(u"Button1"_s)->click();
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes()[0].text, u"Der Ausdruck ist nicht verfügbar."_s);
}

QTEST_MAIN(TestHistoryReport)
#include "tst_historyreport.moc"
