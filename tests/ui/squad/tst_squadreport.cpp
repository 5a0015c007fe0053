// The printed squad overview: its texts in a PDF file (pdftotext), landscape
// A4 within the printable area, a long table over several pages in the
// window's order, and printing through the printer choice on the CUPS queue
// "PDF" and as Tolvanix's own PDF file.
#include "Ink.h"
#include "PdfText.h"
#include "PrintedPage.h"
#include "data/monitoring/SquadOverview.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "drawing/SquadReport.h"
#include "ui/common/Dialogs.h"
#include "ui/report/PrinterChoiceWindow.h"
#include "ui/squad/SquadWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMarginsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableView>

using tolvanix::ui::Dialogs;
using tolvanix::ui::PageCheck;
using tolvanix::ui::PrinterChoiceWindow;
using tolvanix::ui::SquadReport;
using tolvanix::ui::SquadWindow;
namespace data = tolvanix::data;

namespace {

const QString kRecords = QStringLiteral(TOLVANIX_FIXTURES_DIR "/squad/golden/records.csv");
const QDate kDay(2018, 3, 1);

data::SquadOverview GoldenOverview()
{
    data::RecordTable table;
    if (data::LoadRecordTableFromFile(kRecords, table))
        qFatal("cannot read %s", qPrintable(kRecords));
    return data::BuildSquadOverview(data::BuildRecordHistory(table), kDay);
}

// An A4 PDF file with 7 mm margins, portrait as the printer choice sets it up:
// the report turns it.
bool WritePdf(const SquadReport& report, const QString& file)
{
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(7.0, 7.0, 7.0, 7.0), QPageLayout::Millimeter));
    return tolvanix::ui::PaintSquadReport(report, writer) == tolvanix::ui::ReportPainting::Done;
}

// A table of `count` athletes of squad "A", one assessment each, numbered by surname.
void FillManyAthletes(data::RecordTable& table, int count)
{
    QList<QStringList> rows{data::RecordFileHeaderTexts()};
    for (int i = 0; i < count; ++i) {
        QStringList record(data::ColumnCount);
        record[data::RecordColumn::TestDate] = u"01.02.2018"_s;
        record[data::RecordColumn::Sex] = u"männlich"_s;
        record[data::RecordColumn::Surname] = u"Sportler%1"_s.arg(i, 3, 10, QLatin1Char('0'));
        record[data::RecordColumn::FirstName] = u"Vorname"_s;
        record[data::RecordColumn::BirthDate] = QDate(2003, 1, 1).addDays(7 * i).toString(u"dd.MM.yyyy"_s);
        record[data::RecordColumn::Squad] = u"A"_s;
        record[data::RecordColumn::StandingHeight] = u"155,0"_s;
        record[data::RecordColumn::SittingHeight] = u"80,0"_s;
        record[data::RecordColumn::BodyMass] = u"45,0"_s;
        rows.append(record);
    }
    rows.append(QStringList(data::ColumnCount));
    table.assign(rows);
}

// Dark pixels of a landscape page at 50 dpi outside the report's box, which
// begins at `origin` inches.
int DarkOutside(const QImage& page, QPointF origin)
{
    constexpr double k = 50.0 / 96.0;
    const QSize size = SquadReport::LandscapeSize;
    const QRect report(qRound(origin.x() * 50), qRound(origin.y() * 50), qRound(size.width() * k) + 2,
                       qRound(size.height() * k) + 2);
    return tolvanix::test::DarkPixels(page, page.rect(), 235) - tolvanix::test::DarkPixels(page, report, 235);
}

} // namespace

class TestSquadReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void textsOfThePage();
    void landscapeWithinThePrintableArea();
    void manyPagesInTheWindowsOrder();
    void printsOnTheCupsPdfQueue();
    void savesPdfFile();

private:
    QTemporaryDir m_work;
};

