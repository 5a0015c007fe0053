// Runs the built tolvanix-cli with a sub-command and collects what it printed.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tolvanix::test {

struct CliRun
{
    int exitCode = -1; // -1: did not finish in time
    QString out;
    QString err;
};

inline CliRun RunCli(const QString& command, const QStringList& args, int timeoutMs = 60000)
{
    QProcess process;
    process.start(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli"), QStringList{command} + args);
    CliRun run;
    if (!process.waitForFinished(timeoutMs))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace tolvanix::test
