// The lock beside the record file: every kind of thing a save may find at the
// lock's place is taken over or refused at once with what it is, also as
// another user than the one who left it; a lock that a running program holds
// is waited for, the pauses going to the caller's wait; every way to one
// file shares one lock.
#include "DataTestFiles.h"
#include "LockHolder.h"
#include "OtherUser.h"
#include "data/records/RecordFileLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;
using tolvanix::test::LockHolder;
using tolvanix::test::RunAsNobody;

namespace {

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Counts the pauses instead of sleeping.
class CountedWait : public LockWait
{
public:
    void pause(int milliseconds) override
    {
        ++pauses;
        ::usleep(useconds_t(milliseconds) * 1000);
    }
    void finished() override { ++finishes; }
    int pauses = 0;
    int finishes = 0;
};

// "taken", or the message of the refusal.
QByteArray Acquire(const QString& record, int timeoutMs, CountedWait* wait = nullptr)
{
    RecordFileLock lock(record);
    const std::optional<FileError> error = lock.acquire(timeoutMs, wait);
    return error ? error->message().toUtf8() : QByteArray("taken");
}

// Sets the time of last change `minutes` back.
bool MakeOld(const QString& path, int minutes)
{
    timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= minutes * 60;
    times[1] = times[0];
    return ::lutimes(Native(path).constData(), times) == 0;
}

// A lock file left behind by a program that was killed while it held it.
bool LeaveKilledLock(const QString& lockPath)
{
    LockHolder holder(lockPath);
    const bool locked = holder.locked();
    holder.kill();
    return locked && QFileInfo::exists(lockPath);
}

} // namespace

class TestRecordFileLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatLiesAtTheLocksPlace_data();
    void whatLiesAtTheLocksPlace();
    void anotherUsersLock_data();
    void anotherUsersLock();
    void runningHolderIsWaitedFor();
    void lockFilesAreTheGroups();
    void oneLockThroughAFolderLink();
};

void TestRecordFileLock::whatLiesAtTheLocksPlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome"); // "taken", or what the refusal names
    QTest::newRow("nothing") << u"nothing"_s << u"taken"_s;
    QTest::newRow("killed program's lock") << u"killed"_s << u"taken"_s;
    QTest::newRow("killed program's lock and .rmlock") << u"rmlock"_s << u"taken"_s;
    QTest::newRow("empty lock of a program killed while it made it") << u"empty"_s << u"taken"_s;
    QTest::newRow("FIFO") << u"fifo"_s << u"ist eine FIFO (benannte Pipe) und keine gewöhnliche Datei"_s;
    QTest::newRow("folder") << u"folder"_s << u"ist ein Ordner und keine gewöhnliche Datei"_s;
    QTest::newRow("dangling link") << u"dangling link"_s
                                   << u"ist eine symbolische Verknüpfung und keine gewöhnliche Datei"_s;
}

// Whatever lies there, the save learns at once what becomes of it: no pause.
void TestRecordFileLock::whatLiesAtTheLocksPlace()
{
    QFETCH(QString, kind);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    const QString record = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    const QString lockPath = record + u".lock"_s;
    if (kind == u"killed" || kind == u"rmlock") {
        QVERIFY(LeaveKilledLock(lockPath));
        if (kind == u"rmlock")
            QVERIFY(LeaveKilledLock(lockPath + u".rmlock"_s));
    } else if (kind == u"empty") {
        QVERIFY(WriteBytes(lockPath, QByteArray()));
        QVERIFY(MakeOld(lockPath, 1));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(Native(lockPath).constData(), 0644), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(u"Datenbank_Tolvanix.csv.lock"_s));
    } else if (kind == u"dangling link") {
        QVERIFY(QFile::link(dir.filePath(u"nirgends"_s), lockPath));
    }
    const QStringList before = FolderEntries(dir.path());

    CountedWait wait;
    const QByteArray result = Acquire(record, 5000, &wait);
    QCOMPARE(wait.pauses, 0);
    if (outcome == u"taken") {
        QCOMPARE(result, QByteArray("taken"));
        QCOMPARE(FolderEntries(dir.path()), QStringList()); // released, and nothing left over
    } else {
        QVERIFY2(QString::fromUtf8(result).contains(u"Die Sperrdatei \""_s + lockPath + u"\" "_s + outcome),
                 result.constData());
        QCOMPARE(FolderEntries(dir.path()), before); // what is not a lock stays
    }
}

