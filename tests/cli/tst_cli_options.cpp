// The one date rule of every date option of tolvanix-cli: TT.MM.JJJJ as the
// record file writes dates, nothing before or after, in the years 1900 to
// 2100; --test may add " H:MM". Each command, run as the built executable,
// takes or refuses the same texts.
#include "CliRun.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kRecords = QStringLiteral(TOLVANIX_FIXTURES_DIR "/history/golden/records.csv");

// The command line of one date option with `date` as its value.
using Command = QStringList (*)(const QString& date, const QString& folder);

QStringList Assess(const QString& birth, const QString& test)
{
    return {u"assess"_s, u"--sex"_s, u"männlich"_s,  u"--birth"_s, birth,           u"--test"_s, test,
            u"--mass"_s, u"50,0"_s,  u"--sitting"_s, u"80,0"_s,    u"--standing"_s, u"160,0"_s};
}

struct DateOption
{
    const char* name;
    Command command;
    bool takesTime;
};

const DateOption kOptions[] = {
    {"assess --birth", [](const QString& d, const QString&) { return Assess(d, u"15.03.2016"_s); }, false},
    {"assess --test", [](const QString& d, const QString&) { return Assess(u"15.03.2003"_s, d); }, true},
    {"history --today",
     [](const QString& d, const QString&) {
         return QStringList{u"history"_s, kRecords, u"--today"_s, d};
     },
     false},
    {"history --birth",
     [](const QString& d, const QString&) {
         return QStringList{u"history"_s, kRecords, u"--athlete"_s, u"Muster, Max"_s, u"--birth"_s, d};
     },
     false},
    {"squad --today",
     [](const QString& d, const QString&) {
         return QStringList{u"squad"_s, kRecords, u"--today"_s, d};
     },
     false},
    {"batch --today",
     [](const QString& d, const QString& folder) {
         return QStringList{u"batch"_s,
                            folder + u"/Kader.csv"_s,
                            u"--output"_s,
                            folder + u"/Ergebnis.csv"_s,
                            u"--force"_s,
                            u"--today"_s,
                            d};
     },
     false},
};

} // namespace

class TestCliOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneDateRule_data();
    void oneDateRule();
};

void TestCliOptions::oneDateRule_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("taken");
    const struct
    {
        const char* name;
        const char16_t* text;
        bool taken;
        bool withTime; // a time: taken only by --test
    } dates[] = {
        {"two digits", u"15.03.2016", true, false},
        {"one digit", u"5.3.2016", true, false},
        {"first day of 1900", u"01.01.1900", true, false},
        {"last day of 2100", u"31.12.2100", true, false},
        {"blank before", u" 15.03.2016", false, false},
        {"blank behind", u"15.03.2016 ", false, false},
        {"tab before", u"\t15.03.2016", false, false},
        {"no-break space behind", u"15.03.2016\u00a0", false, false},
        {"two-digit year", u"15.03.16", false, false},
        {"point after the year", u"15.03.2016.", false, false},
        {"sign", u"+5.03.2016", false, false},
        {"Arabic-Indic digits", u"١٥.٠٣.٢٠١٦", false, false},
        {"day that does not exist", u"30.02.2016", false, false},
        {"before 1900", u"31.12.1899", false, false},
        {"after 2100", u"01.01.2101", false, false},
        {"with a time", u"15.03.2016 10:30", true, true},
        {"with a one-digit hour", u"15.03.2016 9:05", true, true},
        {"two blanks before the time", u"15.03.2016  10:30", false, true},
        {"blank behind the time", u"15.03.2016 10:30 ", false, true},
        {"hour 24", u"15.03.2016 24:00", false, true},
        {"one-digit minute", u"15.03.2016 10:3", false, true},
    };
    for (int o = 0; o < int(std::size(kOptions)); ++o) {
        for (const auto& date : dates) {
            const bool taken = date.taken && (!date.withTime || kOptions[o].takesTime);
            QTest::newRow(
                qPrintable(QString::fromLatin1(kOptions[o].name) + u", "_s + QString::fromLatin1(date.name)))
                << o << QString::fromUtf16(date.text) << taken;
        }
    }
}

// A date the rule refuses is a usage error (2) for every option.
void TestCliOptions::oneDateRule()
{
    QFETCH(int, option);
    QFETCH(QString, date);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    QVERIFY(tolvanix::test::WriteBytes(
        dir.filePath(u"Kader.csv"_s),
        "Kopf\r\n15.03.2016;10:30;m\xE4nnlich;Muster;Max;15.03.2003;A;Judo;;160,0;80,0;50,0\r\n"));
    const QStringList args = kOptions[option].command(date, dir.path());
    const tolvanix::test::CliRun run = tolvanix::test::RunCli(args.first(), args.mid(1));
    QVERIFY2(run.exitCode == (taken ? 0 : 2), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_cli_options.moc"
