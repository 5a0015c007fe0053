// The athletes of a record table: the offers for typed words (case and ß
// folded, any word of either name, German order), the latest record of each,
// a squad's athletes, the duplicate rule, the earlier assessment a new
// measurement is compared with and the texts that name it; the organisation's
// list of squads.
#include "data/records/AthleteIndex.h"
#include "data/records/AthleteRecord.h"
#include "data/records/MeasurementReview.h"
#include "data/records/Organisation.h"
#include "data/records/RecordTable.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;
namespace engine = tolvanix::engine;

namespace {

struct Rec
{
    QString surname;
    QString firstName;
    QString birth = u"12.03.2011"_s;
    QString sex = u"männlich"_s;
    QString testDate = u"14.09.2026"_s;
    QString testTime = u"09:30"_s;
    QString squad = u"U15"_s;
    QString sport = u"Fußball"_s;
    QString standing = u"153,0"_s;
    QString sitting = u"78,0"_s;
    QString mass = u"40,1"_s;
};

QStringList Cells(const Rec& r)
{
    QStringList cells(ColumnCount);
    cells[RecordColumn::TestDate] = r.testDate;
    cells[RecordColumn::TestTime] = r.testTime;
    cells[RecordColumn::Sex] = r.sex;
    cells[RecordColumn::Surname] = r.surname;
    cells[RecordColumn::FirstName] = r.firstName;
    cells[RecordColumn::BirthDate] = r.birth;
    cells[RecordColumn::Squad] = r.squad;
    cells[RecordColumn::Sport] = r.sport;
    cells[RecordColumn::StandingHeight] = r.standing;
    cells[RecordColumn::SittingHeight] = r.sitting;
    cells[RecordColumn::BodyMass] = r.mass;
    return cells;
}

void Fill(RecordTable& table, const QList<Rec>& records)
{
    QList<QStringList> rows{RecordFileHeaderTexts()};
    for (const Rec& r : records)
        rows.append(Cells(r));
    rows.append(QStringList(ColumnCount));
    table.assign(rows);
}

// The athletes of a small academy; row numbers in the comments.
QList<Rec> Academy()
{
    Rec weiss{u"Weiß"_s, u"Anna Lena"_s};
    weiss.sex = u"weiblich"_s;
    weiss.birth = u"01.02.2012"_s;
    weiss.squad = u"U13"_s;
    Rec mueller2026{u"Müller"_s, u"Jonas"_s};
    mueller2026.testDate = u"14.12.2026"_s;
    mueller2026.squad = u"U17"_s; // his latest squad
    mueller2026.standing = u"155,0"_s;
    return {
        {u"Müller"_s, u"Jonas"_s},                  // 1
        {u"Mustermann"_s, u"Max"_s},                // 2
        {u"Mayer"_s, u"Jonas"_s},                   // 3
        weiss,                                      // 4
        {u"Möller-Lutz"_s, u"Tim"_s},               // 5
        mueller2026,                                // 6
        {u"  müller "_s, u"JONAS"_s},               // 7: the same Müller, in September
        {u"Müller"_s, u"Jonas"_s, u"05.05.2010"_s}, // 8: another Jonas Müller
    };
}

QStringList OfferNames(const AthleteIndex& index, const QString& typed, int limit = 50)
{
    QStringList names;
    for (const int i : index.offers(typed, limit))
        names.append(index.athlete(i).displayName() + u' ' + index.athlete(i).birthDate.toString(u"yyyy"_s));
    return names;
}

AthleteKey Key(const QString& surname, const QString& firstName, const QString& birth, engine::Sex sex)
{
    return MakeAthleteKey(surname, firstName, QDate::fromString(birth, u"dd.MM.yyyy"_s), sex);
}

} // namespace

class TestAthletes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offers_data();
    void offers();
    void offersAreLimited();
    void latestRecordGivesTheIdentity();
    void storedRecordIsOfferedAtOnce();
    void squadMembers();
    void duplicates_data();
    void duplicates();
    void earlierAssessment();
    void reviewTexts_data();
    void reviewTexts();
    void organisationSquads_data();
    void organisationSquads();
};

