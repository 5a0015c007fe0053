// Two programs on one record file: each change is made on the file as it is
// on disk at that moment, under the lock beside the file. A change that names
// a record another program changed or deleted writes nothing; records that
// another program stored are never lost.
#include "DataTestFiles.h"
#include "RecordSurnames.h"
#ifndef Q_OS_WIN
#include "LockHolder.h"
#endif
#include "data/records/AthleteRecord.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;
#ifndef Q_OS_WIN
using tolvanix::test::LockHolder;
#endif

using tolvanix::test::Surnames;
using tolvanix::test::SurnamesInFile;

namespace {

QStringList Record(const QString& surname, const QString& remark = u"-"_s)
{
    return {u"15.03.2016"_s, u"10:30"_s,   u"männlich"_s,
            surname,         u"Max"_s,     u"15.03.2003"_s,
            u"D/C"_s,        u"Judo"_s,    remark,
            u"  160,0"_s,    u"   80,0"_s, u"   50,0"_s,
            u"  19,53"_s,    u"  14,02"_s, u"185,63"_s,
            u"  86,19"_s,    u"25,63"_s,   u"durchschnittlich entwickelt"_s};
}

// A folder whose record file holds Alt1, Alt2 and Alt3.
struct SharedFile
{
    QTemporaryDir dir;
    QString path() const { return QDir(dir.path()).filePath(RecordDatabase::fileName()); }

    SharedFile()
    {
        RecordTable table;
        table.assign({table.row(0), Record(u"Alt1"_s), Record(u"Alt2"_s), Record(u"Alt3"_s), {}});
        SaveRecordTableToFile(table, path());
    }
};

} // namespace

class TestRecordSharing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storesOfTwoProgramsAreBothKept();
    void changeOnTheCurrentFile_data();
    void changeOnTheCurrentFile();
    void ownRecordWithEmptyCellsStaysRecognised();
    void lockHeldByAnotherProgram();
    void lockHeldInThisProcess();
};

// Each copy's store goes behind what the file holds now; the table that saved
// shows the other copy's records too.
void TestRecordSharing::storesOfTwoProgramsAreBothKept()
{
    SharedFile file;
    RecordTable tableA;
    RecordTable tableB;
    RecordDatabase a(file.dir.path(), tableA);
    RecordDatabase b(file.dir.path(), tableB);
    QCOMPARE(ErrorText(a.load()), QString());
    QCOMPARE(ErrorText(b.load()), QString());

    QCOMPARE(ErrorText(a.store(Record(u"VonA"_s)).error), QString());
    QCOMPARE(ErrorText(b.store(Record(u"VonB"_s)).error), QString());
    const QStringList all{u"Alt1"_s, u"Alt2"_s, u"Alt3"_s, u"VonA"_s, u"VonB"_s};
    QCOMPARE(SurnamesInFile(file.path()), all);
    QCOMPARE(Surnames(tableB), all);
    QCOMPARE(tableB.row(6), QStringList(ColumnCount)); // the new-record row is empty again

    // A stores again and sees B's record afterwards.
    QCOMPARE(ErrorText(a.store(Record(u"VonA2"_s)).error), QString());
    QCOMPARE(Surnames(tableA), all + QStringList{u"VonA2"_s});
    QCOMPARE(SurnamesInFile(file.path()), Surnames(tableA));
    QCOMPARE(FolderEntries(file.dir.path()), QStringList{RecordDatabase::fileName()}); // no lock left
}

