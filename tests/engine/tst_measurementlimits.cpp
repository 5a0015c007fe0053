// The measurement checks that the main window, tolvanix-cli and the record
// readers share: limits at their edges, the order of the checks, the sex texts.
#include "engine/Assessment.h"
#include "engine/MeasurementLimits.h"

#include <QTest>
#include <limits>

using namespace tolvanix::engine;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Measurement)
Q_DECLARE_METATYPE(MeasurementCheck::Outcome)

namespace {

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

class TestMeasurementLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void limits_data();
    void limits();
    void check_data();
    void check();
    void passedValues();
    void sexFromText_data();
    void sexFromText();
};

void TestMeasurementLimits::limits_data()
{
    QTest::addColumn<Measurement>("measurement");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("within");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("mass 20") << Measurement::BodyMass << 20.0 << false;
    QTest::newRow("mass just over 20") << Measurement::BodyMass << 20.01 << true;
    QTest::newRow("mass just under 200") << Measurement::BodyMass << 199.99 << true;
    QTest::newRow("mass 200") << Measurement::BodyMass << 200.0 << false;
    QTest::newRow("sitting 40") << Measurement::SittingHeight << 40.0 << false;
    QTest::newRow("sitting 40,1") << Measurement::SittingHeight << 40.1 << true;
    QTest::newRow("sitting 119,9") << Measurement::SittingHeight << 119.9 << true;
    QTest::newRow("sitting 120") << Measurement::SittingHeight << 120.0 << false;
    QTest::newRow("standing 70") << Measurement::StandingHeight << 70.0 << false;
    QTest::newRow("standing 70,1") << Measurement::StandingHeight << 70.1 << true;
    QTest::newRow("standing 259,9") << Measurement::StandingHeight << 259.9 << true;
    QTest::newRow("standing 260") << Measurement::StandingHeight << 260.0 << false;
    QTest::newRow("NaN") << Measurement::StandingHeight << nan << false;
}

void TestMeasurementLimits::limits()
{
    QFETCH(Measurement, measurement);
    QFETCH(double, value);
    QFETCH(bool, within);
    QCOMPARE(IsWithinLimits(measurement, value), within);
    QCOMPARE(LimitOf(measurement).Measurement, measurement);
}

void TestMeasurementLimits::check_data()
{
    QTest::addColumn<QString>("mass");
    QTest::addColumn<QString>("sitting");
    QTest::addColumn<QString>("standing");
    QTest::addColumn<MeasurementCheck::Outcome>("outcome");
    QTest::addColumn<Measurement>("measurement");
    QTest::addColumn<QString>("message");

    using O = MeasurementCheck::Outcome;
    const QString massRange = u"Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!"_s;
    const QString sittingRange = u"Falsche Dateneingabe! Bitte Eingabe Körperhöhe sitzend überprüfen!"_s;
    const QString standingRange = u"Falsche Dateneingabe! Bitte Eingabe Körperhöhe stehend überprüfen!"_s;
    const QString unreadable = u"Falsche Dateneingabe! Bitte die Daten bearbeiten!"_s;

    QTest::newRow("all good") << u"50,0"_s << u"80,0"_s << u"160,0"_s << O::Passed << Measurement::BodyMass
                              << QString();
    QTest::newRow("empty mass") << QString() << u"80"_s << u"160"_s << O::Missing << Measurement::BodyMass
                                << u"Keine Dateneingabe! Bitte Körpermasse eingeben!"_s;
    QTest::newRow("empty sitting") << u"50"_s << QString() << u"160"_s << O::Missing
                                   << Measurement::SittingHeight
                                   << u"Keine Dateneingabe! Bitte Körperhöhe sitzend eingeben!"_s;
    // Every text is checked for emptiness before any range.
    QTest::newRow("empty standing before mass range")
        << u"500"_s << u"80"_s << QString() << O::Missing << Measurement::StandingHeight
        << u"Keine Dateneingabe! Bitte Körperhöhe stehend eingeben!"_s;
    QTest::newRow("mass 200") << u"200"_s << u"80"_s << u"160"_s << O::OutOfRange << Measurement::BodyMass
                              << massRange;
    QTest::newRow("sitting 40") << u"50"_s << u"40"_s << u"160"_s << O::OutOfRange
                                << Measurement::SittingHeight << sittingRange;
    QTest::newRow("standing 260") << u"50"_s << u"80"_s << u"260"_s << O::OutOfRange
                                  << Measurement::StandingHeight << standingRange;
    QTest::newRow("mass range before sitting")
        << u"10"_s << u"10"_s << u"160"_s << O::OutOfRange << Measurement::BodyMass << massRange;
    // A text that is no number ends the range checks: the later ranges are not looked at.
    QTest::newRow("point in mass") << u"69.2"_s << u"300"_s << u"160"_s << O::Unreadable
                                   << Measurement::BodyMass << unreadable;
    QTest::newRow("letters in standing")
        << u"50"_s << u"80"_s << u"x"_s << O::Unreadable << Measurement::StandingHeight << unreadable;
    QTest::newRow("blank only") << u" "_s << u"80"_s << u"160"_s << O::Unreadable << Measurement::BodyMass
                                << unreadable;
}

void TestMeasurementLimits::check()
{
    QFETCH(QString, mass);
    QFETCH(QString, sitting);
    QFETCH(QString, standing);
    QFETCH(MeasurementCheck::Outcome, outcome);
    QFETCH(Measurement, measurement);
    QFETCH(QString, message);
    const MeasurementCheck result = CheckMeasurements({View(mass), View(sitting), View(standing)});
    QCOMPARE(result.Result, outcome);
    QCOMPARE(result.passed(), outcome == MeasurementCheck::Outcome::Passed);
    if (!result.passed())
        QCOMPARE(result.Measurement, measurement);
    QCOMPARE(Text(result.Message), message);
}

void TestMeasurementLimits::passedValues()
{
    const MeasurementCheck result = CheckMeasurements({u"69,2", u" 89,5 ", u"1,61E2"});
    QVERIFY(result.passed());
    QCOMPARE(result.BodyMass, 69.2);
    QCOMPARE(result.SittingHeight, 89.5);
    QCOMPARE(result.StandingHeight, 161.0);
}

void TestMeasurementLimits::sexFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sex"); // -1: none
    QTest::newRow("männlich") << u"männlich"_s << int(Sex::Male);
    QTest::newRow("weiblich") << u"weiblich"_s << int(Sex::Female);
    QTest::newRow("capital") << u"Männlich"_s << -1;
    QTest::newRow("blank after") << u"weiblich "_s << -1;
    QTest::newRow("letter only") << u"m"_s << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestMeasurementLimits::sexFromText()
{
    QFETCH(QString, text);
    QFETCH(int, sex);
    const QByteArray utf8 = text.toUtf8();
    const std::optional<Sex> read = SexFromText(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    QCOMPARE(read ? int(*read) : -1, sex);
    if (read)
        QCOMPARE(Text(SexText(*read)), text);
}

QTEST_APPLESS_MAIN(TestMeasurementLimits)
#include "tst_measurementlimits.moc"
