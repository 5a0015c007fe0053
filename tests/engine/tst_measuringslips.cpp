// The measuring-slip rules at their limits: a limit itself is no slip, the
// smallest step past it is; differences of typed one-decimal values count as
// the decimals say (152,1 - 151,1 is 1,0, not a hair more).
#include "engine/MeasuringSlips.h"

#include <QTest>

using namespace tolvanix::engine;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(GrowthMeasurements)

namespace {

// "StandingHeightDecrease SittingHeightRatio"
QString Kinds(const std::vector<MeasuringSlip>& slips)
{
    static const char* const names[] = {"StandingHeightDecrease", "SittingHeightDecrease",
                                        "HeightVelocity",         "ShortTermHeightChange",
                                        "BodyMassChange",         "SittingHeightRatio"};
    QStringList kinds;
    for (const MeasuringSlip& slip : slips)
        kinds.append(QString::fromLatin1(names[static_cast<int>(slip.Kind)]));
    return kinds.join(u' ');
}

} // namespace

class TestMeasuringSlips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slips_data();
    void slips();
    void amounts();
    void withoutEarlierOnlyTheRatio();
    void heightDecreased_data();
    void heightDecreased();
};

void TestMeasuringSlips::slips_data()
{
    QTest::addColumn<GrowthMeasurements>("earlier");
    QTest::addColumn<int>("days");
    QTest::addColumn<GrowthMeasurements>("now");
    QTest::addColumn<QString>("kinds");

    const GrowthMeasurements base{153.0, 78.0, 40.0};
    const auto with = [](double standing, double sitting, double mass) {
        return GrowthMeasurements{standing, sitting, mass};
    };
    QTest::newRow("normal growth") << base << 91 << with(155.0, 79.0, 41.5) << u""_s;
    QTest::newRow("standing 1,0 lower") << base << 91 << with(152.0, 78.0, 40.0) << u""_s;
    QTest::newRow("standing 1,1 lower")
        << base << 91 << with(151.9, 78.0, 40.0) << u"StandingHeightDecrease"_s;
    QTest::newRow("issue's example, 1,8 lower")
        << with(153.0, 78.0, 40.1) << 91 << with(151.2, 78.0, 40.1) << u"StandingHeightDecrease"_s;
    QTest::newRow("152,1 to 151,1 is 1,0")
        << with(152.1, 78.0, 40.0) << 91 << with(151.1, 78.0, 40.0) << u""_s;
    QTest::newRow("sitting 1,1 lower") << base << 91 << with(153.0, 76.9, 40.0) << u"SittingHeightDecrease"_s;
    // 15 cm per year over a whole year (365,25 days) is the limit itself.
    QTest::newRow("velocity 15 cm/year") << base << 365 << with(167.9, 80.0, 45.0) << u""_s;
    QTest::newRow("velocity above 15 cm/year")
        << base << 365 << with(168.1, 80.0, 45.0) << u"HeightVelocity"_s;
    QTest::newRow("velocity at 90 days") << base << 90 << with(157.0, 80.0, 41.0) << u"HeightVelocity"_s;
    QTest::newRow("89 days, 5,0 more") << base << 89 << with(158.0, 80.0, 41.0) << u""_s;
    QTest::newRow("89 days, 5,1 more") << base << 89 << with(158.1, 80.0, 41.0) << u"ShortTermHeightChange"_s;
    QTest::newRow("same day, 5,1 more") << base << 0 << with(158.1, 78.0, 40.0) << u"ShortTermHeightChange"_s;
    // A large drop within 90 days is named once, as the decrease.
    QTest::newRow("30 days, 6,0 less")
        << base << 30 << with(147.0, 78.0, 40.0) << u"StandingHeightDecrease"_s;
    QTest::newRow("mass 20 % more") << base << 91 << with(154.0, 78.5, 48.0) << u""_s;
    QTest::newRow("mass 20,25 % more") << base << 91 << with(154.0, 78.5, 48.1) << u"BodyMassChange"_s;
    QTest::newRow("mass 20 % less") << base << 91 << with(154.0, 78.5, 32.0) << u""_s;
    QTest::newRow("mass 20,25 % less") << base << 91 << with(154.0, 78.5, 31.9) << u"BodyMassChange"_s;
    QTest::newRow("ratio 0,45") << with(160.0, 72.0, 50.0) << 91 << with(160.0, 72.0, 50.0) << u""_s;
    QTest::newRow("ratio below 0,45")
        << with(160.0, 71.9, 50.0) << 91 << with(160.0, 71.9, 50.0) << u"SittingHeightRatio"_s;
    QTest::newRow("ratio 0,60") << with(150.0, 90.0, 45.0) << 91 << with(150.0, 90.0, 45.0) << u""_s;
    QTest::newRow("ratio above 0,60")
        << with(150.0, 90.1, 45.0) << 91 << with(150.0, 90.1, 45.0) << u"SittingHeightRatio"_s;
    QTest::newRow("a digit too many")
        << base << 91 << with(1530.0, 78.0, 4.0) << u"HeightVelocity BodyMassChange SittingHeightRatio"_s;
}

