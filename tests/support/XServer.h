// An X server of its own (Xvfb on a free display) for the tests that type
// into the built program with xdotool, as a user types; and its X clients
// (xdotool, xprop) run on it.
#pragma once

#include <QDeadlineTimer>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

namespace tolvanix::test {

using namespace Qt::StringLiterals;

struct Output
{
    bool finished = false;
    int exitCode = -1;
    QString out;
};

// An X server of its own on a free display, for as long as the object lives.
class XServer
{
public:
    ~XServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Empty on success, else why no server runs.
    QString start()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (xvfb.isEmpty())
            return u"Xvfb is not installed (./dev test installs it)"_s;
        // -displayfd: the server picks a free display and writes its number to stdout.
        m_process.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s,
                               u"-nolisten"_s, u"tcp"_s});
        if (!m_process.waitForStarted(5000))
            return u"Xvfb did not start: "_s + m_process.errorString();
        const QDeadlineTimer deadline(15000);
        QByteArray number;
        while (!number.endsWith('\n') && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(200);
            number += m_process.readAllStandardOutput();
        }
        if (!number.endsWith('\n'))
            return u"Xvfb gave no display: "_s + QString::fromLocal8Bit(m_process.readAllStandardError());
        m_display = u':' + QString::fromLatin1(number.trimmed());
        return {};
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DISPLAY"_s, m_display);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        return environment;
    }

    // Runs an X client (xdotool, xprop) on this server.
    Output run(const QString& program, const QStringList& args, int timeoutMs = 15000) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, args);
        Output output;
        output.finished = process.waitForFinished(timeoutMs);
        if (!output.finished) {
            process.kill();
            process.waitForFinished(2000);
        }
        output.exitCode = process.exitCode();
        output.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        return output;
    }

    bool xdotool(const QStringList& args) const
    {
        const Output output = run(u"xdotool"_s, args);
        return output.finished && output.exitCode == 0;
    }

    // The visible window whose whole title matches the pattern; 0 when none
    // appears within 20 seconds.
    qulonglong waitForWindow(const QString& titlePattern) const
    {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            const Output found =
                run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + titlePattern + u'$'});
            if (found.exitCode == 0 && !found.out.trimmed().isEmpty())
                return found.out.split(u'\n', Qt::SkipEmptyParts).constLast().toULongLong();
            QThread::msleep(100);
        }
        return 0;
    }

    QRect geometry(qulonglong window) const
    {
        const Output shell =
            run(u"xdotool"_s, {u"getwindowgeometry"_s, u"--shell"_s, QString::number(window)});
        QMap<QString, int> values;
        for (const QString& line : shell.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList pair = line.split(u'=');
            if (pair.size() == 2)
                values.insert(pair[0], pair[1].toInt());
        }
        return QRect(values.value(u"X"_s), values.value(u"Y"_s), values.value(u"WIDTH"_s),
                     values.value(u"HEIGHT"_s));
    }

    bool click(const QPoint& at) const
    {
        return xdotool({u"mousemove"_s, u"--sync"_s, QString::number(at.x()), QString::number(at.y()),
                        u"click"_s, u"1"_s});
    }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace tolvanix::test
