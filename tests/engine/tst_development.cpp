// The development rules: the Moore and Fransen equations against values
// worked out by hand (exact decimal arithmetic), the limits of every
// classification, the equations' valid range, velocities and the stale limit.
#include "engine/Development.h"

#include <QTest>
#include <cmath>

using namespace tolvanix::engine;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Sex)
Q_DECLARE_METATYPE(BioBand)
Q_DECLARE_METATYPE(PhvPhase)
Q_DECLARE_METATYPE(GrowthRate)

namespace {

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class TestDevelopment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moore_data();
    void moore();
    void fransen_data();
    void fransen();
    void fransenNotForGirls();
    void fransenValidRange_data();
    void fransenValidRange();
    void methodsDisagree_data();
    void methodsDisagree();
    void validRange_data();
    void validRange();
    void bioBand_data();
    void bioBand();
    void phvPhase_data();
    void phvPhase();
    void growthRate_data();
    void growthRate();
    void velocities();
    void velocityExactlyAtFastLimit();
    void stale();
};

void TestDevelopment::moore_data()
{
    QTest::addColumn<Sex>("sex");
    QTest::addColumn<double>("ageYears");
    QTest::addColumn<double>("standing");
    QTest::addColumn<double>("sitting");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("ageAtPhv");
    // -8.128741 + 0.0070346 * 900 = -1.797601
    QTest::newRow("boy, 12 years, sitting 75")
        << Sex::Male << 12.0 << 150.0 << 75.0 << -1.797601 << 13.797601;
    // -7.709133 + 0.0042232 * 1650 = -0.740853
    QTest::newRow("girl, 11 years, standing 150")
        << Sex::Female << 11.0 << 150.0 << 75.0 << -0.740853 << 11.740853;
    // 4749 days = 13.0109589041096 years (the single assessment's worked example)
    QTest::newRow("boy, 4749 days, sitting 80")
        << Sex::Male << 4749 / 365.0 << 160.0 << 80.0 << -0.806589679452055 << 13.8175485835616;
    QTest::newRow("girl, 4361 days, standing 152.5")
        << Sex::Female << 4361 / 365.0 << 152.5 << 78.5 << -0.0142022657534247 << 11.9621474712329;
    // The boys' equation ignores the standing height, the girls' the sitting height.
    QTest::newRow("boy, other standing height")
        << Sex::Male << 12.0 << 190.0 << 75.0 << -1.797601 << 13.797601;
    QTest::newRow("girl, other sitting height")
        << Sex::Female << 11.0 << 150.0 << 95.0 << -0.740853 << 11.740853;
}

void TestDevelopment::moore()
{
    QFETCH(Sex, sex);
    QFETCH(double, ageYears);
    QFETCH(double, standing);
    QFETCH(double, sitting);
    QFETCH(double, offset);
    QFETCH(double, ageAtPhv);
    const MooreEstimate estimate = ComputeMooreEstimate(sex, ageYears, standing, sitting);
    QVERIFY2(std::fabs(estimate.MaturityOffset - offset) < 1e-12,
             qPrintable(QString::number(estimate.MaturityOffset, 'g', 17)));
    QVERIFY2(std::fabs(estimate.AgeAtPhv - ageAtPhv) < 1e-12,
             qPrintable(QString::number(estimate.AgeAtPhv, 'g', 17)));
    QCOMPARE(estimate.AgeAtPhv, ageYears - estimate.MaturityOffset);
}

void TestDevelopment::fransen_data()
{
    QTest::addColumn<double>("ageYears");
    QTest::addColumn<double>("mass");
    QTest::addColumn<double>("standing");
    QTest::addColumn<double>("sitting");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("ageAtPhv");
    QTest::addColumn<double>("ratioTolerance");
    QTest::addColumn<double>("ageTolerance");
    // The published worked example to its printed digits: ratio 0.92988, 13.98 years.
    QTest::newRow("worked example, leg 75")
        << 13.0 << 45.0 << 155.0 << 80.0 << 0.92988 << 13.98 << 5e-6 << 5e-3;
    QTest::newRow("worked example, all digits")
        << 13.0 << 45.0 << 155.0 << 80.0 << 0.929880936008 << 13.9802844607282 << 1e-12 << 1e-12;
    QTest::newRow("boy 9.5 years, 30 kg, 135 cm, sitting 70")
        << 9.5 << 30.0 << 135.0 << 70.0 << 0.71457168102475 << 13.2946774302282 << 1e-12 << 1e-12;
    QTest::newRow("boy 16.5 years, 65 kg, 178 cm, sitting 92")
        << 16.5 << 65.0 << 178.0 << 92.0 << 1.15245526532075 << 14.3172585492138 << 1e-12 << 1e-12;
}

