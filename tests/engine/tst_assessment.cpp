#include "engine/Assessment.h"
#include "engine/NumberText.h"
#include "engine/ResultTexts.h"

#include <QDate>
#include <QTest>
#include <bit>
#include <cmath>

using namespace tolvanix::engine;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Sex)
Q_DECLARE_METATYPE(MaturityClass)

namespace {

double Day(int day, int month, int year, double timeOfDay = 0)
{
    return static_cast<double>(QDate(year, month, day).toJulianDay()) + timeOfDay;
}

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

MeasurementInput Boy()
{
    MeasurementInput input;
    input.Sex = Sex::Male;
    input.BirthDate = Day(15, 3, 2003);
    input.TestDate = Day(15, 3, 2016, 0.4375); // tested at 10:30
    input.BodyMass = 50.0;
    input.SittingHeight = 80.0;
    input.StandingHeight = 160.0;
    return input;
}

MeasurementInput Girl()
{
    MeasurementInput input;
    input.Sex = Sex::Female;
    input.BirthDate = Day(1, 6, 2004);
    input.TestDate = Day(10, 5, 2016);
    input.BodyMass = 42.5;
    input.SittingHeight = 78.5;
    input.StandingHeight = 152.5;
    return input;
}

} // namespace

class TestAssessment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void age_data();
    void age();
    void maturity_data();
    void maturity();
    void femaleRatioTermForms();
    void classify_data();
    void classify();
    void growthReserveRows_data();
    void growthReserveRows();
    void tablesFallMonotonically();
    void prognosis_data();
    void prognosis();
    void bodyMassIndex_data();
    void bodyMassIndex();
    void wholeAssessment_data();
    void wholeAssessment();
    void resultTexts();
};

void TestAssessment::age_data()
{
    QTest::addColumn<double>("birth");
    QTest::addColumn<double>("test");
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("years");

    QTest::newRow("same day") << Day(1, 1, 2001) << Day(1, 1, 2001) << 0 << 0.0;
    QTest::newRow("later time of day counts whole days")
        << Day(15, 3, 2003) << Day(15, 3, 2016, 14.0 / 24) << 4749 << 4749 / 365.0;
    QTest::newRow("test before birth gives the same age")
        << Day(15, 3, 2016) << Day(15, 3, 2003) << 4749 << 4749 / 365.0;
    QTest::newRow("girl") << Day(1, 6, 2004) << Day(10, 5, 2016) << 4361 << 4361 / 365.0;
    QTest::newRow("fraction below one day") << Day(1, 1, 2001) << Day(1, 1, 2001, 0.99) << 0 << 0.0;
}

void TestAssessment::age()
{
    QFETCH(double, birth);
    QFETCH(double, test);
    QFETCH(int, days);
    QFETCH(double, years);
    const AgeResult age = ComputeAge(birth, test);
    QCOMPARE(age.AgeDays, days);
    QCOMPARE(age.AgeYears, years);
}

void TestAssessment::maturity_data()
{
    QTest::addColumn<MeasurementInput>("input");
    QTest::addColumn<int>("ageDays");
    QTest::addColumn<double>("legLength");
    QTest::addColumn<double>("offset");   // to 13 decimals
    QTest::addColumn<double>("ageAtPhv"); // exact double of the 15-digit value
    QTest::addColumn<QString>("generalText");
    QTest::addColumn<QString>("fixedText");

    QTest::newRow("boy") << Boy() << 4749 << 80.0 << -1.0066416164383 << 14.0176005205479
                         << "14,0176005205479"
                         << "  14,02";
    QTest::newRow("girl") << Girl() << 4361 << 74.0 << -0.0650156173142 << 12.0129608227936
                          << "12,0129608227936"
                          << "  12,01";
    MeasurementInput sameDay = Boy();
    sameDay.TestDate = sameDay.BirthDate;
    // 0.0002708 * 80 * 80 - 9.236 + 0.02292 * 31.25
    QTest::newRow("boy tested on his birthday") << sameDay << 0 << 80.0 << -6.78663 << 6.78663 << "6,78663"
                                                << "   6,79";
    MeasurementInput swapped = Boy();
    std::swap(swapped.BirthDate, swapped.TestDate);
    QTest::newRow("dates swapped") << swapped << 4749 << 80.0 << -1.0066416164383 << 14.0176005205479
                                   << "14,0176005205479"
                                   << "  14,02";
}

