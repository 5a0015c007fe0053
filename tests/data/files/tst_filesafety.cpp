// Replacing and reading files safely: every kind of target a save may meet,
// a file that appears while a save without --force writes, and inputs that
// are no regular files, too large or larger than memory. (The harness's time
// limit catches a read that would block on a FIFO.)
#include "DataTestFiles.h"
#include "FailDevice.h"
#include "OtherUser.h"
#include "data/files/FileReplacement.h"
#include "data/files/InputFile.h"
#include "data/files/WrittenOutput.h"
#include "data/import/ImportFile.h"
#include "data/import/ImportTable.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;
using tolvanix::test::NobodyId;
using tolvanix::test::RunAsNobody;

namespace {

const QByteArray kOld = "alter Inhalt\r\n";
const QByteArray kNew = "neuer Inhalt\r\n";

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat Status(const QString& path)
{
    struct stat info
    {};
    if (::lstat(Native(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Writes kNew through a FileReplacement; returns the error message or "".
QByteArray Replace(const QString& path, FileReplacement::Existing existing)
{
    const std::optional<FileError> error = ReplaceFile(path, existing, [](QIODevice& device) {
        return device.write(kNew) == kNew.size() ? std::nullopt : std::optional<QString>(u"kurz"_s);
    });
    return error ? error->message().toUtf8() : QByteArray();
}

bool MakeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = Native(path);
    if (fd < 0 || std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return made;
}

bool ChangeOwner(const QString& path, unsigned owner)
{
    return ::lchown(Native(path).constData(), owner, owner) == 0;
}

// What a virtual-memory limit must leave free for the process as it is now.
rlim_t VirtualSize()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
}

} // namespace

class TestFileSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaceTargets_data();
    void replaceTargets();
    void fileAppearingWhileWritingIsKept();
    void failedWriterLeavesNothing();
    void inputKinds_data();
    void inputKinds();
    void fileLoadersRefuseAtOnce();
    void lackOfMemoryIsTooLarge();
    void accessListAndAttributesKept();
    void leftoversOfEndedProcessesRemoved();
    void checkedWritingNotesFailure();
};

void TestFileSafety::replaceTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<bool>("force");
    // "replaced", "kept" (the old content stays) or "created"; with the message's end.
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("mode");  // of the file written, -1: not checked
    QTest::addColumn<int>("owner"); // likewise

    const int fresh = int(0666 & ~CurrentUmask());
    const int root = 0;
    const int nobody = int(NobodyId);
    QTest::newRow("new file") << u"new"_s << false << true << u"created"_s << QString() << fresh << root;
    QTest::newRow("file 0640") << u"0640"_s << false << true << u"replaced"_s << QString() << 0640 << root;
    QTest::newRow("file 0444, as root")
        << u"0444"_s << false << true << u"replaced"_s << QString() << 0444 << root;
    QTest::newRow("file 0444, as its owner")
        << u"0444"_s << true << true << u"kept"_s << u"kann nicht erstellt werden. Zugriff verweigert"_s << -1
        << -1;
    QTest::newRow("file of another owner, as root")
        << u"of nobody"_s << false << true << u"replaced"_s << QString() << 0664 << nobody;
    // A user may not give a file away: it becomes theirs, its mode stays.
    QTest::newRow("file of another owner, as a user")
        << u"of root"_s << true << true << u"replaced"_s << QString() << 0666 << nobody;
    QTest::newRow("FIFO")
        << u"fifo"_s << false << true << u"kept"_s
        << u"Das Ziel ist eine FIFO (benannte Pipe) und keine gewöhnliche Datei; es wird nicht "
           u"ersetzt"_s
        << -1 << -1;
    QTest::newRow("device node")
        << u"device"_s << false << true << u"kept"_s
        << u"Das Ziel ist eine Gerätedatei und keine gewöhnliche Datei; es wird nicht "
           u"ersetzt"_s
        << -1 << -1;
    QTest::newRow("socket") << u"socket"_s << false << true << u"kept"_s
                            << u"Das Ziel ist ein Socket und keine gewöhnliche Datei; es wird nicht ersetzt"_s
                            << -1 << -1;
    QTest::newRow("folder") << u"folder"_s << false << true << u"kept"_s
                            << u"Das Ziel ist ein Ordner und keine gewöhnliche Datei; es wird nicht ersetzt"_s
                            << -1 << -1;
    QTest::newRow("symbolic link") << u"link"_s << false << true << u"replaced"_s << QString() << 0640
                                   << root;
    QTest::newRow("dangling link") << u"dangling"_s << false << true << u"created"_s << QString() << fresh
                                   << root;
    QTest::newRow("link to a FIFO")
        << u"link to fifo"_s << false << true << u"kept"_s
        << u"Das Ziel ist eine FIFO (benannte Pipe) und keine gewöhnliche Datei; es "
           u"wird nicht ersetzt"_s
        << -1 << -1;
    QTest::newRow("link loop") << u"loop"_s << false << true << u"kept"_s
                               << u"kann nicht erstellt werden. Zu viele Ebenen symbolischer Verknüpfungen"_s
                               << -1 << -1;
    QTest::newRow("existing file, no force") << u"0640"_s << false << false << u"kept"_s
                                             << u"ist bereits vorhanden und wird nicht ersetzt"_s << -1 << -1;
    QTest::newRow("link to a file, no force")
        << u"link"_s << false << false << u"kept"_s << u"ist bereits vorhanden und wird nicht ersetzt"_s << -1
        << -1;
    QTest::newRow("new file, no force")
        << u"new"_s << false << false << u"created"_s << QString() << fresh << root;
}

// Each kind of target a save may meet: what happens to it, the message, and
// the mode and owner of the file written. Nothing is ever left behind.
void TestFileSafety::replaceTargets()
{
    QFETCH(QString, target);
    QFETCH(bool, asNobody);
    QFETCH(bool, force);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(int, mode);
    QFETCH(int, owner);
    if (::geteuid() != 0)
        QSKIP("needs root to set up owners, device nodes and the user nobody");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (asNobody)
        QVERIFY(ChangeOwner(dir.path(), NobodyId));
    const QString path = dir.filePath(u"Ziel.csv"_s);
    const QString real = dir.filePath(u"echt.csv"_s); // what a link points to
    QString written = path;                           // the file that ends up with the content
    if (target == u"0640" || target == u"0444" || target == u"of nobody" || target == u"of root") {
        QVERIFY(WriteBytes(path, kOld));
        const int modes[] = {0640, 0444, 0664, 0666};
        const int index =
            int(QStringList{u"0640"_s, u"0444"_s, u"of nobody"_s, u"of root"_s}.indexOf(target));
        QVERIFY(::chmod(Native(path).constData(), mode_t(modes[index])) == 0);
        if (target == u"of nobody" || (target == u"0444" && asNobody))
            QVERIFY(ChangeOwner(path, NobodyId));
    } else if (target == u"fifo" || target == u"link to fifo") {
        QVERIFY(::mkfifo(Native(target == u"fifo" ? path : real).constData(), 0644) == 0);
    } else if (target == u"device") {
        if (::mknod(Native(path).constData(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
            QSKIP("device nodes cannot be made here");
    } else if (target == u"socket") {
        QVERIFY(MakeSocket(path));
    } else if (target == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(u"Ziel.csv"_s));
    } else if (target == u"link" || target == u"dangling") {
        if (target == u"link") {
            QVERIFY(WriteBytes(real, kOld));
            QVERIFY(::chmod(Native(real).constData(), 0640) == 0);
        }
        QVERIFY(QFile::link(u"echt.csv"_s, path));
        written = real;
    } else if (target == u"loop") {
        QVERIFY(QFile::link(u"Ziel.csv"_s, path));
    }
    if (target == u"link to fifo")
        QVERIFY(QFile::link(u"echt.csv"_s, path));
    const QStringList entriesBefore =
        FolderEntries(dir.path()) +
        (outcome == u"created" && written == path ? QStringList{u"Ziel.csv"_s} : QStringList());
    const struct stat before = Status(path);

    const FileReplacement::Existing existing =
        force ? FileReplacement::Existing::Replace : FileReplacement::Existing::Keep;
    const QByteArray error =
        asNobody ? RunAsNobody([&] { return Replace(path, existing); }) : Replace(path, existing);

    if (outcome == u"kept") {
        QVERIFY2(error.endsWith(message.toUtf8()), error.constData());
        QVERIFY(error.startsWith(QByteArray("Datei \"" + Native(QDir::toNativeSeparators(path)) + "\" ")));
        const struct stat after = Status(path);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (S_ISREG(after.st_mode))
            QCOMPARE(ReadBytes(path), kOld);
    } else {
        QCOMPARE(QString::fromUtf8(error), QString());
        QCOMPARE(ReadBytes(written), kNew);
        const struct stat after = Status(written);
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(int(after.st_uid), owner);
        QCOMPARE(int(after.st_gid), owner);
        if (written != path) // the link is still a link
            QVERIFY(S_ISLNK(Status(path).st_mode));
    }
    QStringList expectedEntries = entriesBefore;
    if (target == u"dangling")
        expectedEntries.append(u"echt.csv"_s);
    expectedEntries.sort();
    expectedEntries.removeDuplicates();
    QCOMPARE(FolderEntries(dir.path()), expectedEntries);
}

// Without --force the check happens at the rename itself: a file that
// appears while the content is written is never replaced.
void TestFileSafety::fileAppearingWhileWritingIsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Ergebnis.csv"_s);
    FileReplacement replacement(path, FileReplacement::Existing::Keep);
    QCOMPARE(ErrorText(replacement.open()), QString());
    QCOMPARE(replacement.device().write(kNew), kNew.size());
    QVERIFY(WriteBytes(path, kOld)); // another program, meanwhile
    const std::optional<FileError> error = replacement.commit();
    QVERIFY(error);
    QCOMPARE(error->kind, FileError::Kind::Exists);
    QCOMPARE(error->message(), u"Datei \""_s + QDir::toNativeSeparators(path) +
                                   u"\" ist bereits vorhanden und wird nicht ersetzt"_s);
    QCOMPARE(ReadBytes(path), kOld);
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Ergebnis.csv"_s});
}

void TestFileSafety::failedWriterLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Ergebnis.csv"_s);
    QVERIFY(WriteBytes(path, kOld));
    const std::optional<FileError> error =
        ReplaceFile(path, FileReplacement::Existing::Replace,
                    [](QIODevice&) { return std::optional<QString>(u"Kein Platz mehr auf dem Gerät"_s); });
    QVERIFY(error);
    QCOMPARE(error->kind, FileError::Kind::Write);
    QVERIFY(error->message().endsWith(u"kann nicht erstellt werden. Kein Platz mehr auf dem Gerät"_s));
    QCOMPARE(ReadBytes(path), kOld);
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Ergebnis.csv"_s});
}

void TestFileSafety::inputKinds_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message"); // after "Datei <path> "; empty: read
    QTest::newRow("regular file") << u"file"_s << QString();
    QTest::newRow("link to a file") << u"link"_s << QString();
    QTest::newRow("FIFO without a writer")
        << u"fifo"_s
        << u"kann nicht geöffnet werden. Es ist eine FIFO (benannte Pipe), keine gewöhnliche Datei"_s;
    QTest::newRow("/dev/zero")
        << u"/dev/zero"_s
        << u"kann nicht geöffnet werden. Es ist eine Gerätedatei, keine gewöhnliche Datei"_s;
    QTest::newRow("folder") << u"folder"_s
                            << u"kann nicht geöffnet werden. Es ist ein Ordner, keine gewöhnliche Datei"_s;
    QTest::newRow("missing") << u"missing"_s
                             << u"kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden"_s;
    QTest::newRow("above 1 GiB") << u"large"_s << u"ist zu groß. Es werden höchstens 1 GiB eingelesen"_s;
}