void TestRecordFileLock::anotherUsersLock_data()
{
    QTest::addColumn<QString>("folder"); // how the shared folder is set up
    QTest::addColumn<int>("lockMode");
    QTest::addColumn<int>("ageMinutes");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("group folder, 0644") << u"shared"_s << 0644 << 0 << u"taken"_s;
    QTest::newRow("sticky folder") << u"sticky"_s << 0644 << 0
                                   << u"gehört einem anderen Benutzer (root) und stammt von einem beendeten "
                                      u"Programm; sie kann hier nicht gelöscht werden"_s;
    QTest::newRow("unreadable, fresh") << u"shared"_s << 0600 << 0 << u"kann nicht gelesen werden"_s;
    QTest::newRow("unreadable, old") << u"shared"_s << 0600 << 11 << u"taken"_s;
}

// A lock that a killed program of another user left in a folder both may
// write: the user nobody takes it over, or is told truthfully why not.
void TestRecordFileLock::anotherUsersLock()
{
    if (::geteuid() != 0)
        QSKIP("needs root to leave a lock as another user");
    QFETCH(QString, folder);
    QFETCH(int, lockMode);
    QFETCH(int, ageMinutes);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    QCOMPARE(::chmod(Native(dir.path()).constData(), folder == u"sticky" ? 01777 : 0777), 0);
    const QString record = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    const QString lockPath = record + u".lock"_s;
    QVERIFY(LeaveKilledLock(lockPath));
    QCOMPARE(::chmod(Native(lockPath).constData(), mode_t(lockMode)), 0);
    if (ageMinutes > 0)
        QVERIFY(MakeOld(lockPath, ageMinutes));

    const QByteArray result = RunAsNobody([&] { return Acquire(record, 300); });
    if (outcome == u"taken") {
        QCOMPARE(result, QByteArray("taken"));
        QVERIFY(!QFileInfo::exists(lockPath));
    } else {
        QVERIFY2(QString::fromUtf8(result).contains(u"Die Sperrdatei \""_s + lockPath + u"\" "_s + outcome),
                 result.constData());
        QVERIFY(QFileInfo::exists(lockPath));
    }
}

// A running holder is waited for, with pauses that go to the wait, which
// hears once that the waiting is over; when the holder ends, the lock is free.
void TestRecordFileLock::runningHolderIsWaitedFor()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    LockHolder holder(record + u".lock"_s);
    QVERIFY(holder.locked());
    CountedWait wait;
    const QByteArray refused = Acquire(record, 300, &wait);
    QVERIFY2(refused.contains("Ein anderes Tolvanix-Programm speichert gerade"), refused.constData());
    QVERIFY(wait.pauses > 0);
    QCOMPARE(wait.finishes, 1);
    holder.kill();
    QCOMPARE(Acquire(record, 0), QByteArray("taken"));
}

// Group members may take over a lock when its holder ends, also with the rules
// of older copies of the program, which open the lock file for writing.
void TestRecordFileLock::lockFilesAreTheGroups()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    const mode_t mask = ::umask(022);
    RecordFileLock lock(record);
    QVERIFY(!lock.acquire(0));
    ::umask(mask);
    struct stat info
    {};
    QCOMPARE(::stat(Native(record + u".lock"_s).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0664));
}

// A folder reached through a link and by its real path share the lock, also
// while the record file does not exist yet.
void TestRecordFileLock::oneLockThroughAFolderLink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"echt"_s));
    QVERIFY(QFile::link(dir.filePath(u"echt"_s), dir.filePath(u"verknüpft"_s)));
    const QString real = dir.filePath(u"echt/Datenbank_Tolvanix.csv"_s);
    const QString linked = dir.filePath(u"verknüpft/Datenbank_Tolvanix.csv"_s);
    QCOMPARE(RecordFileLock::LockPath(linked), RecordFileLock::LockPath(real));

    RecordFileLock first(linked);
    QVERIFY(!first.acquire(0));
    CountedWait wait;
    QVERIFY(Acquire(real, 100, &wait).contains("Ein anderes Tolvanix-Programm speichert gerade"));

    // A link to the file itself leads to the same lock too.
    QVERIFY(WriteBytes(real, "Datum\r\n"));
    QVERIFY(QFile::link(real, dir.filePath(u"Verweis.csv"_s)));
    QCOMPARE(RecordFileLock::LockPath(dir.filePath(u"Verweis.csv"_s)), RecordFileLock::LockPath(real));
}

QTEST_GUILESS_MAIN(TestRecordFileLock)
#include "tst_recordfilelock.moc"
