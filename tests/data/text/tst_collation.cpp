// The German order of names: pairs compared by compare(), by the keys and
// by CompareNames alike, and whole lists sorted. This machine has no German
// locale installed, so the order cannot come from the C library.
#include "data/text/Collation.h"

#include <QStringList>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using tolvanix::data::CompareNames;
using tolvanix::data::NameCollator;

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

class TestCollation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pairs_data();
    void pairs();
    void listSorted();
};

void TestCollation::pairs_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -1: a before b, 0: equal for the order, 1: after
    QTest::newRow("ö with o: Köhler before Krüger") << u"Köhler"_s << u"Krüger"_s << -1;
    QTest::newRow("ä with a: Schäfer before Schröder") << u"Schäfer"_s << u"Schröder"_s << -1;
    QTest::newRow("Öztürk after Otto") << u"Öztürk"_s << u"Otto"_s << 1;
    QTest::newRow("Öztürk before Paul") << u"Öztürk"_s << u"Paul"_s << -1;
    QTest::newRow("Öztürk before Ozzy") << u"Öztürk"_s << u"Ozzy"_s << -1;
    QTest::newRow("ß as ss") << u"Weiß"_s << u"Weiss"_s << 0;
    QTest::newRow("capital ẞ as SS") << u"WEIẞ"_s << u"Weiss"_s << 0;
    QTest::newRow("Weiß before Weist") << u"Weiß"_s << u"Weist"_s << -1;
    QTest::newRow("Weis before Weiß") << u"Weis"_s << u"Weiß"_s << -1;
    QTest::newRow("case ignored") << u"MÜLLER"_s << u"müller"_s << 0;
    QTest::newRow("Müller before Muster") << u"Müller"_s << u"Muster"_s << -1;
    QTest::newRow("the plain letter first") << u"Muller"_s << u"Müller"_s << -1;
    QTest::newRow("numbers by value") << u"Sportler 2"_s << u"Sportler 10"_s << -1;
    QTest::newRow("numbers by value, no blank") << u"Sportler9"_s << u"Sportler10"_s << -1;
    QTest::newRow("a number's leading zero") << u"Sportler 02"_s << u"Sportler 2"_s << 0;
    QTest::newRow("leading zeros of a longer number") << u"Sportler 0010"_s << u"Sportler 9"_s << 1;
    QTest::newRow("zeros inside a number stay") << u"Sportler 101"_s << u"Sportler 11"_s << 1;
    QTest::newRow("a zero alone") << u"Sportler 0"_s << u"Sportler 00"_s << 0;
    QTest::newRow("a shorter name first") << u"D"_s << u"D/C"_s << -1;
    QTest::newRow("empty first") << QString() << u"A"_s << -1;
}

void TestCollation::pairs()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const NameCollator collator;
    QCOMPARE(Sign(collator.compare(a, b)), order);
    QCOMPARE(Sign(collator.compare(b, a)), -order);
    QCOMPARE(Sign(collator.sortKey(a).compare(collator.sortKey(b))), order);
    QCOMPARE(Sign(CompareNames(a, b)), order);
}

void TestCollation::listSorted()
{
    QStringList names{u"Zander"_s,     u"Öztürk"_s, u"Paul"_s,   u"Otto"_s,
                      u"Schröder"_s,   u"Krüger"_s, u"Köhler"_s, u"Sportler 10"_s,
                      u"Sportler 2"_s, u"Ärger"_s,  u"Abel"_s,   u"Schäfer"_s};
    std::stable_sort(names.begin(), names.end(), NameCollator());
    QCOMPARE(names,
             (QStringList{u"Abel"_s, u"Ärger"_s, u"Köhler"_s, u"Krüger"_s, u"Otto"_s, u"Öztürk"_s, u"Paul"_s,
                          u"Schäfer"_s, u"Schröder"_s, u"Sportler 2"_s, u"Sportler 10"_s, u"Zander"_s}));
}

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