// Only regular files are read, and none above the limit: both reading ways
// refuse at once with a German message.
void TestFileSafety::inputKinds()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath(u"Eingabe.csv"_s);
    if (input == u"file" || input == u"link") {
        QVERIFY(WriteBytes(dir.filePath(u"echt.csv"_s), kOld));
        if (input == u"link")
            QVERIFY(QFile::link(u"echt.csv"_s, path));
        else
            path = dir.filePath(u"echt.csv"_s);
    } else if (input == u"fifo") {
        QVERIFY(::mkfifo(Native(path).constData(), 0644) == 0);
    } else if (input == u"/dev/zero") {
        path = input;
    } else if (input == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(u"Eingabe.csv"_s));
    } else if (input == u"large") {
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(MaxInputFileSize + 1)); // sparse: no disk space taken
    }

    QByteArray bytes;
    const std::optional<FileError> whole = ReadInputFile(path, bytes);
    QFile file;
    const std::optional<FileError> opened = OpenInputFile(path, file);
    if (message.isEmpty()) {
        QCOMPARE(ErrorText(whole), QString());
        QCOMPARE(bytes, kOld);
        QCOMPARE(ErrorText(opened), QString());
        QCOMPARE(file.readAll(), kOld);
        return;
    }
    const QString expected = u"Datei "_s + QDir::toNativeSeparators(path) + u' ' + message;
    QCOMPARE(ErrorText(whole), expected);
    QCOMPARE(ErrorText(opened), expected);
    QVERIFY(bytes.isEmpty());
    QVERIFY(!file.isOpen());
}

