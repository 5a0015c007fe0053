// The printout sheet PrintoutWindow: its fill from the main window, when it fills,
// where its window stands, and what the drawn sheet looks like.
#include "Ink.h"
#include "MainWindowDriver.h"
#include "ui/report/PrintoutWindow.h"

#include <QAbstractScrollArea>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QtTest>

using tolvanix::test::DarkBounds;
using tolvanix::test::DarkPixels;
using tolvanix::ui::PrintoutSheet;
using tolvanix::ui::PrintoutWindow;

namespace {

const QString Title =
    u"Bestimmung des biologischen Reifegrades sowie Prognose der \n\r finalen Körperhöhe bei "
    u"Mädchen und Jungen"_s;

QString Blanks(int count)
{
    return QString(count, u' ');
}

} // namespace

class TestPrintoutSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filledText_data();
    void filledText();
    void fillsAtCreationShowingAndEveryPress();
    void windowDockedToTheRightEdge();
    void fontsAreFound_data();
    void fontsAreFound();
    void rulesAndFootnotes();
    void titleOnTwoCentredLines();
    void explanationBox_data();
    void explanationBox();
    void remarkLinesAreNotWrapped();
    void contactLineAndLogo();
};

void TestPrintoutSheet::filledText_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");

    const QStringList boy;
    QTest::newRow("name") << boy << u"Label1"_s << u"Name: Muster, Max"_s;
    QTest::newRow("test date") << boy << u"Label2"_s << u"Testdatum: 15.03.2016"_s;
    QTest::newRow("sex") << boy << u"Label3"_s << u"Geschlecht: männlich"_s;
    QTest::newRow("birth date") << boy << u"Label4"_s << u"Geburtsdatum: 15.03.2003"_s;
    QTest::newRow("squad") << boy << u"Label5"_s << u"Kader: ohne"_s;
    QTest::newRow("sport") << boy << u"Label6"_s << u"Sportart: Judo"_s;
    QTest::newRow("body mass") << boy << u"Label7"_s << u"Körpermasse: 50,0 kg"_s;
    QTest::newRow("sitting height") << boy << u"Label8"_s << u"Körperhöhe sitzend: 80,0 cm"_s;
    QTest::newRow("standing height") << boy << u"Label9"_s << u"Körperhöhe stehend: 160,0 cm"_s;
    QTest::newRow("bmi keeps its blanks") << boy << u"Label24"_s << u"Body-Mass-Index (BMI):  19,53 kg/m²"_s;
    QTest::newRow("class") << boy << u"Label10"_s << u"Reifegrad: durchschnittlich entwickelt"_s;
    QTest::newRow("explanation alone") << boy << u"Label11"_s << MainWindowDriver::boyExplanation();
    QTest::newRow("percentage") << boy << u"Label12"_s
                                << u"prozentuale Erwachsenenhöhe:"_s + Blanks(18) + u"  86,19 %"_s;
    QTest::newRow("peak growth first line")
        << boy << u"Label13"_s << u"geschätzter Zeitpunkt des"_s + Blanks(2);
    QTest::newRow("peak growth") << boy << u"Label21"_s
                                 << u"maximalen Wachstumsschubes:"_s + Blanks(16) + u"  14,02 Jahre "_s;
    QTest::newRow("adult height") << boy << u"Label14"_s
                                  << u"geschätzte Erwachsenenhöhe:"_s + Blanks(18) + u" 185,63 cm"_s;
    QTest::newRow("growth reserve") << boy << u"Label15"_s
                                    << u"geschätzte Wachstumsreserve:"_s + Blanks(18) + u"  25,63 cm"_s;
    QTest::newRow("test time") << boy << u"Label27"_s << u"Testuhrzeit: 14:30"_s;
    QTest::newRow("title") << boy << u"Label16"_s << Title;
    QTest::newRow("no remark") << boy << u"Label28"_s << u"Anmerkung: keine"_s;
    QTest::newRow("static version") << boy << u"Label23"_s << u"Tolvanix 3.3"_s;
    QTest::newRow("footnote without full stop")
        << boy << u"Label29"_s
        << u"Das tatsächliche Alter kann bei Jungen und bei Mädchen um 0,5 Jahre abweichen"_s;

    QTest::newRow("remark with a line break") << QStringList{u"MemoAnmerkung=erste Zeile\nzweite Zeile"_s}
                                              << u"Label28"_s << u"Anmerkung: erste Zeile\nzweite Zeile"_s;
    QTest::newRow("remark of one blank")
        << QStringList{u"MemoAnmerkung= "_s} << u"Label28"_s << u"Anmerkung: "_s + Blanks(1);
    QTest::newRow("empty names") << QStringList{u"editName="_s, u"editVorname="_s} << u"Label1"_s
                                 << u"Name: , "_s;
    QTest::newRow("body mass as typed")
        << QStringList{u"EditMasse=69,2"_s} << u"Label7"_s << u"Körpermasse: 69,2 kg"_s;
    QTest::newRow("blanks typed around a height")
        << QStringList{u"EditHoSt= 161,0 "_s} << u"Label9"_s << u"Körperhöhe stehend:  161,0  cm"_s;
    QTest::newRow("time with two-digit hour")
        << QStringList{u"DateTimePickerTime=9:05"_s} << u"Label27"_s << u"Testuhrzeit: 09:05"_s;
    QTest::newRow("time after noon") << QStringList{u"DateTimePickerTime=23:59"_s} << u"Label27"_s
                                     << u"Testuhrzeit: 23:59"_s;
    QTest::newRow("date with two-digit day and month")
        << QStringList{u"DateTimePickerDate=07.03.2016"_s} << u"Label2"_s << u"Testdatum: 07.03.2016"_s;
    QTest::newRow("girl") << QStringList{u"CBoxGeschlecht=weiblich"_s} << u"Label3"_s
                          << u"Geschlecht: weiblich"_s;
    QTest::newRow("squad D/C") << QStringList{u"CBoxKader=D/C"_s} << u"Label5"_s << u"Kader: D/C"_s;
    QTest::newRow("ampersand stays") << QStringList{u"editName=Müller & Söhne"_s} << u"Label1"_s
                                     << u"Name: Müller & Söhne, Max"_s;
    QTest::newRow("results cleared: bmi")
        << QStringList{u"LabelBMI2="_s} << u"Label24"_s << u"Body-Mass-Index (BMI): kg/m²"_s;
    QTest::newRow("results cleared: peak growth")
        << QStringList{u"EditWaSchub="_s} << u"Label21"_s
        << u"maximalen Wachstumsschubes:"_s + Blanks(16) + u" Jahre "_s;
    QTest::newRow("results cleared: class")
        << QStringList{u"LabelReife="_s} << u"Label10"_s << u"Reifegrad: "_s;
}

