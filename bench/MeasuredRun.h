// The programs of the build run as a user runs them, each in a process of its
// own, with the peak memory (resident set) the system counted for it.
#pragma once

#include <QString>
#include <QStringList>

namespace tolvanix::bench {

// The folder of the running benchmark, where the programs of the build are.
QString BinaryFolder();

// Runs `program` with `args`, its standard output thrown away; the peak
// resident set in kilobytes, or -1 when it could not run or did not exit 0.
long RunMeasured(const QString& program, const QStringList& args);

// Kilobytes as the benchmarks report them: megabytes of 1024 × 1024 bytes.
double Megabytes(long kilobytes);

} // namespace tolvanix::bench