// The record file and the import file go through those checks: a FIFO named
// as either is refused without waiting for a writer.
void TestFileSafety::fileLoadersRefuseAtOnce()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    QVERIFY(::mkfifo(Native(fifo).constData(), 0644) == 0);
    RecordTable records;
    const std::optional<FileError> recordError = LoadRecordTableFromFile(fifo, records);
    QVERIFY(recordError);
    QVERIFY(recordError->reason.contains(u"FIFO"_s));
    ImportTable import;
    const std::optional<FileError> importError = LoadImportFile(fifo, import);
    QVERIFY(importError);
    QCOMPARE(importError->message(), recordError->message());
}

// A file below the limit that still does not fit into memory ends with the
// same German "zu groß" message, never with an allocation failure.
void TestFileSafety::lackOfMemoryIsTooLarge()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer needs more virtual memory than the limit leaves");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(u"gross.csv"_s);
    {
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(qint64(768) << 20));
    }
    const rlim_t limit = VirtualSize() + (rlim_t(256) << 20);
    const QByteArray messages = tolvanix::test::RunInChild([&]() -> QByteArray {
        const rlimit memory{limit, limit};
        ::setrlimit(RLIMIT_AS, &memory);
        QByteArray bytes;
        RecordTable records;
        ImportTable import;
        return ErrorText(ReadInputFile(path, bytes)).toUtf8() + '\n' +
               ErrorText(LoadRecordTableFromFile(path, records)).toUtf8() + '\n' +
               ErrorText(LoadImportFile(path, import)).toUtf8();
    });
    const QString expected = u"Datei "_s + QDir::toNativeSeparators(path) +
                             u" ist zu groß. Der Arbeitsspeicher reicht nicht aus, um sie einzulesen"_s;
    QCOMPARE(QString::fromUtf8(messages).split(u'\n'), QStringList(3, expected));
}