void TestAssessment::maturity()
{
    QFETCH(MeasurementInput, input);
    QFETCH(int, ageDays);
    QFETCH(double, legLength);
    QFETCH(double, offset);
    QFETCH(double, ageAtPhv);
    QFETCH(QString, generalText);
    QFETCH(QString, fixedText);

    const AssessmentResult r = ComputeMaturity(input);
    QCOMPARE(r.AgeDays, ageDays);
    QCOMPARE(r.AgeYears, ageDays / 365.0);
    QCOMPARE(r.LegLength, legLength);
    QVERIFY2(std::fabs(r.MaturityOffset - offset) < 1e-13,
             qPrintable(QString::number(r.MaturityOffset, 'g', 17)));
    QCOMPARE(std::bit_cast<quint64>(r.AgeAtPhv), std::bit_cast<quint64>(ageAtPhv));
    QCOMPARE(Text(FormatGeneral(r.AgeAtPhv)), generalText);
    QCOMPARE(Text(FormatFixed(r.AgeAtPhv, 7, 2)), fixedText);
}

void TestAssessment::femaleRatioTermForms()
{
    // 30 kg at 140.3 cm: the two forms of 0.07693 * R differ in the last bit.
    MeasurementInput input = Girl();
    input.BodyMass = 30.0;
    input.StandingHeight = 140.3;
    const double windowForm = ComputeMaturity(input, FemaleRatioTerm::MassPerHeightFirst).MaturityOffset;
    const double batchForm = ComputeMaturity(input, FemaleRatioTerm::CoefficientFirst).MaturityOffset;
    QVERIFY(windowForm != batchForm);
    QVERIFY(std::fabs(windowForm - batchForm) < 1e-14);
    // Boys have one form only.
    input.Sex = Sex::Male;
    QCOMPARE(ComputeMaturity(input, FemaleRatioTerm::CoefficientFirst).MaturityOffset,
             ComputeMaturity(input, FemaleRatioTerm::MassPerHeightFirst).MaturityOffset);
}

void TestAssessment::classify_data()
{
    QTest::addColumn<Sex>("sex");
    QTest::addColumn<double>("ageAtPhv");
    QTest::addColumn<MaturityClass>("expected");

    QTest::newRow("male just below 13") << Sex::Male << 12.9999999999999 << MaturityClass::Early;
    QTest::newRow("male exactly 13") << Sex::Male << 13.0 << MaturityClass::Average;
    QTest::newRow("male exactly 15") << Sex::Male << 15.0 << MaturityClass::Average;
    QTest::newRow("male just above 15") << Sex::Male << 15.0000000000001 << MaturityClass::Late;
    QTest::newRow("male 9.5") << Sex::Male << 9.5 << MaturityClass::Early;
    QTest::newRow("male negative") << Sex::Male << -3.0 << MaturityClass::Early;
    QTest::newRow("male 100") << Sex::Male << 100.0 << MaturityClass::Late;
    QTest::newRow("male example") << Sex::Male << 14.0176005205479 << MaturityClass::Average;
    QTest::newRow("female exactly 11") << Sex::Female << 11.0 << MaturityClass::Average;
    QTest::newRow("female exactly 13") << Sex::Female << 13.0 << MaturityClass::Average;
    QTest::newRow("female just below 11") << Sex::Female << 10.9999999999999 << MaturityClass::Early;
    QTest::newRow("female just above 13") << Sex::Female << 13.0000000000001 << MaturityClass::Late;
    QTest::newRow("female 14 is late") << Sex::Female << 14.0 << MaturityClass::Late;
    QTest::newRow("female 12") << Sex::Female << 12.0129608227936 << MaturityClass::Average;
}

void TestAssessment::classify()
{
    QFETCH(Sex, sex);
    QFETCH(double, ageAtPhv);
    QFETCH(MaturityClass, expected);
    QCOMPARE(ClassifyMaturity(sex, ageAtPhv), expected);
}