void TestPrintoutSheet::filledText()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, label);
    QFETCH(QString, expected);

    MainWindowDriver main;
    main.enterEvaluatedBoy();
    main.set(settings);
    PrintoutWindow form([&main] { return main.texts(); });
    QCOMPARE(form.sheet().text(label), expected);
}

void TestPrintoutSheet::fillsAtCreationShowingAndEveryPress()
{
    MainWindowDriver main;
    PrintoutWindow form([&main] { return main.texts(); });
    // Created with the main window's start-up defaults.
    QCOMPARE(form.sheet().text(u"Label1"_s), u"Name: , "_s);
    QCOMPARE(form.sheet().text(u"Label4"_s), u"Geburtsdatum: 01.01.2001"_s);
    QCOMPARE(form.sheet().text(u"Label28"_s), u"Anmerkung: keine"_s);
    QCOMPARE(form.sheet().background(u"Label11"_s), QColor(0xEE, 0xEE, 0xEE));
    QVERIFY(!form.isVisible());

    main.enterEvaluatedBoy();
    QCOMPARE(form.sheet().text(u"Label1"_s), u"Name: , "_s); // hidden: nothing read yet
    form.show();
    QCOMPARE(form.sheet().text(u"Label1"_s), u"Name: Muster, Max"_s);

    // Pressed again while the sheet is open: it shows the current entry.
    main.set(u"editName"_s, u"Beispiel"_s);
    form.showAndFill();
    QCOMPARE(form.sheet().text(u"Label1"_s), u"Name: Beispiel, Max"_s);

    form.hide();
    main.set(u"MemoAnmerkung"_s, u"verletzt"_s);
    form.showAndFill();
    QVERIFY(form.isVisible());
    QCOMPARE(form.sheet().text(u"Label28"_s), u"Anmerkung: verletzt"_s);
}