namespace {

// A POSIX access list as the kernel stores it: the file's owner, group and
// others as in `mode`, and `user` with read and write.
QByteArray AccessList(mode_t mode, unsigned user)
{
    struct Entry
    {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, std::uint16_t((mode >> 6) & 7), kNoId}, // owner
        {0x02, 6, user},                               // the named user
        {0x04, std::uint16_t((mode >> 3) & 7), kNoId}, // owning group
        {0x10, 6, kNoId},                              // mask
        {0x20, std::uint16_t(mode & 7), kNoId},        // others
    };
    QByteArray list;
    const std::uint32_t version = 2;
    list.append(reinterpret_cast<const char*>(&version), sizeof version);
    for (const Entry& entry : entries) {
        list.append(reinterpret_cast<const char*>(&entry.tag), 2);
        list.append(reinterpret_cast<const char*>(&entry.permissions), 2);
        list.append(reinterpret_cast<const char*>(&entry.id), 4);
    }
    return list;
}

QByteArray Attribute(const QString& path, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(Native(path).constData(), name, value.data(), std::size_t(value.size()));
    return size < 0 ? QByteArray("<none>") : value.left(size);
}

} // namespace

// A coach given write access by an access list keeps it after another
// user's save: the list and the other extended attributes go to the new file.
void TestFileSafety::accessListAndAttributesKept()
{
    if (::geteuid() != 0)
        QSKIP("needs root to save as one user for another");
    QTemporaryDir dir;
    QCOMPARE(::chmod(Native(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    QVERIFY(WriteBytes(path, kOld));
    QCOMPARE(::chmod(Native(path).constData(), 0644), 0);
    const QByteArray list = AccessList(0644, NobodyId);
    if (::setxattr(Native(path).constData(), "system.posix_acl_access", list.constData(),
                   std::size_t(list.size()), 0) != 0)
        QSKIP("the file system keeps no access lists");
    QCOMPARE(::setxattr(Native(path).constData(), "user.trainer", "Anna", 4, 0), 0);
    const auto nobodyWrites = [&] {
        return RunAsNobody([&] {
            const int fd = ::open(Native(path).constData(), O_WRONLY | O_APPEND);
            if (fd < 0)
                return QByteArray("refused");
            ::close(fd);
            return QByteArray("writes");
        });
    };
    QCOMPARE(nobodyWrites(), QByteArray("writes"));

    QCOMPARE(Replace(path, FileReplacement::Existing::Replace), QByteArray());
    QCOMPARE(ReadBytes(path), kNew);
    QCOMPARE(Attribute(path, "system.posix_acl_access"), list);
    QCOMPARE(Attribute(path, "user.trainer"), QByteArray("Anna"));
    QCOMPARE(Status(path).st_mode & 07777, mode_t(0664)); // the group bits show the list's mask
    QCOMPARE(nobodyWrites(), QByteArray("writes"));
}

// The temporary file names the process that writes it; what a killed process
// left behind goes with the next call, what a running one writes stays, and
// so does every other file.
void TestFileSafety::leftoversOfEndedProcessesRemoved()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    QVERIFY(WriteBytes(target, kOld));

    // A process that has ended, and one that runs (stopped).
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const pid_t running = ::fork();
    if (running == 0) {
        for (;;)
            ::pause();
    }
    const QString deadName = u"Datenbank_Tolvanix.csv.tmp-%1-0a1b2c"_s.arg(ended);
    const QString liveName = u"Datenbank_Tolvanix.csv.tmp-%1-3d4e5f"_s.arg(running);
    const QStringList others{u"Andere.csv.tmp-%1-0a1b2c"_s.arg(ended),
                             u"Datenbank_Tolvanix.csv.tmp-x-0a1b2c"_s,
                             u"Datenbank_Tolvanix.csv.tmp-%1-0a1b2c.csv"_s.arg(ended)};
    for (const QString& name : QStringList{deadName, liveName} + others)
        QVERIFY(WriteBytes(dir.filePath(name), "halb"));

    // The name of a temporary file of this process.
    QString ownName;
    const std::optional<FileError> error =
        ReplaceFile(target, FileReplacement::Existing::Replace, [&](QIODevice&) -> std::optional<QString> {
            for (const QString& name : FolderEntries(dir.path())) {
                if (name.startsWith(u"Datenbank_Tolvanix.csv.tmp-%1-"_s.arg(::getpid())))
                    ownName = name;
            }
            RemoveLeftoverTemporaryFiles(target); // its own file is not left over
            return std::nullopt;
        });
    QCOMPARE(ErrorText(error), QString());
    QVERIFY2(
        QRegularExpression(u"^Datenbank_Tolvanix\\.csv\\.tmp-\\d+-[0-9a-f]{6}$"_s).match(ownName).hasMatch(),
        qPrintable(ownName));
    QVERIFY(!FolderEntries(dir.path()).contains(deadName));

    RemoveLeftoverTemporaryFiles(target);
    QStringList expected = QStringList{u"Datenbank_Tolvanix.csv"_s, liveName} + others;
    expected.sort();
    QCOMPARE(FolderEntries(dir.path()), expected);
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

// A writer that goes on after a failed write (Qt's PDF engine) is watched:
// the first write the device did not take whole is noted with its reason.
void TestFileSafety::checkedWritingNotesFailure()
{
    FailDevice device(1000);
    QVERIFY(device.open(QIODevice::WriteOnly));
    CheckedWriting checked(device);
    QCOMPARE(checked.write(QByteArray(600, 'x')), 600);
    QVERIFY(!checked.failure());
    QCOMPARE(checked.write(QByteArray(600, 'y')), -1);
    QCOMPARE(checked.write(QByteArray(10, 'z')), -1);
    QCOMPARE(checked.failure().value_or(QString()), u"Kein Platz mehr auf dem Gerät"_s);
    QCOMPARE(checked.written(), 1000);
}

QTEST_GUILESS_MAIN(TestFileSafety)
#include "tst_filesafety.moc"