void TestMeasuringSlips::slips()
{
    QFETCH(GrowthMeasurements, earlier);
    QFETCH(int, days);
    QFETCH(GrowthMeasurements, now);
    QFETCH(QString, kinds);
    QCOMPARE(Kinds(FindMeasuringSlips(now, EarlierMeasurement{earlier, days})), kinds);
}

// What the texts name: both values, the days, the velocity, the share.
void TestMeasuringSlips::amounts()
{
    const GrowthMeasurements earlier{153.0, 80.0, 40.0};
    const auto decrease = FindMeasuringSlips({151.2, 80.0, 40.0}, EarlierMeasurement{earlier, 91});
    QCOMPARE(decrease.size(), 1u);
    QCOMPARE(decrease[0].Earlier, 153.0);
    QCOMPARE(decrease[0].Now, 151.2);
    QCOMPARE(decrease[0].Days, 91);

    const auto fast = FindMeasuringSlips({173.0, 85.0, 44.0}, EarlierMeasurement{earlier, 365});
    QCOMPARE(Kinds(fast), u"HeightVelocity"_s);
    QCOMPARE(fast[0].Amount, 20.0 / (365 / 365.25));

    const auto heavier = FindMeasuringSlips({154.0, 80.0, 50.0}, EarlierMeasurement{earlier, 91});
    QCOMPARE(Kinds(heavier), u"BodyMassChange"_s);
    QCOMPARE(heavier[0].Amount, 0.25);

    const auto ratio = FindMeasuringSlips({150.0, 93.0, 40.0}, std::nullopt);
    QCOMPARE(ratio[0].Earlier, 93.0); // the sitting height
    QCOMPARE(ratio[0].Now, 150.0);    // the standing height
    QCOMPARE(ratio[0].Amount, 0.62);
}

void TestMeasuringSlips::withoutEarlierOnlyTheRatio()
{
    QCOMPARE(Kinds(FindMeasuringSlips({100.0, 78.0, 150.0}, std::nullopt)), u"SittingHeightRatio"_s);
    QCOMPARE(Kinds(FindMeasuringSlips({153.0, 78.0, 150.0}, std::nullopt)), u""_s);
}

void TestMeasuringSlips::heightDecreased_data()
{
    QTest::addColumn<GrowthMeasurements>("earlier");
    QTest::addColumn<GrowthMeasurements>("later");
    QTest::addColumn<bool>("decreased");
    QTest::newRow("grown") << GrowthMeasurements{150.0, 78.0, 40.0} << GrowthMeasurements{151.0, 78.5, 41.0}
                           << false;
    QTest::newRow("standing 1,0 less")
        << GrowthMeasurements{150.0, 78.0, 40.0} << GrowthMeasurements{149.0, 78.0, 40.0} << false;
    QTest::newRow("standing 1,1 less")
        << GrowthMeasurements{150.0, 78.0, 40.0} << GrowthMeasurements{148.9, 78.0, 40.0} << true;
    QTest::newRow("sitting 1,1 less")
        << GrowthMeasurements{150.0, 78.0, 40.0} << GrowthMeasurements{150.0, 76.9, 40.0} << true;
    QTest::newRow("lighter is no height")
        << GrowthMeasurements{150.0, 78.0, 40.0} << GrowthMeasurements{150.0, 78.0, 30.0} << false;
}

void TestMeasuringSlips::heightDecreased()
{
    QFETCH(GrowthMeasurements, earlier);
    QFETCH(GrowthMeasurements, later);
    QFETCH(bool, decreased);
    QCOMPARE(HeightDecreased(earlier, later), decreased);
}

QTEST_APPLESS_MAIN(TestMeasuringSlips)
#include "tst_measuringslips.moc"
