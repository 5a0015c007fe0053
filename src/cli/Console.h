// UTF-8 output of tolvanix-cli, independent of the machine's locale. Every
// write is checked: the first failure is kept, and FinishOutput turns it into
// a message on standard error and the exit status 1.
#pragma once

#include <QString>
#include <cstdio>

namespace tolvanix::cli {

void PrintTo(std::FILE* stream, const QString& text);

inline void Out(const QString& text)
{
    PrintTo(stdout, text);
}
inline void Err(const QString& text)
{
    PrintTo(stderr, text);
}

// Flushes both streams. A failed write of either makes a successful status
// 1; a failure of standard output is reported on standard error.
int FinishOutput(int status);

} // namespace tolvanix::cli