void TestDevelopment::fransen()
{
    QFETCH(double, ageYears);
    QFETCH(double, mass);
    QFETCH(double, standing);
    QFETCH(double, sitting);
    QFETCH(double, ratio);
    QFETCH(double, ageAtPhv);
    QFETCH(double, ratioTolerance);
    QFETCH(double, ageTolerance);
    const std::optional<FransenEstimate> estimate =
        ComputeFransenEstimate(Sex::Male, ageYears, mass, standing, sitting);
    QVERIFY(estimate);
    QVERIFY2(std::fabs(estimate->MaturityRatio - ratio) < ratioTolerance,
             qPrintable(QString::number(estimate->MaturityRatio, 'g', 17)));
    QVERIFY2(std::fabs(estimate->AgeAtPhv - ageAtPhv) < ageTolerance,
             qPrintable(QString::number(estimate->AgeAtPhv, 'g', 17)));
}

// The equation is for boys only; for girls there is no value, only the text.
// Measurements far outside a boy's proportions give no positive ratio and no value.
void TestDevelopment::fransenNotForGirls()
{
    QVERIFY(!ComputeFransenEstimate(Sex::Female, 13.0, 45.0, 155.0, 80.0));
    QCOMPARE(Text(FransenBoysOnlyText()), u"nur für Jungen"_s);
    QVERIFY(!ComputeFransenEstimate(Sex::Male, 17.0, 199.0, 259.0, 41.0));
}

void TestDevelopment::fransenValidRange_data()
{
    QTest::addColumn<double>("ageYears");
    QTest::addColumn<bool>("outside");
    QTest::newRow("just under 8") << 7.99 << true;
    QTest::newRow("8 years") << 8.0 << false;
    QTest::newRow("13 years") << 13.0 << false;
    QTest::newRow("17 years") << 17.0 << false;
    QTest::newRow("just over 17, inside the Mirwald range") << 17.01 << true;
}

void TestDevelopment::fransenValidRange()
{
    QFETCH(double, ageYears);
    QFETCH(bool, outside);
    QCOMPARE(FransenOutsideValidRange(ageYears), outside);
}

void TestDevelopment::methodsDisagree_data()
{
    QTest::addColumn<double>("mirwald");
    QTest::addColumn<double>("moore");
    QTest::addColumn<bool>("disagree");
    QTest::newRow("equal") << -1.0 << -1.0 << false;
    QTest::newRow("exactly half a year apart") << -1.0 << -0.5 << false;
    QTest::newRow("exactly half a year, other way") << 0.25 << -0.25 << false;
    QTest::newRow("just over half a year") << -1.0 << -0.4999 << true;
    QTest::newRow("Moore earlier") << 1.0 << 0.2 << true;
}

void TestDevelopment::methodsDisagree()
{
    QFETCH(double, mirwald);
    QFETCH(double, moore);
    QFETCH(bool, disagree);
    QCOMPARE(MethodsDisagree(mirwald, moore), disagree);
}

void TestDevelopment::validRange_data()
{
    QTest::addColumn<Sex>("sex");
    QTest::addColumn<double>("ageYears");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("outside");
    QTest::newRow("boy 9 years") << Sex::Male << 9.0 << 0.0 << false;
    QTest::newRow("boy just under 9") << Sex::Male << 8.99 << 0.0 << true;
    QTest::newRow("boy 18 years") << Sex::Male << 18.0 << 0.0 << false;
    QTest::newRow("boy just over 18") << Sex::Male << 18.01 << 0.0 << true;
    QTest::newRow("boy 8.5, inside the girls' range") << Sex::Male << 8.5 << 0.0 << true;
    QTest::newRow("girl 8 years") << Sex::Female << 8.0 << 0.0 << false;
    QTest::newRow("girl just under 8") << Sex::Female << 7.99 << 0.0 << true;
    QTest::newRow("girl 16 years") << Sex::Female << 16.0 << 0.0 << false;
    QTest::newRow("girl 17, inside the boys' range") << Sex::Female << 17.0 << 0.0 << true;
    QTest::newRow("offset -4") << Sex::Male << 12.0 << -4.0 << false;
    QTest::newRow("offset below -4") << Sex::Male << 12.0 << -4.001 << true;
    QTest::newRow("offset +4") << Sex::Female << 12.0 << 4.0 << false;
    QTest::newRow("offset above +4") << Sex::Female << 12.0 << 4.001 << true;
}

void TestDevelopment::validRange()
{
    QFETCH(Sex, sex);
    QFETCH(double, ageYears);
    QFETCH(double, offset);
    QFETCH(bool, outside);
    QCOMPARE(OutsideValidRange(sex, ageYears, offset), outside);
}

