// The built program on a real X server, typed into with xdotool exactly as a
// user types: Schnellstart, the boy example with dates written with points,
// Return for "Auswertung", Return for "Ja" in the storing question; then the
// stored record's bytes, and the editor window transient for the main window.
// Skipped only when no X server can be started here.
#include "TestFiles.h"
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

class TestTypingOnX : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boyExampleTypedAndStored();

private:
    void click(const QPoint& at);

    tolvanix::test::XSession* m_x = nullptr;
};

void TestTypingOnX::click(const QPoint& at)
{
    QVERIFY(m_x->xdotool(
        {u"mousemove"_s, u"--sync"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s}));
}

void TestTypingOnX::boyExampleTypedAndStored()
{
    tolvanix::test::XSession x;
    if (const QString why = x.start(); !why.isEmpty())
        QSKIP(qPrintable(u"No X server can be started here, so nothing can be typed: "_s + why));
    m_x = &x;
    QVERIFY2(!QStandardPaths::findExecutable(u"xdotool"_s).isEmpty(), "xdotool is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(u"xprop"_s).isEmpty(), "xprop is not installed");

    // A copy of the program folder: the program and its empty record file.
    QTemporaryDir folder;
    const QString program = folder.filePath(u"tolvanix"_s);
    const QString records = folder.filePath(u"Datenbank_Tolvanix.csv"_s);
    QVERIFY(QFile::copy(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix"), program));
    QVERIFY(QFile::copy(QStringLiteral(TOLVANIX_BIN_DIR "/Datenbank_Tolvanix.csv"), records));
    QVERIFY(QFile::setPermissions(records, QFile::ReadOwner | QFile::WriteOwner));
    const tolvanix::test::ProgramOnX tolvanix(program, x.environment());
    QVERIFY2(tolvanix.started(), qPrintable(tolvanix.errorString()));

    const qulonglong main = x.waitForWindow(u"Tolvanix 3\\.4"_s);
    QVERIFY2(main != 0, "the main window did not appear");
    const QRect window = x.geometry(main);
    QVERIFY(window.width() >= 986);
    // The panel lies 5,4 inside the client area, which is 650 high under the menu bar.
    const QPoint panel = window.topLeft() + QPoint(5, window.height() - 650 + 4);
    QVERIFY(x.xdotool({u"windowfocus"_s, u"--sync"_s, QString::number(main)}));

    click(panel + QPoint(55 + 154 / 2, 29 + 33 / 2)); // "Schnellstart"
    // The focus is in "Name" now; from there Tab goes along the form.
    const auto type = [&x](const QString& text) {
        return x.xdotool({u"type"_s, u"--delay"_s, u"40"_s, text});
    };
    const auto key = [&x](const QString& name) { return x.xdotool({u"key"_s, u"--delay"_s, u"40"_s, name}); };
    QVERIFY(type(u"Muster"_s) && key(u"Tab"_s));
    QVERIFY(type(u"Max"_s) && key(u"Tab"_s));
    QVERIFY(type(u"15.03.2003"_s) && key(u"Tab"_s));
    QVERIFY(key(u"Tab"_s) && key(u"Tab"_s)); // "männlich" and "ohne" as they are
    QVERIFY(type(u"Schwimmen"_s) && key(u"Tab"_s));
    QVERIFY(type(u"Knie links"_s) && key(u"Tab"_s));
    QVERIFY(type(u"15.03.2016"_s) && key(u"Tab"_s));
    QVERIFY(type(u"10:30"_s) && key(u"Tab"_s));
    QVERIFY(type(u"50,0"_s) && key(u"Tab"_s));
    QVERIFY(type(u"80,0"_s) && key(u"Tab"_s));
    QVERIFY(type(u"160,0"_s));
    QVERIFY(key(u"Return"_s)); // "Auswertung", the default button

    const qulonglong question = x.waitForWindow(u"Frage"_s);
    QVERIFY2(question != 0, "the storing question did not appear");
    QVERIFY(x.xdotool({u"windowfocus"_s, u"--sync"_s, QString::number(question)}));
    QVERIFY(key(u"Return"_s)); // "Ja"

    const QByteArray empty =
        tolvanix::test::ReadBytes(QStringLiteral(TOLVANIX_BIN_DIR "/Datenbank_Tolvanix.csv"));
    const QDeadlineTimer written(15000);
    while (tolvanix::test::ReadBytes(records) == empty && !written.hasExpired())
        QThread::msleep(100);
    // Written out by hand: the header line, the record (numbers of the results
    // in fixed form with their leading blanks, so quoted, as is the remark
    // with its blank), the fresh new-record line. Windows-1252, CR LF. The
    // Windows build's typing test compares with the same file.
    const QByteArray expected =
        tolvanix::test::ReadBytes(QStringLiteral(TOLVANIX_FIXTURES_DIR "/typing/boy-example-stored.csv"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(tolvanix::test::ReadBytes(records), expected);

    // "zur Datenbank": the editor is a window of the main window's.
    QVERIFY(x.xdotool({u"windowfocus"_s, u"--sync"_s, QString::number(main)}));
    click(panel + QPoint(511 + 151 / 2, 599 + 29 / 2));
    const qulonglong editor = x.waitForWindow(u"Datenbank: .*Datenbank_Tolvanix\\.csv"_s);
    QVERIFY2(editor != 0, "the editor did not appear");
    const tolvanix::test::XOutput transient =
        x.run(u"xprop"_s, {u"-id"_s, QString::number(editor), u"WM_TRANSIENT_FOR"_s});
    const QRegularExpressionMatch owner =
        QRegularExpression(u"window id # (0x[0-9a-f]+)"_s).match(transient.out);
    QVERIFY2(owner.hasMatch(), qPrintable(transient.out));
    QCOMPARE(owner.captured(1).toULongLong(nullptr, 16), main);
}

QTEST_GUILESS_MAIN(TestTypingOnX)
#include "tst_typingonx.moc"
