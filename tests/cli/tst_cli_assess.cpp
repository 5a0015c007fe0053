// tolvanix-cli assess, run as the built executable.
#include "CliRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Run = tolvanix::test::CliRun;

Run RunCli(const QStringList& args)
{
    return tolvanix::test::RunCli(u"assess"_s, args);
}

QStringList Boy(const QString& mass = u"50,0"_s, const QString& sitting = u"80,0"_s,
                const QString& standing = u"160,0"_s)
{
    return {
        u"--sex"_s,  u"männlich"_s, u"--birth"_s,   u"15.03.2003"_s, u"--test"_s,     u"15.03.2016 10:30"_s,
        u"--mass"_s, mass,          u"--sitting"_s, sitting,         u"--standing"_s, standing};
}

} // namespace

class TestCliAssess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boyTexts();
    void girlJson();
    void jsonNumbersReadBack();
    void badInput_data();
    void badInput();
    void usageErrors_data();
    void usageErrors();
    void help();
};

void TestCliAssess::boyTexts()
{
    const Run run = RunCli(Boy());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines.value(0), u"BMI [kg/m²]:                             19,53"_s);
    QCOMPARE(lines.value(1), u"Zeitpunkt max. Wachstumsschub [Jahre]:   14,02"_s);
    QCOMPARE(lines.value(2), u"geschätzte Erwachsenenhöhe [cm]:        185,63"_s);
    QCOMPARE(lines.value(3), u"prozentuale Erwachsenenhöhe [%]:         86,19"_s);
    QCOMPARE(lines.value(4), u"Wachstumsreserve [cm]:                   25,63"_s);
    QCOMPARE(lines.value(5), u"Ergebnis: durchschnittlich entwickelt"_s);
    QCOMPARE(lines.value(6),
             u"Der biologische Reifegrad des Sportlers ist durchschnittlich. Die "
             u"entwicklungsabhängigen Körperbaumerkmale des Sportlers entsprechen Gleichaltrigen."_s);
    QCOMPARE(lines.value(7), u"(effektive Höhe kann ±5,4 cm davon abweichen)"_s);
    QCOMPARE(lines.value(8), u"(effektives Alter kann ±0,5 Jahre davon abweichen)"_s);
}

void TestCliAssess::girlJson()
{
    const Run run =
        RunCli({u"--sex"_s, u"weiblich"_s, u"--birth"_s, u"01.06.2004"_s, u"--test"_s, u"10.05.2016"_s,
                u"--mass"_s, u"42,5"_s, u"--sitting"_s, u"78,5"_s, u"--standing"_s, u"152,5"_s, u"--json"_s});
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json.value(u"ageDays"_s).toInt(), 4361);
    QCOMPARE(json.value(u"maturityClass"_s).toString(), u"durchschnittlich entwickelt"_s);
    QCOMPARE(json.value(u"adultHeight"_s).toDouble(), 168.83);
    QCOMPARE(json.value(u"growthReserve"_s).toDouble(), 16.33);
    const QJsonObject texts = json.value(u"texts"_s).toObject();
    QCOMPARE(texts.value(u"bodyMassIndex"_s).toString(), u"  18,27"_s);
    QCOMPARE(texts.value(u"percentOfAdultHeight"_s).toString(), u"  90,33"_s);
    QCOMPARE(texts.value(u"adultHeight"_s).toString(), u" 168,83"_s);
    QCOMPARE(texts.value(u"heightNote"_s).toString(), u"(effektive Höhe kann ±6,8 cm davon abweichen)"_s);
    QVERIFY(
        texts.value(u"description"_s).toString().startsWith(u"Der biologische Reifegrad des Sportlerin"_s));
    QCOMPARE(json.keys().size(), 11);
}

void TestCliAssess::jsonNumbersReadBack()
{
    const Run run = RunCli(Boy() << u"--json"_s);
    QCOMPARE(run.exitCode, 0);
    // Shortest round-trip texts: the exact doubles of the engine.
    QVERIFY(run.out.contains(u"\"bodyMassIndex\":19.531249999999996"_s));
    QVERIFY(run.out.contains(u"\"ageAtPhv\":14.0176005205479,"_s));
    QVERIFY(run.out.contains(u"\"percentOfAdultHeight\":86.1929644992727,"_s));
    QVERIFY(run.out.contains(u"\"legLength\":80,"_s));
}

void TestCliAssess::badInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");

    const QString mass = u"Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!"_s;
    const QString sitting = u"Falsche Dateneingabe! Bitte Eingabe Körperhöhe sitzend überprüfen!"_s;
    const QString standing = u"Falsche Dateneingabe! Bitte Eingabe Körperhöhe stehend überprüfen!"_s;
    const QString conversion = u"Falsche Dateneingabe! Bitte die Daten bearbeiten!"_s;
    QTest::newRow("mass 20") << Boy(u"20"_s) << mass;
    QTest::newRow("mass 200") << Boy(u"200"_s) << mass;
    QTest::newRow("sitting 40") << Boy(u"50"_s, u"40"_s) << sitting;
    QTest::newRow("sitting 120") << Boy(u"50"_s, u"120"_s) << sitting;
    QTest::newRow("standing 70") << Boy(u"50"_s, u"60"_s, u"70"_s) << standing;
    QTest::newRow("standing 260") << Boy(u"50"_s, u"60"_s, u"260"_s) << standing;
    QTest::newRow("point skips later range checks") << Boy(u"69.2"_s, u"300"_s) << conversion;
    QTest::newRow("bad standing after good ranges") << Boy(u"50"_s, u"80"_s, u"x"_s) << conversion;
    QTest::newRow("empty mass") << Boy(QString()) << u"Keine Dateneingabe! Bitte Körpermasse eingeben!"_s;
    QTest::newRow("empty standing") << Boy(u"50"_s, u"80"_s, QString())
                                    << u"Keine Dateneingabe! Bitte Körperhöhe stehend eingeben!"_s;
}

void TestCliAssess::badInput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run run = RunCli(args);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, message + u'\n');
    QVERIFY(run.out.isEmpty());
}

void TestCliAssess::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no options") << QStringList{};
    QTest::newRow("missing standing") << Boy().mid(0, 10);
    QTest::newRow("unknown option") << (Boy() << u"--color"_s);
    QTest::newRow("option without value") << (Boy().mid(0, 11));
    QTest::newRow("sex in English") << (QStringList{u"--sex"_s, u"male"_s} + Boy().mid(2));
    QTest::newRow("impossible date") << (QStringList{u"--sex"_s, u"männlich"_s, u"--birth"_s,
                                                     u"31.02.2003"_s} +
                                         Boy().mid(4));
}

void TestCliAssess::usageErrors()
{
    QFETCH(QStringList, args);
    const Run run = RunCli(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(u"Aufruf: tolvanix-cli assess"_s));
}

void TestCliAssess::help()
{
    const Run run = RunCli({u"--help"_s});
    QCOMPARE(run.exitCode, 0);
    for (const char16_t* option :
         {u"--sex", u"--birth", u"--test", u"--mass", u"--sitting", u"--standing", u"--json"})
        QVERIFY2(run.out.contains(QStringView(option)), qPrintable(QStringView(option).toString()));
}

QTEST_GUILESS_MAIN(TestCliAssess)
#include "tst_cli_assess.moc"