void TestDevelopment::bioBand_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<BioBand>("band");
    QTest::addColumn<QString>("text");
    QTest::newRow("70") << 70.0 << BioBand::Prepubertal << u"präpubertär"_s;
    QTest::newRow("just under 85") << 84.9999999999999 << BioBand::Prepubertal << u"präpubertär"_s;
    QTest::newRow("85") << 85.0 << BioBand::EarlyPubertal << u"frühpubertär"_s;
    QTest::newRow("just under 90") << 89.99 << BioBand::EarlyPubertal << u"frühpubertär"_s;
    QTest::newRow("90") << 90.0 << BioBand::MidPubertal << u"mittpubertär"_s;
    QTest::newRow("95") << 95.0 << BioBand::LatePubertal << u"spätpubertär"_s;
    QTest::newRow("100") << 100.0 << BioBand::LatePubertal << u"spätpubertär"_s;
}

void TestDevelopment::bioBand()
{
    QFETCH(double, percent);
    QFETCH(BioBand, band);
    QFETCH(QString, text);
    QCOMPARE(ClassifyBioBand(percent), band);
    QCOMPARE(Text(BioBandText(band)), text);
}

void TestDevelopment::phvPhase_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<PhvPhase>("phase");
    QTest::addColumn<QString>("text");
    QTest::newRow("-3") << -3.0 << PhvPhase::Before << u"vor PHV"_s;
    QTest::newRow("just under -1") << -1.0000000001 << PhvPhase::Before << u"vor PHV"_s;
    QTest::newRow("-1") << -1.0 << PhvPhase::Around << u"um PHV"_s;
    QTest::newRow("0") << 0.0 << PhvPhase::Around << u"um PHV"_s;
    QTest::newRow("1") << 1.0 << PhvPhase::Around << u"um PHV"_s;
    QTest::newRow("just over 1") << 1.0000000001 << PhvPhase::After << u"nach PHV"_s;
}

void TestDevelopment::phvPhase()
{
    QFETCH(double, offset);
    QFETCH(PhvPhase, phase);
    QFETCH(QString, text);
    QCOMPARE(ClassifyPhvPhase(offset), phase);
    QCOMPARE(Text(PhvPhaseText(phase)), text);
}

void TestDevelopment::growthRate_data()
{
    QTest::addColumn<double>("velocity");
    QTest::addColumn<GrowthRate>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("shrinking") << -0.5 << GrowthRate::Slow << u"langsam"_s;
    QTest::newRow("just under 3.5") << 3.4999 << GrowthRate::Slow << u"langsam"_s;
    QTest::newRow("3.5") << 3.5 << GrowthRate::Moderate << u"mäßig"_s;
    QTest::newRow("just under 7.2") << 7.1999999999 << GrowthRate::Moderate << u"mäßig"_s;
    QTest::newRow("7.2") << 7.2 << GrowthRate::Fast << u"schnell"_s;
    QTest::newRow("11") << 11.0 << GrowthRate::Fast << u"schnell"_s;
}

void TestDevelopment::growthRate()
{
    QFETCH(double, velocity);
    QFETCH(GrowthRate, rate);
    QFETCH(QString, text);
    QCOMPARE(ClassifyGrowthRate(velocity), rate);
    QCOMPARE(Text(GrowthRateText(rate)), text);
}

// 1461 days are exactly four years of 365.25 days.
void TestDevelopment::velocities()
{
    const GrowthMeasurements earlier{140.0, 72.0, 35.0};
    const GrowthMeasurements later{168.0, 86.0, 55.0};
    const GrowthVelocities v = ComputeGrowthVelocities(earlier, later, 1461);
    QCOMPARE(v.StandingHeight, 7.0);
    QCOMPARE(v.SittingHeight, 3.5);
    QCOMPARE(v.LegLength, 3.5);
    QCOMPARE(v.BodyMass, 5.0);

    // 365 days are a little less than a year; the results carry 15 significant digits.
    const GrowthVelocities year = ComputeGrowthVelocities(earlier, {146.0, 75.0, 34.0}, 365);
    QCOMPARE(year.StandingHeight, 6.0041095890411);
    QCOMPARE(year.SittingHeight, 3.00205479452055);
    QCOMPARE(year.LegLength, 3.00205479452055);
    QCOMPARE(year.BodyMass, -1.00068493150685);
}

// 9,6 cm in 487 days (4/3 of 365.25) are exactly 7,2 cm per year, though the
// plain double quotient of these heights is 7.199999999999996.
void TestDevelopment::velocityExactlyAtFastLimit()
{
    const GrowthVelocities v = ComputeGrowthVelocities({148.4, 75.0, 40.0}, {158.0, 79.8, 44.8}, 487);
    QCOMPARE(v.StandingHeight, 7.2);
    QCOMPARE(ClassifyGrowthRate(v.StandingHeight), GrowthRate::Fast);
    QCOMPARE(v.SittingHeight, 3.6);
    QCOMPARE(v.BodyMass, 3.6);
}

void TestDevelopment::stale()
{
    QVERIFY(!IsStale(0));
    QVERIFY(!IsStale(183));
    QVERIFY(IsStale(184));
}

QTEST_APPLESS_MAIN(TestDevelopment)
#include "tst_development.moc"
