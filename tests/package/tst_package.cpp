// The Debian package as a user gets it: built with CPack, unpacked with
// dpkg -x into a temporary root, its files, control fields and validators
// checked, and the unpacked programs run from there.
#include "TestFiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kId = QStringLiteral(TOLVANIX_DESKTOP_ID);

struct Run
{
    int exitCode = -1; // -1: did not start or did not finish in time
    QString out;
    QString err;
};

Run RunProgram(const QString& program, const QStringList& args,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               int timeoutMs = 300000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    Run run;
    if (!process.waitForStarted(10000))
        run.err = process.errorString();
    else if (!process.waitForFinished(timeoutMs))
        process.kill();
    else if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out += QString::fromUtf8(process.readAllStandardOutput());
    run.err += QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString Report(const Run& run)
{
    return u"exit %1\n%2\n%3"_s.arg(run.exitCode).arg(run.out, run.err);
}

// Every file and link below root, as paths from root ("usr/bin/tolvanix").
QStringList FilesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_deb;
    QString m_root;

    QString inRoot(const QString& path) const { return QDir(m_root).filePath(path); }

private Q_SLOTS:
    void initTestCase();
    void filesWhereTheRulesSay();
    void controlFields();
    void desktopFileValid();
    void metainfoValid();
    void iconsRenderedAtTheirSizes();
    void manPagesFormatCleanly();
    void unpackedCliAssessesTheBoy();
    void installedSampleEvaluates();
    void unpackedProgramKeepsRecordsInTheUserDataFolder();
};

void TestPackage::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QString output = m_work.filePath(u"cpack"_s);
    const Run cpack =
        RunProgram(QStringLiteral(TOLVANIX_CPACK), {u"--config"_s, QStringLiteral(TOLVANIX_CPACK_CONFIG),
                                                    u"-G"_s, u"DEB"_s, u"-B"_s, output});
    QVERIFY2(cpack.exitCode == 0, qPrintable(Report(cpack)));
    const QStringList debs = QDir(output).entryList({u"tolvanix_*.deb"_s}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = QDir(output).filePath(debs[0]);
    QCOMPARE(debs[0], u"tolvanix_%1-1_amd64.deb"_s.arg(QStringLiteral(TOLVANIX_VERSION)));

    m_root = m_work.filePath(u"root"_s);
    const Run unpack = RunProgram(u"dpkg"_s, {u"-x"_s, m_deb, m_root});
    QVERIFY2(unpack.exitCode == 0, qPrintable(Report(unpack)));
}

void TestPackage::filesWhereTheRulesSay()
{
    QStringList expected = {
        u"usr/share/tolvanix/Beispiel_Import.csv"_s,
        u"usr/bin/tolvanix"_s,
        u"usr/bin/tolvanix-cli"_s,
        u"usr/share/applications/%1.desktop"_s.arg(kId),
        u"usr/share/doc/tolvanix/changelog.Debian.gz"_s,
        u"usr/share/doc/tolvanix/copyright"_s,
        u"usr/share/icons/hicolor/128x128/apps/%1.png"_s.arg(kId),
        u"usr/share/icons/hicolor/256x256/apps/%1.png"_s.arg(kId),
        u"usr/share/icons/hicolor/48x48/apps/%1.png"_s.arg(kId),
        u"usr/share/icons/hicolor/scalable/apps/%1.svg"_s.arg(kId),
        u"usr/share/man/man1/tolvanix-cli.1.gz"_s,
        u"usr/share/man/man1/tolvanix.1.gz"_s,
        u"usr/share/metainfo/%1.metainfo.xml"_s.arg(kId),
        u"usr/share/tolvanix/Manual_Wachstumsprognose.pdf"_s,
        u"usr/share/tolvanix/logo.png"_s,
        u"usr/share/tolvanix/organisation.ini"_s,
    };
    expected.sort();
    QCOMPARE(FilesBelow(m_root), expected);

    for (const QString& program : {u"usr/bin/tolvanix"_s, u"usr/bin/tolvanix-cli"_s}) {
        const QFileInfo info(inRoot(program));
        QVERIFY2(info.isExecutable() && info.permissions().testFlag(QFile::ExeOther), qPrintable(program));
    }
    // Nothing in the package is writable for anybody but its owner.
    QDirIterator it(m_root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QVERIFY2(!(info.permissions() & (QFile::WriteGroup | QFile::WriteOther)),
                 qPrintable(info.filePath()));
    }
    QVERIFY(tolvanix::test::ReadBytes(inRoot(u"usr/share/tolvanix/Manual_Wachstumsprognose.pdf"_s))
                .startsWith("%PDF-"));
}

