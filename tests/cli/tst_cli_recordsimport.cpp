// tolvanix-cli records import, run as the built executable: the golden cases
// of tests/fixtures/recordsimport (record files after the import worked out by
// model.py from the rules, the printed texts written by hand), run by a copy
// of the tool whose organisation.ini names the academy's squads; then what
// stores nothing: no --yes, --dry-run, a wrong call.
#include "CliRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using tolvanix::test::CopyWritable;
using tolvanix::test::GoldenCases;
using tolvanix::test::ReadBytes;

namespace {

const QString kFixtures = QStringLiteral(TOLVANIX_FIXTURES_DIR "/recordsimport");

struct Output
{
    int status = -1;
    QString out;
    QString err;
};

// A copy of the tool with the academy's organisation.ini beside it, and a
// copy of a case's record file.
class Academy
{
public:
    explicit Academy(const QString& caseName)
    {
        CopyWritable(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli" TOLVANIX_EXE_SUFFIX), tool());
        QFile::setPermissions(tool(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CopyWritable(kFixtures + u"/organisation.ini"_s, m_dir.filePath(u"organisation.ini"_s));
        CopyWritable(kFixtures + u'/' + caseName + u"/Datenbank_Tolvanix.csv"_s, records());
        m_import = kFixtures + u'/' + caseName + u"/Import.csv"_s;
    }
    QString tool() const { return m_dir.filePath(QStringLiteral("tolvanix-cli" TOLVANIX_EXE_SUFFIX)); }
    QString records() const { return m_dir.filePath(u"Datenbank_Tolvanix.csv"_s); }

    Output run(const QStringList& options) const
    {
        QProcess process;
        process.start(tool(), QStringList{u"records"_s, u"import"_s, records(), m_import} + options);
        Output output;
        if (!process.waitForFinished(60000))
            return output;
        output.status = process.exitCode();
        output.out = QString::fromUtf8(process.readAllStandardOutput());
        output.err = QString::fromUtf8(process.readAllStandardError());
        return output;
    }

private:
    QTemporaryDir m_dir;
    QString m_import;
};

// An expected text with the record file's path put in.
QString Expected(const QString& caseName, const QString& file, const QString& records)
{
    const QString path = kFixtures + u'/' + caseName + u'/' + file;
    if (!QFile::exists(path))
        return QString();
    return QString::fromUtf8(ReadBytes(path)).replace(u"@FILE@"_s, QDir::toNativeSeparators(records));
}

} // namespace

class TestCliRecordsImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void golden_data();
    void golden();
    void withoutYesNothingIsStored_data();
    void withoutYesNothingIsStored();
    void builtInSquads();
    void usage_data();
    void usage();
};

void TestCliRecordsImport::golden_data()
{
    QTest::addColumn<QString>("caseName");
    for (const QString& name : GoldenCases(kFixtures))
        QTest::newRow(qPrintable(name)) << name;
}

void TestCliRecordsImport::golden()
{
    QFETCH(QString, caseName);
    const Academy academy(caseName);
    const QByteArray before = ReadBytes(academy.records());
    const Output output = academy.run({u"--yes"_s});
    const QString folder = kFixtures + u'/' + caseName;
    QCOMPARE(output.err, Expected(caseName, u"expected-err.txt"_s, academy.records()));
    QCOMPARE(output.out, Expected(caseName, u"expected-out.txt"_s, academy.records()));
    QCOMPARE(output.status, QString::fromLatin1(ReadBytes(folder + u"/status"_s)).trimmed().toInt());
    const bool stores = QFile::exists(folder + u"/expected.csv"_s);
    QCOMPARE(ReadBytes(academy.records()), stores ? ReadBytes(folder + u"/expected.csv"_s) : before);
    QCOMPARE(QDir(QFileInfo(academy.records()).path()).entryList(QDir::Files).size(),
             3); // no lock, no temporary file
}

void TestCliRecordsImport::withoutYesNothingIsStored_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("last");
    QTest::newRow("no --yes") << QStringList{} << 1 << u"Ohne --yes wird nichts gespeichert.\n"_s;
    QTest::newRow("--dry-run") << QStringList{u"--dry-run"_s} << 0
                               << u"Probelauf: es wurde nichts gespeichert.\n"_s;
    QTest::newRow("--yes --dry-run") << QStringList{u"--yes"_s, u"--dry-run"_s} << 0
                                     << u"Probelauf: es wurde nichts gespeichert.\n"_s;
}

// The listing is what --yes would do; the file stays as it was.
void TestCliRecordsImport::withoutYesNothingIsStored()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, last);
    const Academy academy(u"slip"_s);
    const QByteArray before = ReadBytes(academy.records());
    const Output output = academy.run(options);
    QCOMPARE(output.status, status);
    QCOMPARE(output.err, QString());
    const QString listing =
        Expected(u"slip"_s, u"expected-out.txt"_s, academy.records()).section(u'\n', 0, 2);
    QCOMPARE(output.out, listing + u'\n' + last);
    QCOMPARE(ReadBytes(academy.records()), before);
}

// Without a list of its own, the organisation's squads are the six of old.
void TestCliRecordsImport::builtInSquads()
{
    QTemporaryDir dir;
    const QString records = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    CopyWritable(kFixtures + u"/duplicates/Datenbank_Tolvanix.csv"_s, records);
    const tolvanix::test::CliRun run =
        tolvanix::test::RunCli(u"records"_s, {u"import"_s, records, kFixtures + u"/duplicates/Import.csv"_s});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.section(u'\n', 0, 0),
             u"Zeile 2: Kader „U15“ gehört nicht zu den Kadern der Organisation (ohne, A, B, C, D/C, D)."_s);
}

void TestCliRecordsImport::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no import file") << QStringList{u"import"_s, u"a.csv"_s} << u"Es fehlt die Importdatei."_s;
    QTest::newRow("three files") << QStringList{u"import"_s, u"a.csv"_s, u"b.csv"_s, u"c.csv"_s}
                                 << u"Nur 2 Dateien angeben, nicht 3."_s;
    QTest::newRow("--dry-run of add")
        << QStringList{u"add"_s, u"a.csv"_s, u"--dry-run"_s} << u"--dry-run gilt nur für import."_s;
}

void TestCliRecordsImport::usage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const tolvanix::test::CliRun run = tolvanix::test::RunCli(u"records"_s, args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.section(u'\n', 0, 0), message);
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(TestCliRecordsImport)
#include "tst_cli_recordsimport.moc"