void TestSquadReport::initTestCase()
{
    QVERIFY(m_work.isValid());
    Dialogs::setTestMode(true);
}

void TestSquadReport::init()
{
    Dialogs::clear();
}

void TestSquadReport::textsOfThePage()
{
    const data::SquadOverview overview = GoldenOverview();
    const SquadReport all(overview);
    QCOMPARE(all.title(), u"Alle Kader – 7 Sportler"_s);
    QCOMPARE(all.dayText(), u"Stand: 01.03.2018"_s);
    QCOMPARE(all.orientation(), QPageLayout::Landscape);
    QCOMPARE(all.pageCount(), 1);
    QVERIFY(all.columns().contains(data::SquadColumn::Squad));
    const SquadReport one(data::SelectSquad(overview, u"A"_s));
    QCOMPARE(one.title(), u"Kader A – 3 Sportler"_s);
    QVERIFY(!one.columns().contains(data::SquadColumn::Squad));

    const QString file = m_work.filePath(u"alle.pdf"_s);
    QVERIFY(WritePdf(all, file));
    const QStringList pages = tolvanix::test::PdfPageTexts(file);
    QCOMPARE(pages.size(), 1);
    const QString& page = pages[0];
    for (const QString& text :
         {u"Kaderübersicht und Bio-Banding"_s, u"Stand: 01.03.2018"_s, all.title(), u"präpubertär"_s,
          u"zusammen"_s, u"Prozent der geschätzten Erwachsenenhöhe nach Alter"_s, u"85 %"_s, u"95 %"_s,
          u"20.02.2018"_s, u"29.08.2017 *"_s, u"98,55"_s, u"spät entwickelt"_s, u"14,81 ± 0,5 Jahre"_s,
          u"* letzte Messung älter als 6 Monate"_s, u"Cumming et al. 2017"_s, u"Malina et al. 2019"_s,
          u"Seite 1 von 1"_s, u"Nr."_s, u"183,63 ± 5,4 cm"_s})
        QVERIFY2(page.contains(text), qPrintable(text + u" is missing from:\n"_s + page));
    QVERIFY(all.numbered());
}

// Landscape A4, the report within its printable area and nothing beyond.
void TestSquadReport::landscapeWithinThePrintableArea()
{
    const QString file = m_work.filePath(u"quer.pdf"_s);
    QVERIFY(WritePdf(SquadReport(GoldenOverview()), file));
    QPdfDocument document;
    QCOMPARE(document.load(file), QPdfDocument::Error::None);
    const QSizeF size = document.pagePointSize(0);
    QVERIFY(qAbs(size.width() - 842) < 2 && qAbs(size.height() - 595) < 2);
    const QImage page = printed::Rasterise(file, m_work);
    QVERIFY(!page.isNull());
    QCOMPARE(page.width() > page.height(), true);
    QVERIFY2(tolvanix::test::DarkPixels(page, page.rect(), 128) > 2000, "the page is blank");
    QCOMPARE(DarkOutside(page, QPointF(7 / 25.4, 7 / 25.4)), 0);
}

// The window's sort order goes onto the pages; the table goes on over
// further pages, every athlete once.
void TestSquadReport::manyPagesInTheWindowsOrder()
{
    data::RecordTable table;
    FillManyAthletes(table, 80);
    SquadWindow window(table, nullptr, [] { return kDay; });
    window.show();
    // Youngest first: the reverse of the surnames' order.
    window.SGKader()->horizontalHeader()->setSortIndicator(int(data::SquadColumn::Age), Qt::AscendingOrder);
    const SquadReport report = window.currentReport();
    QVERIFY(report.pageCount() >= 2);
    const QString file = m_work.filePath(u"viele.pdf"_s);
    QVERIFY(WritePdf(report, file));
    const QStringList pages = tolvanix::test::PdfPageTexts(file);
    QCOMPARE(pages.size(), report.pageCount());
    const QString all = pages.join(QString());
    qsizetype previous = -1;
    for (int i = 79; i >= 0; --i) {
        const QString name = u"Sportler%1 "_s.arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(all.count(name), 1);
        const qsizetype at = all.indexOf(name);
        QVERIFY2(at > previous, qPrintable(name));
        previous = at;
    }
    for (qsizetype i = 0; i < pages.size(); ++i)
        QVERIFY(pages[i].contains(u"Seite %1 von %2"_s.arg(i + 1).arg(pages.size())));
    QVERIFY(pages[1].contains(u"Kaderübersicht (Fortsetzung)"_s));
    QVERIFY(!pages[1].contains(u"zusammen"_s)); // counts and chart on the first page only
}