void TestPrintoutSheet::windowDockedToTheRightEdge()
{
    MainWindowDriver main;
    PrintoutWindow form([&main] { return main.texts(); });
    QCOMPARE(form.windowTitle(), u"Ausdruck"_s);
    form.showAndFill();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(form.width(), PrintoutSheet::Width);
    QCOMPARE(form.frameGeometry().right(), available.right());
    QCOMPARE(form.frameGeometry().top(), available.top());
    QCOMPARE(form.frameGeometry().height(), available.height());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form.findChildren<QAbstractScrollArea*>().isEmpty());

    // The window shows the sheet from its top-left corner, cut where the screen ends.
    const QImage shown = form.grab().toImage();
    const QImage sheet = form.sheet().toImage();
    const int rows = std::min(shown.height(), PrintoutSheet::Height);
    QCOMPARE(shown.copy(0, 0, PrintoutSheet::Width, rows).convertToFormat(QImage::Format_RGB32),
             sheet.copy(0, 0, PrintoutSheet::Width, rows));
}

void TestPrintoutSheet::fontsAreFound_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");

    // Arial is served by its metric twin where the real one is missing.
    QTest::newRow("footnote mark in Tahoma") << u"Label31"_s << u"Tahoma"_s << 11 << false << false;
    QTest::newRow("heading") << u"Label17"_s << u"Arial"_s << 16 << true << true;
    QTest::newRow("version") << u"Label23"_s << u"Arial"_s << 19 << true << false;
    QTest::newRow("value line") << u"Label14"_s << u"Arial"_s << 16 << false << false;
    QTest::newRow("explanation") << u"Label11"_s << u"Arial"_s << 16 << true << false;
    QTest::newRow("footnote") << u"Label25"_s << u"Arial"_s << 12 << false << false;
    QTest::newRow("contact line") << u"Label26"_s << u"Arial"_s << 11 << true << false;
}

void TestPrintoutSheet::fontsAreFound()
{
    QFETCH(QString, label);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, underline);

    MainWindowDriver main;
    PrintoutWindow form([&main] { return main.texts(); });
    const QFont font = form.sheet().font(label);
    const QFontInfo info(font);
    if (family == u"Arial"_s)
        QVERIFY2(info.family() == u"Arial"_s || info.family() == u"Liberation Sans"_s,
                 qPrintable(info.family()));
    else
        QCOMPARE(info.family(), family);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(font.underline(), underline);
}

void TestPrintoutSheet::rulesAndFootnotes()
{
    MainWindowDriver main;
    main.enterEvaluatedBoy();
    PrintoutWindow form([&main] { return main.texts(); });
    const QImage image = form.sheet().toImage();

    // One-pixel black rules: the long ones of 600, the short one above the footnotes of 155.
    QCOMPARE(DarkPixels(image, QRect(80, 245, 600, 1)), 600);
    QCOMPARE(DarkPixels(image, QRect(86, 940, 600, 1)), 600);
    QCOMPARE(DarkPixels(image, QRect(86, 900, 155, 1)), 155);
    QCOMPARE(DarkPixels(image, QRect(0, 244, 742, 1)), 0);
    QCOMPARE(DarkPixels(image, QRect(0, 246, 742, 1)), 0);
    QCOMPARE(DarkPixels(image, QRect(242, 900, 500, 1)), 0);

    // The footnotes and their marks stand between the short and the long rule.
    QVERIFY(DarkPixels(image, QRect(80, 903, 10, 14)) > 0);
    QVERIFY(DarkPixels(image, QRect(92, 905, 600, 15)) > 100);
    QVERIFY(DarkPixels(image, QRect(92, 922, 600, 15)) > 100);
}

void TestPrintoutSheet::titleOnTwoCentredLines()
{
    MainWindowDriver main;
    PrintoutWindow form([&main] { return main.texts(); });
    const QImage image = form.sheet().toImage();
    const QRect box(84, 150, 600, 54);

    const QRect title = DarkBounds(image, box);
    QVERIFY(title.isValid());
    // Two lines: ink in the upper and the lower half of the box.
    QVERIFY(DarkPixels(image, QRect(84, 150, 600, 24)) > 200);
    QVERIFY(DarkPixels(image, QRect(84, 176, 600, 24)) > 200);
    // Centred in the box, within a blank's width.
    QVERIFY2(std::abs((title.left() - box.left()) - (box.right() - title.right())) <= 12,
             qPrintable(u"ink from %1 to %2"_s.arg(title.left()).arg(title.right())));
    // The test-date line below keeps its place.
    QCOMPARE(DarkPixels(image, QRect(0, 205, 742, 4)), 0);
}