void TestAthletes::offers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offers");
    const QString jonas = u"Müller, Jonas 2011"_s;
    const QString jonas2010 = u"Müller, Jonas 2010"_s;
    QTest::newRow("surname begins") << u"mü"_s << QStringList{jonas2010, jonas};
    QTest::newRow("capitals") << u"MÜLL"_s << QStringList{jonas2010, jonas};
    // German order: ö and ü sort as o and u, so Möller comes before Müller.
    QTest::newRow("one letter, German order")
        << u"m"_s
        << QStringList{u"Mayer, Jonas 2011"_s, u"Möller-Lutz, Tim 2011"_s, jonas2010, jonas,
                       u"Mustermann, Max 2011"_s};
    QTest::newRow("first name") << u"jon"_s << QStringList{u"Mayer, Jonas 2011"_s, jonas2010, jonas};
    QTest::newRow("both words") << u"mü jo"_s << QStringList{jonas2010, jonas};
    QTest::newRow("as displayed") << u"Müller, J"_s << QStringList{jonas2010, jonas};
    QTest::newRow("second first name") << u"lena"_s << QStringList{u"Weiß, Anna Lena 2012"_s};
    QTest::newRow("ss for ß") << u"weiss"_s << QStringList{u"Weiß, Anna Lena 2012"_s};
    QTest::newRow("ß in capitals") << u"WEISS"_s << QStringList{u"Weiß, Anna Lena 2012"_s};
    QTest::newRow("part of a double name") << u"lutz"_s << QStringList{u"Möller-Lutz, Tim 2011"_s};
    QTest::newRow("whole double name") << u"möller-l"_s << QStringList{u"Möller-Lutz, Tim 2011"_s};
    QTest::newRow("inside a word is no match") << u"ller"_s << QStringList{};
    QTest::newRow("one word of two fails") << u"müller max"_s << QStringList{};
    QTest::newRow("nothing typed") << u"  "_s << QStringList{};
}

void TestAthletes::offers()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offers);
    RecordTable table;
    Fill(table, Academy());
    QCOMPARE(OfferNames(AthleteIndex(table), typed), offers);
}

void TestAthletes::offersAreLimited()
{
    RecordTable table;
    Fill(table, Academy());
    QCOMPARE(OfferNames(AthleteIndex(table), u"m"_s, 2),
             (QStringList{u"Mayer, Jonas 2011"_s, u"Möller-Lutz, Tim 2011"_s}));
}

// Names, squad and sport of the latest record; the key ignores case and blanks.
void TestAthletes::latestRecordGivesTheIdentity()
{
    RecordTable table;
    Fill(table, Academy());
    const AthleteIndex index(table);
    QCOMPARE(index.athleteCount(), 6);
    const std::optional<int> jonas =
        index.find(Key(u"MÜLLER"_s, u"jonas"_s, u"12.03.2011"_s, engine::Sex::Male));
    QVERIFY(jonas);
    const AthleteIndex::Athlete& athlete = index.athlete(*jonas);
    QCOMPARE(athlete.records.size(), 3u);
    QCOMPARE(athlete.latest().row, 6);
    QCOMPARE(athlete.offerText(), u"Müller, Jonas · 12.03.2011 · männlich · U17 · Fußball"_s);
    Rec noSquad{u"Neu"_s, u"Nina"_s};
    noSquad.squad = u" "_s;
    noSquad.sport = QString();
    Fill(table, {noSquad});
    QCOMPARE(AthleteIndex(table).athlete(0).offerText(), u"Neu, Nina · 12.03.2011 · männlich"_s);
}

// A record appended to the table (a store) is offered as a full build offers it.
void TestAthletes::storedRecordIsOfferedAtOnce()
{
    RecordTable table;
    Fill(table, Academy());
    AthleteIndex index(table);
    Rec newcomer{u"Maier"_s, u"Ole"_s};
    Rec renamed{u"MAYER"_s, u"Jonas"_s};
    renamed.testDate = u"15.12.2026"_s;
    for (const Rec& r : {newcomer, renamed}) {
        table.appendRow();
        table.setRow(table.rowCount() - 2, Cells(r));
        index.addRows(table, table.rowCount() - 2, table.rowCount() - 2);
    }
    QCOMPARE(OfferNames(index, u"ma"_s), OfferNames(AthleteIndex(table), u"ma"_s));
    QCOMPARE(OfferNames(index, u"ma"_s),
             (QStringList{u"Maier, Ole 2011"_s, u"MAYER, Jonas 2011"_s, u"Mustermann, Max 2011"_s}));
}

void TestAthletes::squadMembers()
{
    RecordTable table;
    Fill(table, Academy());
    const AthleteIndex index(table);
    QStringList names;
    for (const int i : index.squadMembers(u" U15"_s))
        names.append(index.athlete(i).displayName());
    // The Müller born in 2011 is in U17 by his latest record; this is the one of 2010.
    QCOMPARE(names, (QStringList{u"Mayer, Jonas"_s, u"Möller-Lutz, Tim"_s, u"Müller, Jonas"_s,
                                 u"Mustermann, Max"_s}));
    QVERIFY(index.squadMembers(u"U19"_s).isEmpty());
}