void TestSquadReport::printsOnTheCupsPdfQueue()
{
    if (!printed::SchedulerRunning())
        QSKIP("No CUPS scheduler is reachable (lpstat -r); start cupsd with a cups-pdf queue named PDF.");
    QVERIFY2(!QPrinterInfo::printerInfo(u"PDF"_s).isNull(),
             "the CUPS scheduler runs but has no queue named PDF");

    data::RecordTable table;
    QVERIFY(!data::LoadRecordTableFromFile(kRecords, table));
    SquadWindow window(table, nullptr, [] { return kDay; });
    window.show();
    PrinterChoiceWindow form;
    form.setPrintJob({u"Tolvanix Kaderübersicht"_s,
                      [&window](QPrinter& printer, const QString& target, const PageCheck& check) {
                          return tolvanix::ui::PrintSquadReport(window.currentReport(), printer, target,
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
    // cups-pdf turns the landscape job onto portrait paper and keeps no text to read.
    const QImage page = printed::Rasterise(files[0], m_work);
    QVERIFY2(tolvanix::test::DarkPixels(page, page.rect(), 128) > 2000, "the page is blank");
    QFile::remove(files[0]);
}

void TestSquadReport::savesPdfFile()
{
    data::RecordTable table;
    QVERIFY(!data::LoadRecordTableFromFile(kRecords, table));
    SquadWindow window(table, nullptr, [] { return kDay; });
    window.show();
    QVERIFY(window.showSquad(u"B"_s));
    window.SGKader()->horizontalHeader()->setSortIndicator(int(data::SquadColumn::PercentOfAdultHeight),
                                                           Qt::DescendingOrder);
    PrinterChoiceWindow form;
    form.setPrintJob({u"Tolvanix Kaderübersicht"_s,
                      [&window](QPrinter& printer, const QString& target, const PageCheck& check) {
                          return tolvanix::ui::PrintSquadReport(window.currentReport(), printer, target,
                                                                check);
                      },
                      QString(), nullptr});
    auto* list = form.findChild<QComboBox*>(u"ComboBox1"_s);
    list->setCurrentIndex(list->findText(PrinterChoiceWindow::pdfFileEntry()));
    Dialogs::setNextFileName(m_work.filePath(u"kader-b"_s));
    form.findChild<QPushButton*>(u"Button1"_s)->click();
    const QString file = m_work.filePath(u"kader-b.pdf"_s);
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes()[0].text, u"PDF gespeichert: "_s + file);

    const QStringList pages = tolvanix::test::PdfPageTexts(file);
    QCOMPARE(pages.size(), 1);
    const QString& page = pages[0];
    QVERIFY(page.contains(u"Kader B – 3 Sportler"_s));
    QVERIFY(page.indexOf(u"Neumann"_s) < page.indexOf(u"Koch"_s)); // 98,55 % before 94,86 %
    QVERIFY(page.indexOf(u"Koch"_s) < page.indexOf(u"Schulz"_s));
    QVERIFY(!page.contains(u"Becker"_s));
    QCOMPARE(DarkOutside(printed::Rasterise(file, m_work), QPointF(7 / 25.4, 7 / 25.4)), 0);
}

QTEST_MAIN(TestSquadReport)
#include "tst_squadreport.moc"