void TestPrintoutSheet::explanationBox_data()
{
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<bool>("fits");

    QTest::newRow("boy, average") << MainWindowDriver::boyExplanation() << true;
    QString longText;
    for (int i = 0; i < 12; ++i)
        longText += u"Die entwicklungsabhängigen Körperbaumerkmale entsprechen Gleichaltrigen. "_s;
    QTest::newRow("too long for the box") << longText << false;
}

void TestPrintoutSheet::explanationBox()
{
    QFETCH(QString, explanation);
    QFETCH(bool, fits);

    MainWindowDriver main;
    main.enterEvaluatedBoy();
    main.set(u"LabelReifeText"_s, explanation);
    PrintoutWindow form([&main] { return main.texts(); });
    const QImage image = form.sheet().toImage();
    const QRect box(86, 791, 590, 88);

    // Light grey from corner to corner, white right outside.
    const QRgb grey = qRgb(0xEE, 0xEE, 0xEE);
    QCOMPARE(image.pixel(box.topLeft()), grey);
    QCOMPARE(image.pixel(box.bottomRight()), grey);
    QCOMPARE(image.pixel(box.right() + 1, box.top() + 2), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(box.left() + 2, box.bottom() + 1), qRgb(255, 255, 255));

    const QRect ink = DarkBounds(image, box);
    QVERIFY(ink.isValid());
    QVERIFY2(ink.left() - box.left() <= 3, "the text starts at the left edge");
    if (fits) {
        // Vertically centred.
        QVERIFY2(std::abs((ink.top() - box.top()) - (box.bottom() - ink.bottom())) <= 6,
                 qPrintable(u"ink from %1 to %2"_s.arg(ink.top()).arg(ink.bottom())));
    } else {
        // The first line at the top, the rest cut at the lower edge.
        QVERIFY(ink.top() - box.top() <= 6);
        QVERIFY(ink.bottom() >= box.bottom() - 6);
    }
    // Nothing spills over the footnote rule area.
    QCOMPARE(DarkPixels(image, QRect(0, box.bottom() + 1, 742, 900 - box.bottom() - 1)), 0);
}

void TestPrintoutSheet::remarkLinesAreNotWrapped()
{
    MainWindowDriver main;
    PrintoutWindow form([&main] { return main.texts(); });
    const int oneLine = form.sheet().box(u"Label28"_s).height();

    main.set(u"MemoAnmerkung"_s, u"erste Zeile\nzweite Zeile"_s);
    form.fill();
    const int twoLines = form.sheet().box(u"Label28"_s).height();
    QVERIFY2(twoLines >= 2 * oneLine - 1 && twoLines <= 2 * oneLine + 2,
             qPrintable(QString::number(twoLines)));
    QCOMPARE(form.sheet().box(u"Label28"_s).topLeft(), QPoint(83, 385));
    const QImage image = form.sheet().toImage();
    // "zweite Zeile" stands at the label's left edge, on the second line.
    const QRect second = DarkBounds(image, QRect(83, 385 + oneLine, 200, oneLine));
    QVERIFY(second.isValid());
    QVERIFY(second.left() <= 86);

    main.set(u"MemoAnmerkung"_s, QString(30, u'x') + Blanks(1) + QString(80, u'y'));
    form.fill();
    const QRect longLine = form.sheet().box(u"Label28"_s);
    QCOMPARE(longLine.height(), oneLine);
    QVERIFY(longLine.width() > 742);
}

void TestPrintoutSheet::contactLineAndLogo()
{
    MainWindowDriver main;
    main.enterEvaluatedBoy();
    PrintoutWindow form([&main] { return main.texts(); });
    const PrintoutSheet& sheet = form.sheet();
    QVERIFY(sheet.text(u"Label26"_s).startsWith(u"Kontakt: "_s));
    QCOMPARE(sheet.text(u"Label26"_s).count(u"; "_s), 3);

    const QImage image = sheet.toImage();
    QVERIFY(DarkPixels(image, QRect(79, 947, 663, 14)) > 100);
    // The logo: something drawn inside its box, nothing right of the box.
    QVERIFY(DarkPixels(image, QRect(475, 24, 216, 97), 230) > 100);
    QCOMPARE(DarkPixels(image, QRect(691, 0, 51, 140), 250), 0);
}

QTEST_MAIN(TestPrintoutSheet)
#include "tst_printout_sheet.moc"
