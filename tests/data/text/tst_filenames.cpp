// The names the save dialogs suggest: parts written out for any file system,
// the day, the ending.
#include "data/text/FileNames.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

class TestFileNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void suggested_data();
    void suggested();
};

void TestFileNames::suggested_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("name");
    const QDate day(2026, 12, 14);
    QTest::newRow("history") << QStringList{u"Verlauf"_s, u"Müller"_s, u"Jonas"_s} << day << u".pdf"_s
                             << u"Verlauf_Mueller_Jonas_2026-12-14.pdf"_s;
    QTest::newRow("squad export") << QStringList{u"Kader"_s, u"U15"_s} << day << u".csv"_s
                                  << u"Kader_U15_2026-12-14.csv"_s;
    QTest::newRow("slash in a squad") << QStringList{u"Kaderbericht"_s, u"D/C"_s} << day << u".pdf"_s
                                      << u"Kaderbericht_D-C_2026-12-14.pdf"_s;
    QTest::newRow("capitals and ß") << QStringList{u"ÖZTÜRK"_s, u"Weiß"_s, u"Äda"_s} << day << u".pdf"_s
                                    << u"OEZTUERK_Weiss_Aeda_2026-12-14.pdf"_s;
    QTest::newRow("accents dropped") << QStringList{u"Zoë"_s, u"Núñez"_s} << day << u".pdf"_s
                                     << u"Zoe_Nunez_2026-12-14.pdf"_s;
    QTest::newRow("blanks inside and around")
        << QStringList{u"  Max   Peter "_s} << day << u".pdf"_s << u"Max_Peter_2026-12-14.pdf"_s;
    QTest::newRow("no way out of the folder")
        << QStringList{u"../../etc/x"_s} << day << u".csv"_s << u"..-..-etc-x_2026-12-14.csv"_s;
    QTest::newRow("control characters and quotes")
        << QStringList{u"a\tb\"c:d*"_s} << day << u".csv"_s << u"a_b-c-d_2026-12-14.csv"_s;
    QTest::newRow("empty parts left out") << QStringList{u"Ausdruck"_s, QString(), u" / "_s} << day
                                          << u".pdf"_s << u"Ausdruck_2026-12-14.pdf"_s;
    QTest::newRow("no day") << QStringList{u"Kader"_s, u"A"_s} << QDate() << u".csv"_s << u"Kader_A.csv"_s;
}

void TestFileNames::suggested()
{
    QFETCH(QStringList, parts);
    QFETCH(QDate, day);
    QFETCH(QString, ending);
    QFETCH(QString, name);
    QCOMPARE(SuggestedFileName(parts, day, ending), name);
}

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