void TestAssessment::growthReserveRows_data()
{
    QTest::addColumn<Sex>("sex");
    QTest::addColumn<MaturityClass>("maturityClass");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("rowIndex");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("far below -4 uses the first row")
        << Sex::Male << MaturityClass::Early << -7.3 << 0 << 45.29 << "45,29";
    QTest::newRow("exactly -4.0") << Sex::Female << MaturityClass::Late << -4.0 << 1 << 34.35 << "34,35";
    QTest::newRow("exactly -1.0 begins its row")
        << Sex::Male << MaturityClass::Average << -1.0 << 16 << 24.36 << "24,36";
    QTest::newRow("just below -1.0") << Sex::Male << MaturityClass::Average << -1.0000000001 << 15 << 25.63
                                     << "25,63";
    QTest::newRow("boy example") << Sex::Male << MaturityClass::Average << -1.0066416164383 << 15 << 25.63
                                 << "25,63";
    QTest::newRow("girl example") << Sex::Female << MaturityClass::Average << -0.0650156173142 << 20 << 16.33
                                  << "16,33";
    // The double nearest to -3.6 lies below the decimal -3.6.
    QTest::newRow("double -3.6 is below -3.6")
        << Sex::Male << MaturityClass::Early << -3.6 << 2 << 44.21 << "44,21";
    // The double nearest to -3.8 lies above the decimal -3.8.
    QTest::newRow("double -3.8 is above -3.8")
        << Sex::Male << MaturityClass::Early << -3.8 << 2 << 44.21 << "44,21";
    QTest::newRow("double 0.2 is above 0.2")
        << Sex::Male << MaturityClass::Early << 0.2 << 22 << 16.96 << "16,96";
    QTest::newRow("double -0.2 is below -0.2")
        << Sex::Male << MaturityClass::Early << -0.2 << 19 << 22.96 << "22,96";
    QTest::newRow("zero") << Sex::Male << MaturityClass::Early << 0.0 << 21 << 19.04 << "19,04";
    QTest::newRow("negative zero") << Sex::Male << MaturityClass::Early << -0.0 << 21 << 19.04 << "19,04";
    QTest::newRow("just below 4.0") << Sex::Female << MaturityClass::Early << 3.9999999 << 40 << 0.19
                                    << "0,19";
    QTest::newRow("male 4.0") << Sex::Male << MaturityClass::Late << 4.0 << 41 << 0.0 << "0,00";
    QTest::newRow("male 12.5") << Sex::Male << MaturityClass::Early << 12.5 << 41 << 0.0 << "0,00";
    QTest::newRow("female 4.0 keeps its blank")
        << Sex::Female << MaturityClass::Average << 4.0 << 41 << 0.0 << "0,00 ";
    QTest::newRow("female 12.5") << Sex::Female << MaturityClass::Late << 12.5 << 41 << 0.0 << "0,00 ";
    QTest::newRow("male late from 3.0 is zero")
        << Sex::Male << MaturityClass::Late << 3.0000001 << 36 << 0.0 << "0,00";
    QTest::newRow("male late below 3.0") << Sex::Male << MaturityClass::Late << 2.9 << 35 << 0.13 << "0,13";
    QTest::newRow("infinity") << Sex::Male << MaturityClass::Early << HUGE_VAL << 41 << 0.0 << "0,00";
    QTest::newRow("minus infinity") << Sex::Male << MaturityClass::Early << -HUGE_VAL << 0 << 45.29
                                    << "45,29";
}

void TestAssessment::growthReserveRows()
{
    QFETCH(Sex, sex);
    QFETCH(MaturityClass, maturityClass);
    QFETCH(double, offset);
    QFETCH(int, rowIndex);
    QFETCH(double, value);
    QFETCH(QString, text);

    QCOMPARE(GrowthReserveRowIndex(offset), rowIndex);
    const GrowthReserveRow& row = LookUpGrowthReserveRow(sex, maturityClass, offset);
    QCOMPARE(row.Value, value);
    QCOMPARE(Text(row.Text), text);
    QCOMPARE(LookUpGrowthReserve(sex, maturityClass, offset), value);
}

void TestAssessment::tablesFallMonotonically()
{
    for (Sex sex : {Sex::Male, Sex::Female}) {
        for (MaturityClass c : {MaturityClass::Early, MaturityClass::Average, MaturityClass::Late}) {
            double previous = HUGE_VAL;
            for (int k = -21; k <= 20; ++k) {
                const double offset = k / 5.0 + 0.01; // inside row k
                const double value = LookUpGrowthReserve(sex, c, offset);
                QVERIFY(value <= previous);
                previous = value;
            }
            QCOMPARE(LookUpGrowthReserve(sex, c, -4.5), LookUpGrowthReserve(sex, c, -3.9));
        }
    }
}

void TestAssessment::prognosis_data()
{
    QTest::addColumn<double>("standing");
    QTest::addColumn<double>("reserve");
    QTest::addColumn<double>("adult");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("adultText");
    QTest::addColumn<QString>("percentText");

    QTest::newRow("boy") << 160.0 << 25.63 << 185.63 << 86.1929644992727 << " 185,63"
                         << "  86,19";
    QTest::newRow("girl rounds 168.82999999999998")
        << 152.5 << 16.33 << 168.83 << 90.3275484214891 << " 168,83"
        << "  90,33";
    QTest::newRow("exact tie 90.625") << 145.0 << 15.0 << 160.0 << 90.625 << " 160,00"
                                      << "  90,63";
    QTest::newRow("no reserve") << 152.5 << 0.0 << 152.5 << 100.0 << " 152,50"
                                << " 100,00";
}