void TestPackage::controlFields()
{
    const auto field = [this](const QString& name) {
        return RunProgram(u"dpkg-deb"_s, {u"--field"_s, m_deb, name}).out.trimmed();
    };
    QCOMPARE(field(u"Package"_s), u"tolvanix"_s);
    QCOMPARE(field(u"Version"_s), u"%1-1"_s.arg(QStringLiteral(TOLVANIX_VERSION)));
    QCOMPARE(field(u"Architecture"_s), u"amd64"_s);
    QVERIFY(field(u"Maintainer"_s).contains(QRegularExpression(u"<[^@<>]+@[^@<>]+>$"_s)));

    // Read from the libraries the programs link, not written by hand.
    const QString depends = field(u"Depends"_s);
    for (const QString& library : {u"libqt6core6"_s, u"libqt6widgets6"_s, u"libqt6pdfwidgets6"_s,
                                   u"libqt6printsupport6"_s, u"libdouble-conversion3"_s, u"libc6"_s})
        QVERIFY2(depends.contains(library), qPrintable(depends));

    const QString description = field(u"Description"_s);
    QVERIFY2(description.contains(u"Wachstumsprognose"_s), qPrintable(description));
    QVERIFY2(description.contains(u"growth prognosis"_s), qPrintable(description));
    QVERIFY2(description.contains(u"\n .\n"_s), qPrintable(description)); // German and English paragraphs
}

void TestPackage::desktopFileValid()
{
    const QString file = inRoot(u"usr/share/applications/%1.desktop"_s.arg(kId));
    const Run validate = RunProgram(u"desktop-file-validate"_s, {file});
    QVERIFY2(validate.exitCode == 0, qPrintable(Report(validate)));
    QVERIFY2(!validate.out.contains(u"error:"_s) && !validate.out.contains(u"warning:"_s),
             qPrintable(Report(validate)));

    const QString text = QString::fromUtf8(tolvanix::test::ReadBytes(file));
    for (const QString& line : {u"Exec=tolvanix"_s, u"Icon=%1"_s.arg(kId),
                                u"Categories=Education;Science;Sports;"_s, u"Comment=Biologische Reife"_s})
        QVERIFY2(text.contains(u'\n' + line), qPrintable(line));
    // The program named in Exec is the one in the package.
    QVERIFY(QFileInfo::exists(inRoot(u"usr/bin/tolvanix"_s)));
}

void TestPackage::metainfoValid()
{
    const QString file = inRoot(u"usr/share/metainfo/%1.metainfo.xml"_s.arg(kId));
    const Run validate = RunProgram(u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s, file});
    QVERIFY2(validate.exitCode == 0, qPrintable(Report(validate)));

    const QString text = QString::fromUtf8(tolvanix::test::ReadBytes(file));
    QVERIFY(text.contains(u"<launchable type=\"desktop-id\">%1.desktop</launchable>"_s.arg(kId)));
    QVERIFY(text.contains(u"<summary>Biologische Reife"_s));
    QVERIFY(text.contains(u"<summary xml:lang=\"en\">"_s));
    QVERIFY(text.contains(u"<release version=\"%1\""_s.arg(QStringLiteral(TOLVANIX_VERSION))));
}