void TestAthletes::duplicates_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("testDate");
    QTest::addColumn<QString>("testTime");
    QTest::addColumn<int>("row"); // -1: none
    QTest::newRow("same date and time")
        << u"Müller"_s << u"12.03.2011"_s << u"14.09.2026"_s << u"09:30"_s << 1;
    QTest::newRow("the time written shorter")
        << u"müller"_s << u"12.03.2011"_s << u"14.09.2026"_s << u"9:30"_s << 1;
    QTest::newRow("another time") << u"Müller"_s << u"12.03.2011"_s << u"14.09.2026"_s << u"09:31"_s << -1;
    QTest::newRow("another day") << u"Müller"_s << u"12.03.2011"_s << u"15.09.2026"_s << u"09:30"_s << -1;
    QTest::newRow("another athlete of that name")
        << u"Müller"_s << u"05.05.2010"_s << u"14.09.2026"_s << u"09:30"_s << 8;
    QTest::newRow("another name") << u"Müllner"_s << u"12.03.2011"_s << u"14.09.2026"_s << u"09:30"_s << -1;
}

void TestAthletes::duplicates()
{
    QFETCH(QString, surname);
    QFETCH(QString, birth);
    QFETCH(QString, testDate);
    QFETCH(QString, testTime);
    QFETCH(int, row);
    RecordTable table;
    Fill(table, Academy());
    const std::optional<int> found =
        AthleteIndex(table).duplicateRow(Key(surname, u"Jonas"_s, birth, engine::Sex::Male),
                                         QDate::fromString(testDate, u"dd.MM.yyyy"_s), testTime);
    QCOMPARE(found.value_or(-1), row);
}

// The latest record before the new one whose measurements can be compared.
void TestAthletes::earlierAssessment()
{
    Rec june{u"Kurz"_s, u"Kai"_s};
    june.testDate = u"01.06.2026"_s;
    june.standing = u"150,0"_s;
    Rec septemberBroken = june;
    septemberBroken.testDate = u"01.09.2026"_s;
    septemberBroken.mass = u"40.1"_s; // a point: not a number
    Rec decemberMorning = june;
    decemberMorning.testDate = u"14.12.2026"_s;
    decemberMorning.testTime = u"08:00"_s;
    decemberMorning.standing = u"152,0"_s;
    RecordTable table;
    Fill(table, {june, septemberBroken, decemberMorning});
    const AthleteIndex index(table);
    const AthleteKey key = Key(u"Kurz"_s, u"Kai"_s, u"12.03.2011"_s, engine::Sex::Male);
    const auto earlier = [&](const QString& date, const QString& time) {
        const AthleteIndex::Record* r =
            index.earlierAssessment(key, QDate::fromString(date, u"dd.MM.yyyy"_s), time);
        return r ? r->row : -1;
    };
    QCOMPARE(earlier(u"14.12.2026"_s, u"09:30"_s), 3);
    QCOMPARE(earlier(u"14.12.2026"_s, u"08:00"_s), 1); // not the same measurement
    QCOMPARE(earlier(u"10.10.2026"_s, u"09:30"_s), 1); // September's cannot be compared
    QCOMPARE(earlier(u"01.06.2026"_s, u"09:30"_s), -1);

    const NewMeasurement measured{key, QDate(2026, 12, 14), u"09:30"_s, {150.2, 78.0, 40.1}};
    const MeasurementReview review = ReviewMeasurement(index, measured);
    QVERIFY(!review.duplicateRow);
    QCOMPARE(review.earlierDate, QDate(2026, 12, 14));
    QCOMPARE(review.slips.size(), 1u);
    QCOMPARE(SlipText(review.slips[0], review.earlierDate),
             u"Körperhöhe stehend 150,2 cm – am 14.12.2026 waren es 152,0 cm (1,8 cm weniger)."_s);
}

