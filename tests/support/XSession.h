// An X server of its own (Xvfb on a free display) for tests that run the
// built program as a user does, with X clients to drive and read it:
// xdotool to type, click and find windows, xprop and xwininfo for what the
// window manager and the server know. Optionally a window manager (openbox) for stacking, activation and
// frames. Everything started ends with the object.
#pragma once

#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace tolvanix::test {

struct XOutput
{
    bool finished = false;
    int exitCode = -1;
    QString out;
};

class XSession
{
public:
    ~XSession()
    {
        for (QProcess* process : {&m_windowManager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    // Empty on success, else why no server runs.
    QString start(const QString& screen = QStringLiteral("1280x1024x24"))
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return QStringLiteral("Xvfb is not installed (./dev test installs it)");
        // -displayfd: the server picks a free display and writes its number to stdout.
        m_server.start(xvfb,
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForStarted(5000))
            return QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        const QDeadlineTimer deadline(15000);
        QByteArray number;
        while (!number.endsWith('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            number += m_server.readAllStandardOutput();
        }
        if (!number.endsWith('\n'))
            return QStringLiteral("Xvfb gave no display: ") +
                   QString::fromLocal8Bit(m_server.readAllStandardError());
        m_display = u':' + QString::fromLatin1(number.trimmed());
        return {};
    }

    // Starts openbox and waits until it manages the screen; false when it does not.
    bool startWindowManager()
    {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            return false;
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.start(openbox, {QStringLiteral("--sm-disable")});
        if (!m_windowManager.waitForStarted(5000))
            return false;
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (rootProperty(QStringLiteral("_NET_SUPPORTING_WM_CHECK"))
                    .contains(QStringLiteral("window id")))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    // Runs an X client (xdotool, xprop) on this server.
    XOutput run(const QString& program, const QStringList& args, int timeoutMs = 15000) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, args);
        XOutput output;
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
        const XOutput output = run(QStringLiteral("xdotool"), args);
        return output.finished && output.exitCode == 0;
    }

    // The visible window whose whole title matches the pattern; 0 when none appears.
    qulonglong waitForWindow(const QString& titlePattern, int timeoutMs = 20000) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const XOutput found =
                run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--name"), u'^' + titlePattern + u'$'});
            if (found.exitCode == 0 && !found.out.trimmed().isEmpty())
                return found.out.split(u'\n', Qt::SkipEmptyParts).constLast().toULongLong();
            QThread::msleep(100);
        }
        return 0;
    }

    // The client area on the screen (xwininfo's; xdotool's position counts
    // the frame in once more under a window manager).
    QRect geometry(qulonglong window) const
    {
        const XOutput info =
            run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        QMap<QString, int> values;
        for (const QString& line : info.out.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype colon = line.indexOf(u':');
            if (colon > 0)
                values.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed().toInt());
        }
        return QRect(values.value(QStringLiteral("Absolute upper-left X")),
                     values.value(QStringLiteral("Absolute upper-left Y")),
                     values.value(QStringLiteral("Width")), values.value(QStringLiteral("Height")));
    }

    QString property(qulonglong window, const QString& name) const
    {
        return run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), name}).out;
    }

    QString rootProperty(const QString& name) const
    {
        return run(QStringLiteral("xprop"), {QStringLiteral("-root"), name}).out;
    }

    // The windows a property lists ("window id # 0x…, 0x…"), in its order.
    static QList<qulonglong> WindowIds(const QString& propertyText)
    {
        QList<qulonglong> ids;
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(propertyText);
        while (it.hasNext())
            ids.append(it.next().captured(0).toULongLong(nullptr, 16));
        return ids;
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};

// A program started on an X server (with `environment`), ended when the
// object goes: terminated, and killed if it does not end.
class ProgramOnX
{
public:
    ProgramOnX(const QString& program, const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(program, {});
        m_process.waitForStarted(5000);
    }
    ~ProgramOnX()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    ProgramOnX(const ProgramOnX&) = delete;
    ProgramOnX& operator=(const ProgramOnX&) = delete;

    bool started() const { return m_process.state() == QProcess::Running; }
    QString errorString() const { return m_process.errorString(); }

private:
    QProcess m_process;
};

} // namespace tolvanix::test