void TestPackage::iconsRenderedAtTheirSizes()
{
    for (const int size : {48, 128, 256}) {
        const QString file = inRoot(u"usr/share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(kId));
        const QImage icon(file);
        QVERIFY2(!icon.isNull(), qPrintable(file));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // Transparent corners, opaque middle: the drawing, not an empty picture.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
}

void TestPackage::manPagesFormatCleanly()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    environment.insert(u"MANWIDTH"_s, u"80"_s);
    for (const QString& page : {u"tolvanix"_s, u"tolvanix-cli"_s}) {
        const Run man = RunProgram(
            u"man"_s, {u"--warnings"_s, u"-l"_s, inRoot(u"usr/share/man/man1/%1.1.gz"_s.arg(page))},
            environment);
        QVERIFY2(man.exitCode == 0 && man.err.isEmpty(), qPrintable(Report(man)));
        const QRegularExpression name(u"BEZEICHNUNG\\s+"_s + QRegularExpression::escape(page) +
                                      u"\\s+-\\s"_s);
        QVERIFY2(man.out.contains(name), qPrintable(man.out));
    }
}

void TestPackage::unpackedCliAssessesTheBoy()
{
    const Run assess = RunProgram(inRoot(u"usr/bin/tolvanix-cli"_s),
                                  {u"assess"_s, u"--sex"_s, u"männlich"_s, u"--birth"_s, u"15.03.2003"_s,
                                   u"--test"_s, u"15.03.2016 10:30"_s, u"--mass"_s, u"50,0"_s, u"--sitting"_s,
                                   u"80,0"_s, u"--standing"_s, u"160,0"_s},
                                  QProcessEnvironment::systemEnvironment(), 30000);
    QVERIFY2(assess.exitCode == 0, qPrintable(Report(assess)));
    // BMI 50 / 1,6² = 19,53; age 4749 / 365 minus the maturity offset -1,0066 gives 14,02;
    // average class, reserve 25,63, adult height 185,63, 160 / 185,63 = 86,19 %.
    for (const QString& value :
         {u"19,53"_s, u"14,02"_s, u"185,63"_s, u"86,19"_s, u"25,63"_s, u"durchschnittlich entwickelt"_s})
        QVERIFY2(assess.out.contains(value), qPrintable(value + u'\n' + assess.out));
}

void TestPackage::installedSampleEvaluates()
{
    const QString result = m_work.filePath(u"Ergebnis.csv"_s);
    const Run batch =
        RunProgram(inRoot(u"usr/bin/tolvanix-cli"_s),
                   {u"batch"_s, inRoot(u"usr/share/tolvanix/Beispiel_Import.csv"_s), u"--output"_s, result},
                   QProcessEnvironment::systemEnvironment(), 30000);
    QVERIFY2(batch.exitCode == 0, qPrintable(Report(batch)));
    QVERIFY(tolvanix::test::ReadBytes(result).count("\r\n") > 2);
}

void TestPackage::unpackedProgramKeepsRecordsInTheUserDataFolder()
{
    // The unpacked usr/bin is writable here, and still the program writes
    // nothing there: it is installed, so the records go to the user's folder.
    QTemporaryDir dataHome;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, dataHome.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    const QString file = dataHome.filePath(u"Tolvanix/Datenbank_Tolvanix.csv"_s);
    const Run path =
        RunProgram(inRoot(u"usr/bin/tolvanix-cli"_s), {u"records"_s, u"path"_s}, environment, 30000);
    QCOMPARE(path.out, file + u'\n');

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(inRoot(u"usr/bin/tolvanix"_s), {});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 20000);
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(10000);
    }
    QVERIFY(tolvanix::test::ReadBytes(file).startsWith("Datum;Uhrzeit;Geschlecht;"));
    QCOMPARE(tolvanix::test::FolderEntries(inRoot(u"usr/bin"_s)),
             (QStringList{u"tolvanix"_s, u"tolvanix-cli"_s}));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