void TestRecordSharing::changeOnTheCurrentFile_data()
{
    QTest::addColumn<QString>("change");    // what this program does to Alt2
    QTest::addColumn<QString>("meanwhile"); // what the other did after both loaded
    QTest::addColumn<bool>("conflict");
    QTest::addColumn<QStringList>("result"); // the surnames in the file afterwards
    QTest::addColumn<int>("recordsKept");

    const auto names = [](const char* list) {
        return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
    };
    QTest::newRow("change, nothing else")
        << u"change"_s << u"nothing"_s << false << names("Alt1 Neu Alt3") << 0;
    QTest::newRow("change, other stored")
        << u"change"_s << u"store"_s << false << names("Alt1 Neu Alt3 Fremd") << 0;
    QTest::newRow("change, other deleted the row above")
        << u"change"_s << u"delete Alt1"_s << false << names("Neu Alt3") << 0;
    QTest::newRow("change, other changed it")
        << u"change"_s << u"change Alt2"_s << true << names("Alt1 Alt2 Alt3") << 0;
    QTest::newRow("change, other deleted it")
        << u"change"_s << u"delete Alt2"_s << true << names("Alt1 Alt3") << 0;
    QTest::newRow("change, spreadsheet added a line")
        << u"change"_s << u"spreadsheet"_s << false << names("Alt1 Neu Alt3 Tabelle") << 0;
    QTest::newRow("delete, other stored")
        << u"delete"_s << u"store"_s << false << names("Alt1 Alt3 Fremd") << 0;
    QTest::newRow("delete, other deleted it")
        << u"delete"_s << u"delete Alt2"_s << true << names("Alt1 Alt3") << 0;
    QTest::newRow("delete, other changed it")
        << u"delete"_s << u"change Alt2"_s << true << names("Alt1 Alt2 Alt3") << 0;
    QTest::newRow("delete all, other stored")
        << u"delete all"_s << u"store"_s << false << names("Fremd") << 1;
    QTest::newRow("delete all, spreadsheet added a line")
        << u"delete all"_s << u"spreadsheet"_s << false << names("Tabelle") << 1;
    QTest::newRow("delete all, other changed one")
        << u"delete all"_s << u"change Alt2"_s << true << names("Alt1 Alt2 Alt3") << 0;
    QTest::newRow("store, spreadsheet added a line")
        << u"store"_s << u"spreadsheet"_s << false << names("Alt1 Alt2 Alt3 Tabelle Neu") << 0;
}

// This program changes Alt2 after another program (locking, or a spreadsheet
// that does not lock) changed the file: the change is made on the file's
// content, or, when Alt2 is not there unchanged, nothing is written.
void TestRecordSharing::changeOnTheCurrentFile()
{
    QFETCH(QString, change);
    QFETCH(QString, meanwhile);
    QFETCH(bool, conflict);
    QFETCH(QStringList, result);
    QFETCH(int, recordsKept);

    SharedFile file;
    RecordTable mine;
    RecordTable other;
    RecordDatabase database(file.dir.path(), mine);
    RecordDatabase otherDatabase(file.dir.path(), other);
    QCOMPARE(ErrorText(database.load()), QString());
    QCOMPARE(ErrorText(otherDatabase.load()), QString());
    const QList<QByteArray> words = meanwhile.toUtf8().split(' ');
    const int otherRow =
        words.size() > 1 ? int(Surnames(other).indexOf(QString::fromUtf8(words[1]))) + 1 : -1;
    if (words[0] == "store")
        QVERIFY(!otherDatabase.store(Record(u"Fremd"_s)).error);
    else if (words[0] == "delete")
        QVERIFY(!otherDatabase.deleteRecord(otherRow).error);
    else if (words[0] == "change")
        QVERIFY(!otherDatabase.changeCell(otherRow, RecordColumn::Remark, u"geändert"_s).error);
    else if (words[0] == "spreadsheet") { // a record row put in before the empty last row, in place
        const QByteArray row = QByteArray("01.02.2017;09:00;weiblich;Tabelle\r\n") + QByteArray(17, ';');
        QVERIFY(WriteBytes(file.path(), ReadBytes(file.path()).replace(QByteArray(17, ';'), row)));
    }
    const QByteArray before = ReadBytes(file.path());

    RecordDatabase::SaveResult saved;
    if (change == u"change")
        saved = database.changeCell(2, RecordColumn::Surname, u"Neu"_s);
    else if (change == u"delete")
        saved = database.deleteRecord(2);
    else if (change == u"delete all")
        saved = database.deleteAll();
    else
        saved = database.store(Record(u"Neu"_s));

    QCOMPARE(ErrorText(saved.error), QString());
    QCOMPARE(saved.conflict, conflict);
    QCOMPARE(saved.recordsKept, recordsKept);
    QCOMPARE(SurnamesInFile(file.path()), result);
    QCOMPARE(Surnames(mine), result); // the table is the file's content
    QVERIFY(!database.hasUnsavedChanges());
    if (conflict)
        QCOMPARE(ReadBytes(file.path()), before);
    if (words[0] == "change")
        QVERIFY(ReadBytes(file.path()).contains("Alt2;Max;15.03.2003;D/C;Judo;ge\xE4ndert;"));
}