void TestAthletes::reviewTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("earlier");
    QTest::addColumn<double>("now");
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    using K = engine::SlipKind;
    QTest::newRow("standing less")
        << int(K::StandingHeightDecrease) << 153.0 << 151.2 << 91 << -1.8
        << u"Körperhöhe stehend 151,2 cm – am 14.09.2026 waren es 153,0 cm (1,8 cm weniger)."_s
        << int(RecordColumn::StandingHeight);
    QTest::newRow("sitting less")
        << int(K::SittingHeightDecrease) << 80.0 << 78.0 << 91 << -2.0
        << u"Körperhöhe sitzend 78,0 cm – am 14.09.2026 waren es 80,0 cm (2,0 cm weniger)."_s
        << int(RecordColumn::SittingHeight);
    QTest::newRow("velocity")
        << int(K::HeightVelocity) << 153.0 << 165.0 << 91 << 48.16
        << u"Körperhöhe stehend 165,0 cm – am 14.09.2026 waren es 153,0 cm (12,0 cm mehr in 91 Tagen, 48,2 cm/Jahr)."_s
        << int(RecordColumn::StandingHeight);
    QTest::newRow("short-term more")
        << int(K::ShortTermHeightChange) << 153.0 << 159.0 << 30 << 6.0
        << u"Körperhöhe stehend 159,0 cm – am 14.09.2026 waren es 153,0 cm (6,0 cm mehr in 30 Tagen)."_s
        << int(RecordColumn::StandingHeight);
    QTest::newRow("short-term, one day")
        << int(K::ShortTermHeightChange) << 153.0 << 159.0 << 1 << 6.0
        << u"Körperhöhe stehend 159,0 cm – am 14.09.2026 waren es 153,0 cm (6,0 cm mehr in 1 Tag)."_s
        << int(RecordColumn::StandingHeight);
    QTest::newRow("short-term, same day")
        << int(K::ShortTermHeightChange) << 153.0 << 159.0 << 0 << 6.0
        << u"Körperhöhe stehend 159,0 cm – am 14.09.2026 waren es 153,0 cm (6,0 cm mehr am selben Tag)."_s
        << int(RecordColumn::StandingHeight);
    QTest::newRow("mass more") << int(K::BodyMassChange) << 40.1 << 52.0 << 91 << (52.0 - 40.1) / 40.1
                               << u"Körpermasse 52,0 kg – am 14.09.2026 waren es 40,1 kg (29,7 % mehr)."_s
                               << int(RecordColumn::BodyMass);
    QTest::newRow("mass less") << int(K::BodyMassChange) << 50.0 << 39.0 << 91 << -0.22
                               << u"Körpermasse 39,0 kg – am 14.09.2026 waren es 50,0 kg (22,0 % weniger)."_s
                               << int(RecordColumn::BodyMass);
    QTest::newRow("ratio")
        << int(K::SittingHeightRatio) << 100.0 << 160.0 << 0 << 0.625
        << u"Körperhöhe sitzend 100,0 cm bei Körperhöhe stehend 160,0 cm: Verhältnis 0,63, üblich sind 0,45 bis 0,60."_s
        << int(RecordColumn::SittingHeight);
}

void TestAthletes::reviewTexts()
{
    QFETCH(int, kind);
    QFETCH(double, earlier);
    QFETCH(double, now);
    QFETCH(int, days);
    QFETCH(double, amount);
    QFETCH(QString, text);
    QFETCH(int, column);
    const engine::MeasuringSlip slip{engine::SlipKind(kind), earlier, now, days, amount};
    QCOMPARE(SlipText(slip, QDate(2026, 9, 14)), text);
    QCOMPARE(SlipColumn(slip.Kind), column);
    QCOMPARE(DuplicateText(u"Müller, Jonas"_s, QDate(2026, 12, 14), u"09:30"_s),
             u"Für Müller, Jonas ist am 14.12.2026 um 09:30 bereits eine Messung gespeichert."_s);
}

void TestAthletes::organisationSquads_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("squads");
    const QStringList six{u"ohne"_s, u"A"_s, u"B"_s, u"C"_s, u"D/C"_s, u"D"_s};
    QTest::newRow("no entry") << QByteArray("[Organisation]\nName = X\n") << six;
    QTest::newRow("academy") << QByteArray("[Organisation]\nKader = U11,U13,U15,U17,U19\n")
                             << QStringList{u"U11"_s, u"U13"_s, u"U15"_s, u"U17"_s, u"U19"_s};
    QTest::newRow("blanks, an empty part, twice the same")
        << QByteArray("[Organisation]\nKader =  U11 , ,U13,U11,Perspektivkader A\n")
        << QStringList{u"U11"_s, u"U13"_s, u"Perspektivkader A"_s};
    QTest::newRow("empty entry") << QByteArray("[Organisation]\nKader =\n") << six;
    QTest::newRow("another section") << QByteArray("[Web]\nKader = U11\n") << six;
    QTest::newRow("umlaut, UTF-8") << QByteArray("[Organisation]\nKader = Jüngste, Älteste\n")
                                   << QStringList{u"Jüngste"_s, u"Älteste"_s};
}

void TestAthletes::organisationSquads()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, squads);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"organisation.ini"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    QCOMPARE(LoadOrganisation(path, QString()).squads, squads);
}

QTEST_GUILESS_MAIN(TestAthletes)
#include "tst_athletes.moc"
