// A test day on a real X server, the keyboard alone, typed with xdotool as a
// user types: the built program with an academy's squads (organisation.ini
// beside it) and a record file of the five athletes of U15; Ctrl+M for
// "Messtag …", the squad and the day chosen, the fifteen values typed into the
// grid with Return after each, "Berechnung", Escape for the file question,
// "In Datenbank übernehmen" and Return for "Ja". The record file afterwards is
// compared byte for byte with the one worked out from the rules
// (tests/fixtures/recordsimport/model.py). Skipped only when no X server can
// be started here.
#include "TestFiles.h"
#include "XSession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using tolvanix::test::ReadBytes;
using tolvanix::test::XSession;

namespace {

const QString kFixtures = QStringLiteral(TOLVANIX_FIXTURES_DIR "/measuringday/");

} // namespace

class TestMeasuringDayOnX : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void squadOfFiveTypedAndStored();
};

void TestMeasuringDayOnX::squadOfFiveTypedAndStored()
{
    XSession x;
    if (const QString why = x.start(); !why.isEmpty())
        QSKIP(qPrintable(u"No X server can be started here, so nothing can be typed: "_s + why));
    QVERIFY2(!QStandardPaths::findExecutable(u"xdotool"_s).isEmpty(), "xdotool is not installed");

    QTemporaryDir folder;
    const QString program = folder.filePath(u"tolvanix"_s);
    const QString records = folder.filePath(u"Datenbank_Tolvanix.csv"_s);
    QVERIFY(QFile::copy(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix"), program));
    QVERIFY(QFile::copy(kFixtures + u"organisation.ini"_s, folder.filePath(u"organisation.ini"_s)));
    QVERIFY(QFile::copy(kFixtures + u"Datenbank_Tolvanix.csv"_s, records));
    QVERIFY(QFile::setPermissions(records, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = ReadBytes(records);
    const tolvanix::test::ProgramOnX tolvanix(program, x.environment());
    QVERIFY2(tolvanix.started(), qPrintable(tolvanix.errorString()));
    const auto type = [&x](const QString& text) {
        return x.xdotool({u"type"_s, u"--delay"_s, u"40"_s, text});
    };
    const auto key = [&x](const QString& name) { return x.xdotool({u"key"_s, u"--delay"_s, u"40"_s, name}); };
    const auto focus = [&x](qulonglong window) {
        return window != 0 && x.xdotool({u"windowfocus"_s, u"--sync"_s, QString::number(window)});
    };

    QVERIFY2(focus(x.waitForWindow(u"Tolvanix 3\\.4"_s)), "the main window did not appear");
    QVERIFY(key(u"ctrl+m"_s)); // "Daten" → "Messtag …"
    QVERIFY2(focus(x.waitForWindow(u"Messtag"_s)), "the Messtag choice did not appear");
    // The squad list has the focus: U13, U15, U17.
    QVERIFY(key(u"Down"_s) && key(u"Tab"_s));
    QVERIFY(type(u"14.12.2026"_s) && key(u"Tab"_s));
    QVERIFY(type(u"09:30"_s) && key(u"Tab"_s));
    QVERIFY(key(u"Return"_s)); // "Messtag anlegen"

    QVERIFY2(focus(x.waitForWindow(u"Import: Messtag U15 .* 14\\.12\\.2026 09:30"_s)),
             "the test day's grid did not appear");
    // The correction field has the focus, on the first standing height.
    const QStringList values = QString::fromUtf8(ReadBytes(kFixtures + u"typed.txt"_s))
                                   .split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    QCOMPARE(values.size(), 15);
    for (const QString& value : values)
        QVERIFY(type(value) && key(u"Return"_s));
    QVERIFY(key(u"space"_s)); // "Berechnung" has the focus after the last mass
    QVERIFY2(focus(x.waitForWindow(u"Frage"_s)), "the storing question did not appear");
    QVERIFY(key(u"Escape"_s)); // no result file
    QThread::msleep(300);
    QVERIFY(key(u"space"_s)); // "In Datenbank übernehmen" has the focus now
    QVERIFY2(focus(x.waitForWindow(u"Frage"_s)), "the take-over question did not appear");
    QVERIFY(key(u"Return"_s)); // "Ja"

    const QDeadlineTimer written(15000);
    while (ReadBytes(records) == before && !written.hasExpired())
        QThread::msleep(100);
    QCOMPARE(ReadBytes(records), ReadBytes(kFixtures + u"expected.csv"_s));
}

QTEST_GUILESS_MAIN(TestMeasuringDayOnX)
#include "tst_measuringdayonx.moc"