void TestAssessment::prognosis()
{
    QFETCH(double, standing);
    QFETCH(double, reserve);
    QFETCH(double, adult);
    QFETCH(double, percent);
    QFETCH(QString, adultText);
    QFETCH(QString, percentText);

    const AdultHeightPrognosis p = PredictAdultHeight(standing, reserve);
    QCOMPARE(std::bit_cast<quint64>(p.AdultHeight), std::bit_cast<quint64>(adult));
    QCOMPARE(std::bit_cast<quint64>(p.PercentOfAdultHeight), std::bit_cast<quint64>(percent));
    QCOMPARE(Text(FormatFixed(p.AdultHeight, 7, 2)), adultText);
    QCOMPARE(Text(FormatFixed(p.PercentOfAdultHeight, 7, 2)), percentText);
}

void TestAssessment::bodyMassIndex_data()
{
    QTest::addColumn<double>("mass");
    QTest::addColumn<double>("standing");
    QTest::addColumn<double>("bmi");
    QTest::addColumn<QString>("text");

    QTest::newRow("boy") << 50.0 << 160.0 << 19.531249999999996 << "  19,53";
    QTest::newRow("girl") << 42.5 << 152.5 << 18.27465735017469 << "  18,27";
    QTest::newRow("largest admitted") << 199.9 << 70.1 << 199.9 / (0.701 * 0.701) << " 406,80";
}

void TestAssessment::bodyMassIndex()
{
    QFETCH(double, mass);
    QFETCH(double, standing);
    QFETCH(double, bmi);
    QFETCH(QString, text);
    const double value = ComputeBodyMassIndex(mass, standing);
    QCOMPARE(std::bit_cast<quint64>(value), std::bit_cast<quint64>(bmi));
    QCOMPARE(Text(FormatFixed(value, 7, 2)), text);
}

void TestAssessment::wholeAssessment_data()
{
    QTest::addColumn<MeasurementInput>("input");
    QTest::addColumn<QStringList>("texts"); // BMI, age at PHV, adult height, percent, reserve, class

    QTest::newRow("boy") << Boy()
                         << QStringList{u"  19,53"_s, u"  14,02"_s, u" 185,63"_s,
                                        u"  86,19"_s, u"  25,63"_s, u"durchschnittlich entwickelt"_s};
    QTest::newRow("girl") << Girl()
                          << QStringList{u"  18,27"_s, u"  12,01"_s, u" 168,83"_s,
                                         u"  90,33"_s, u"  16,33"_s, u"durchschnittlich entwickelt"_s};
}

void TestAssessment::wholeAssessment()
{
    QFETCH(MeasurementInput, input);
    QFETCH(QStringList, texts);
    const AssessmentResult r = Assess(input);
    const QStringList actual{
        Text(FormatFixed(r.BodyMassIndex, 7, 2)), Text(FormatFixed(r.AgeAtPhv, 7, 2)),
        Text(FormatFixed(r.AdultHeight, 7, 2)),   Text(FormatFixed(r.PercentOfAdultHeight, 7, 2)),
        Text(FormatFixed(r.GrowthReserve, 7, 2)), Text(MaturityClassText(r.MaturityClass))};
    QCOMPARE(actual, texts);
}

void TestAssessment::resultTexts()
{
    QCOMPARE(Text(MaturityClassText(MaturityClass::Early)), QStringLiteral("früh entwickelt"));
    QCOMPARE(Text(MaturityClassText(MaturityClass::Average)), QStringLiteral("durchschnittlich entwickelt"));
    QCOMPARE(Text(MaturityClassText(MaturityClass::Late)), QStringLiteral("spät entwickelt"));
    QCOMPARE(Text(SexText(Sex::Male)), QStringLiteral("männlich"));
    QCOMPARE(Text(SexText(Sex::Female)), QStringLiteral("weiblich"));
    QCOMPARE(Text(HeightAccuracyNote(Sex::Male)),
             QStringLiteral("(effektive Höhe kann ±5,4 cm davon abweichen)"));
    QCOMPARE(Text(HeightAccuracyNote(Sex::Female)),
             QStringLiteral("(effektive Höhe kann ±6,8 cm davon abweichen)"));
    QCOMPARE(Text(AgeAccuracyNote()), QStringLiteral("(effektives Alter kann ±0,5 Jahre davon abweichen)"));
    QVERIFY(
        Text(ClassDescription(Sex::Female, MaturityClass::Average))
            .startsWith(QStringLiteral("Der biologische Reifegrad des Sportlerin ist durchschnittlich.")));
    QVERIFY(Text(ClassDescription(Sex::Male, MaturityClass::Late))
                .contains(QStringLiteral("nicht unterschätzt")));
    QCOMPARE(ClassColour(MaturityClass::Early), 0x468315);
    QCOMPARE(ClassColour(MaturityClass::Average), 0x999999);
    QCOMPARE(ClassColour(MaturityClass::Late), 31 * 65536 + 15 * 256 + 189);
}

QTEST_APPLESS_MAIN(TestAssessment)
#include "tst_assessment.moc"