// A record this program stored with empty cells reads back with blanks in
// them; after another program wrote the file it must still be recognised.
void TestRecordSharing::ownRecordWithEmptyCellsStaysRecognised()
{
    SharedFile file;
    RecordTable mine;
    RecordTable other;
    RecordDatabase database(file.dir.path(), mine);
    RecordDatabase otherDatabase(file.dir.path(), other);
    QCOMPARE(ErrorText(database.load()), QString());
    QStringList sparse = Record(u"Leer"_s, QString());
    sparse[RecordColumn::Squad] = QString();
    sparse[RecordColumn::Remark] = u"zwei\r\nZeilen"_s;
    QCOMPARE(ErrorText(database.store(sparse).error), QString());
    QCOMPARE(ErrorText(otherDatabase.load()), QString());
    QCOMPARE(ErrorText(otherDatabase.store(Record(u"Fremd"_s)).error), QString());

    const RecordDatabase::SaveResult saved = database.changeCell(4, RecordColumn::Sport, u"Ringen"_s);
    QCOMPARE(ErrorText(saved.error), QString());
    QVERIFY(!saved.conflict);
    RecordTable back;
    QCOMPARE(ErrorText(LoadRecordTableFromFile(file.path(), back)), QString());
    QCOMPARE(Surnames(back), (QStringList{u"Alt1"_s, u"Alt2"_s, u"Alt3"_s, u"Leer"_s, u"Fremd"_s}));
    QCOMPARE(back.cell(4, RecordColumn::Sport), u"Ringen"_s);
    QCOMPARE(back.cell(4, RecordColumn::Remark), u"zwei\nZeilen"_s);
}

// While another program holds the lock nothing is written and the change is
// kept; once that program is gone (killed, its lock file left behind) the
// lock is taken over and the kept change saved.
void TestRecordSharing::lockHeldByAnotherProgram()
{
#ifdef Q_OS_WIN
    QSKIP("The other program is a fork() of this test, which Windows does not have");
#else
    SharedFile file;
    const QByteArray before = ReadBytes(file.path());
    LockHolder holder(file.path() + u".lock"_s);
    QVERIFY(holder.locked());

    RecordTable table;
    RecordDatabase database(file.dir.path(), table);
    database.setLockTimeout(300);
    QCOMPARE(ErrorText(database.load()), QString());
    const RecordDatabase::SaveResult refused = database.store(Record(u"Wartet"_s));
    QVERIFY(refused.error);
    QCOMPARE(refused.error->kind, FileError::Kind::Locked);
    QCOMPARE(
        refused.error->message(),
        u"Datei \""_s + QDir::toNativeSeparators(file.path()) +
            u"\" kann gerade nicht gespeichert werden. Ein anderes Tolvanix-Programm speichert gerade in "
            u"diese Datei (Sperrdatei \""_s +
            QDir::toNativeSeparators(file.path()) + u".lock\"); nach 0,3 Sekunden Warten wurde aufgegeben"_s);
    QCOMPARE(ReadBytes(file.path()), before);
    QVERIFY(database.hasUnsavedChanges());
    QCOMPARE(Surnames(table), (QStringList{u"Alt1"_s, u"Alt2"_s, u"Alt3"_s, u"Wartet"_s}));

    holder.kill();
    QVERIFY(QFileInfo::exists(file.path() + u".lock"_s));
    QCOMPARE(ErrorText(database.save()), QString());
    QVERIFY(!database.hasUnsavedChanges());
    QCOMPARE(SurnamesInFile(file.path()), (QStringList{u"Alt1"_s, u"Alt2"_s, u"Alt3"_s, u"Wartet"_s}));
    QCOMPARE(FolderEntries(file.dir.path()), QStringList{RecordDatabase::fileName()});
#endif
}

// A lock this very process holds (as another object of it would) is waited
// for like any other, not mistaken for a lock file that cannot be made.
void TestRecordSharing::lockHeldInThisProcess()
{
    SharedFile file;
    QLockFile lock(file.path() + u".lock"_s);
    QVERIFY(lock.tryLock(0));
    RecordTable table;
    RecordDatabase database(file.dir.path(), table);
    database.setLockTimeout(200);
    const RecordDatabase::SaveResult refused = database.store(Record(u"Wartet"_s));
    QVERIFY(refused.error);
    QCOMPARE(refused.error->kind, FileError::Kind::Locked);
    lock.unlock();
    QCOMPARE(ErrorText(database.save()), QString());
    QCOMPARE(SurnamesInFile(file.path()), (QStringList{u"Alt1"_s, u"Alt2"_s, u"Alt3"_s, u"Wartet"_s}));
}

QTEST_GUILESS_MAIN(TestRecordSharing)
#include "tst_recordsharing.moc"
