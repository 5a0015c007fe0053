// Where the program finds its files: beside the executable or in an
// installation's share/tolvanix, and where the record file lives for a
// portable, a read-only and an installed program folder.
#include "DataTestFiles.h"
#include "data/records/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

const QByteArray kHeaderLine = QByteArray(
    "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;"
    "\"K\xF6rperh\xF6he stehend [cm]\";\"K\xF6rperh\xF6he sitzend [cm]\";\"K\xF6rpermasse [kg]\";"
    "\"BMI [kg/m\xB2]\";\"Zeitpunkt max. Wachstumsschub [Jahre]\";\"gesch\xE4tzte Erwachsenenh\xF6he [cm]\";"
    "\"prozentuale Erwachsenenh\xF6he [%]\";\"Wachstumsreserve [cm]\";Ergebnis\r\n");
const QByteArray kNewRecordLine = QByteArray(17, ';') + "\r\n";

constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kWritableFolder = kReadOnlyFolder | QFile::WriteOwner;

// A temporary root with usr/bin and, when asked, usr/share/tolvanix, as an
// installed package lays them out.
struct Installation
{
    QTemporaryDir root;
    QString bin;
    QString share;

    explicit Installation(bool withShare)
        : bin(root.filePath(u"usr/bin"_s)), share(root.filePath(u"usr/share/tolvanix"_s))
    {
        QDir().mkpath(bin);
        if (withShare)
            QDir().mkpath(share);
    }
    ~Installation() { QFile::setPermissions(bin, kWritableFolder); }
};

} // namespace

class TestProgramFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_temporaryHome;
    QDir m_dataHome; // where the user's data folders are

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_temporaryHome.isValid());
        SetProgramNames();
#ifdef Q_OS_WIN
        // Windows names the folder itself (%APPDATA%), whatever the environment
        // says: Qt's test folder for it stands in, so the user's stays untouched.
        QStandardPaths::setTestModeEnabled(true);
        m_dataHome.setPath(
            QFileInfo(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).path());
        QVERIFY(QDir().mkpath(m_dataHome.path()));
#else
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_temporaryHome.path()));
        m_dataHome.setPath(m_temporaryHome.path());
#endif
    }

    void init()
    {
        QDir(m_dataHome.filePath(u"Tolvanix"_s)).removeRecursively();
    }

    void installedDataFolderIsShareBesideBin()
    {
        Installation installation(true);
        QCOMPARE(InstalledDataFolder(installation.bin), installation.share);
    }

    void findProgramFile_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected"); // "bin", "share" or empty

        QTest::newRow("beside the program only") << true << false << u"bin"_s;
        QTest::newRow("installed only") << false << true << u"share"_s;
        QTest::newRow("beside the program wins") << true << true << u"bin"_s;
        QTest::newRow("nowhere") << false << false << QString();
    }

    void findProgramFile()
    {
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, expected);

        Installation installation(true);
        const QString name = u"Manual_Wachstumsprognose.pdf"_s;
        if (beside)
            QVERIFY(WriteBytes(QDir(installation.bin).filePath(name), "bin"));
        if (installed)
            QVERIFY(WriteBytes(QDir(installation.share).filePath(name), "share"));

        const QString found = FindProgramFile(name, installation.bin);
        if (expected.isEmpty())
            QCOMPARE(found, QString());
        else
            QCOMPARE(ReadBytes(found), expected.toUtf8());
    }

    void aFolderOfTheFilesNameIsNoFile()
    {
        Installation installation(true);
        QVERIFY(QDir(installation.bin).mkdir(u"organisation.ini"_s));
        QVERIFY(WriteBytes(QDir(installation.share).filePath(u"organisation.ini"_s), "share"));
        QCOMPARE(FindProgramFile(u"organisation.ini"_s, installation.bin),
                 QDir(installation.share).filePath(u"organisation.ini"_s));
    }

    void locateRecordFile_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("inUserDataFolder");

        QTest::newRow("writable portable folder") << false << false << false;
        QTest::newRow("read-only portable folder") << false << true << true;
        QTest::newRow("installed, read-only") << true << true << true;
        // An administrator could write into /usr/bin; the program still does not.
        QTest::newRow("installed, writable") << true << false << true;
    }

    void locateRecordFile()
    {
        QFETCH(bool, installed);
        QFETCH(bool, readOnly);
        QFETCH(bool, inUserDataFolder);

        Installation installation(installed);
        if (readOnly) {
#ifdef Q_OS_WIN
            if (!installed)
                QSKIP("Windows has no read-only folders by mode bits (its read-only attribute does not stop "
                      "writing into a folder; only an access control list would)");
#endif
            QVERIFY(QFile::setPermissions(installation.bin, kReadOnlyFolder));
        }

        const RecordFileLocation location = LocateRecordFile(installation.bin);
        QCOMPARE(location.inUserDataFolder, inUserDataFolder);
        const QString folder = inUserDataFolder ? m_dataHome.filePath(u"Tolvanix"_s) : installation.bin;
        QCOMPARE(location.folder, folder);
        QCOMPARE(location.filePath(), QDir(folder).filePath(u"Datenbank_Tolvanix.csv"_s));
    }

    void firstStartInTheUserDataFolderCreatesTheFile()
    {
        Installation installation(true);
        const RecordFileLocation location = LocateRecordFile(installation.bin);
        QVERIFY(location.inUserDataFolder);

        QCOMPARE(ErrorText(CreateRecordFileIfMissing(location)), QString());
        QCOMPARE(ReadBytes(location.filePath()), kHeaderLine + kNewRecordLine);
        QCOMPARE(FolderEntries(installation.bin), QStringList());
    }

    void existingFileInTheUserDataFolderIsKept()
    {
        Installation installation(true);
        const RecordFileLocation location = LocateRecordFile(installation.bin);
        QVERIFY(QDir().mkpath(location.folder));
        const QByteArray records = kHeaderLine + "15.03.2016;10:30;m\xE4nnlich;Muster\r\n" + kNewRecordLine;
        QVERIFY(WriteBytes(location.filePath(), records));

        QCOMPARE(ErrorText(CreateRecordFileIfMissing(location)), QString());
        QCOMPARE(ReadBytes(location.filePath()), records);
    }

    void nothingIsCreatedBesideTheProgram()
    {
        Installation installation(false);
        const RecordFileLocation location = LocateRecordFile(installation.bin);
        QVERIFY(!location.inUserDataFolder);

        QCOMPARE(ErrorText(CreateRecordFileIfMissing(location)), QString());
        QCOMPARE(FolderEntries(installation.bin), QStringList());
        QVERIFY(!QFileInfo::exists(m_dataHome.filePath(u"Tolvanix"_s)));
    }

    void userDataFolderThatCannotBeMadeIsReported()
    {
        // A file where the folder should be: mkdir fails, for the administrator too.
        QVERIFY(WriteBytes(m_dataHome.filePath(u"Tolvanix"_s), "in the way"));
        Installation installation(true);
        const std::optional<FileError> error = CreateRecordFileIfMissing(LocateRecordFile(installation.bin));
        QVERIFY(error);
        QCOMPARE(error->kind, FileError::Kind::Create);
        QVERIFY2(error->message().contains(u"Datenbank_Tolvanix.csv"_s), qPrintable(error->message()));
        QFile::remove(m_dataHome.filePath(u"Tolvanix"_s));
    }
};

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
