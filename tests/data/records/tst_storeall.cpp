// Storing many records in one change (the import's take-over): all of them
// behind the records now in the file, or none, also when another program
// stored meanwhile, stored one of the same measurements, or holds the lock.
#include "DataTestFiles.h"
#include "RecordSurnames.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

using tolvanix::test::Surnames;
using tolvanix::test::SurnamesInFile;

namespace {

QStringList Record(const QString& surname, const QString& time = u"10:30"_s)
{
    return {u"15.03.2016"_s, time,         u"männlich"_s,
            surname,         u"Max"_s,     u"15.03.2003"_s,
            u"D/C"_s,        u"Judo"_s,    QString(),
            u"160,0"_s,      u"80,0"_s,    u"50,0"_s,
            u"  19,53"_s,    u"  14,02"_s, u" 185,63"_s,
            u"  86,19"_s,    u"  25,63"_s, u"durchschnittlich entwickelt"_s};
}

struct Folder
{
    QTemporaryDir dir;
    RecordTable table;
    RecordDatabase database{dir.path(), table};
    QString path() const { return database.filePath(); }

    // The file holds Alt1 and Alt2, the table has read it.
    Folder()
    {
        RecordTable start;
        start.assign({start.row(0), Record(u"Alt1"_s), Record(u"Alt2"_s), {}});
        SaveRecordTableToFile(start, path());
        database.load();
    }
    // Another program stores a record.
    void storedElsewhere(const QStringList& record)
    {
        RecordTable other;
        RecordDatabase elsewhere(dir.path(), other);
        elsewhere.load();
        elsewhere.store(record);
    }
};

const QList<QStringList> kSquad{Record(u"Neu1"_s), Record(u"Neu2"_s), Record(u"Neu3"_s)};

} // namespace

class TestStoreAll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allBehindTheFile();
    void behindWhatAnotherProgramStored();
    void noneWhenOneWasStoredMeanwhile();
    void noneWhenTheLockIsHeld();
};

void TestStoreAll::allBehindTheFile()
{
    Folder folder;
    const RecordDatabase::SaveResult saved = folder.database.storeAll(kSquad);
    QCOMPARE(ErrorText(saved.error), QString());
    QVERIFY(!saved.conflict);
    const QStringList all{u"Alt1"_s, u"Alt2"_s, u"Neu1"_s, u"Neu2"_s, u"Neu3"_s};
    QCOMPARE(SurnamesInFile(folder.path()), all);
    QCOMPARE(Surnames(folder.table), all);
    QCOMPARE(folder.table.row(folder.table.rowCount() - 1), QStringList(ColumnCount));
    QVERIFY(!folder.database.hasUnsavedChanges());
}

void TestStoreAll::behindWhatAnotherProgramStored()
{
    Folder folder;
    folder.storedElsewhere(Record(u"Fremd"_s));
    QCOMPARE(ErrorText(folder.database.storeAll(kSquad).error), QString());
    const QStringList all{u"Alt1"_s, u"Alt2"_s, u"Fremd"_s, u"Neu1"_s, u"Neu2"_s, u"Neu3"_s};
    QCOMPARE(SurnamesInFile(folder.path()), all);
    QCOMPARE(Surnames(folder.table), all);
}

// Another program stored Neu2's measurement (same athlete, date and time)
// after the check: none of the three is stored, the table is the file's content.
void TestStoreAll::noneWhenOneWasStoredMeanwhile()
{
    Folder folder;
    folder.storedElsewhere(Record(u"NEU2"_s, u"10:30"_s));
    const RecordDatabase::SaveResult saved = folder.database.storeAll(kSquad);
    QCOMPARE(ErrorText(saved.error), QString());
    QVERIFY(saved.conflict);
    const QStringList file{u"Alt1"_s, u"Alt2"_s, u"NEU2"_s};
    QCOMPARE(SurnamesInFile(folder.path()), file);
    QCOMPARE(Surnames(folder.table), file);
    QVERIFY(!folder.database.hasUnsavedChanges());

    // The same measurement at another time is another measurement.
    folder.storedElsewhere(Record(u"Neu9"_s, u"11:00"_s));
    QVERIFY(!folder.database.storeAll({Record(u"Neu9"_s)}).conflict);
    QCOMPARE(SurnamesInFile(folder.path()), (file + QStringList{u"Neu9"_s, u"Neu9"_s}));
}

// A save that fails leaves nothing behind to be saved later: not in the table,
// not with the next change.
void TestStoreAll::noneWhenTheLockIsHeld()
{
    Folder folder;
    const QByteArray before = ReadBytes(folder.path());
    QLockFile lock(folder.path() + u".lock"_s);
    QVERIFY(lock.tryLock(0));
    folder.database.setLockTimeout(100);
    const RecordDatabase::SaveResult saved = folder.database.storeAll(kSquad);
    QVERIFY(saved.error);
    QCOMPARE(saved.error->kind, FileError::Kind::Locked);
    QCOMPARE(Surnames(folder.table), (QStringList{u"Alt1"_s, u"Alt2"_s}));
    QVERIFY(!folder.database.hasUnsavedChanges());
    QCOMPARE(ReadBytes(folder.path()), before);

    lock.unlock();
    QCOMPARE(ErrorText(folder.database.store(Record(u"Danach"_s)).error), QString());
    QCOMPARE(SurnamesInFile(folder.path()), (QStringList{u"Alt1"_s, u"Alt2"_s, u"Danach"_s}));
}

QTEST_GUILESS_MAIN(TestStoreAll)
#include "tst_storeall.moc"
