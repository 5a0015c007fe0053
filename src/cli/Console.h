// UTF-8 output of tolvanix-cli, independent of the machine's locale. Every
// write is checked: the first failure is kept, and FinishOutput turns it into
// a message on standard error and the exit status 1 - or 3 when the output
// only confirmed work that is done, so that a script can tell "not stored"
// from "stored, not confirmed" and does not store twice.
#pragma once

#include <QString>
#include <cstdio>
#include <string_view>

namespace tolvanix::cli {

void PrintTo(std::FILE* stream, const QString& text);
// Text that is UTF-8 already, as written: a large output in pieces.
void PrintUtf8To(std::FILE* stream, std::string_view utf8);

inline void Out(const QString& text)
{
    PrintTo(stdout, text);
}
inline void Err(const QString& text)
{
    PrintTo(stderr, text);
}
inline void OutUtf8(std::string_view utf8)
{
    PrintUtf8To(stdout, utf8);
}

// The exit status of a command that stored or wrote what it was asked to but
// could not write its confirmation to standard output.
inline constexpr int StatusDoneUnconfirmed = 3;

// From here on standard output only confirms work that is done.
void ConfirmationFollows();

// Flushes both streams. A failed write of either makes a successful status
// 1 (StatusDoneUnconfirmed when standard output failed after
// ConfirmationFollows); a failure of standard output is reported on
// standard error.
int FinishOutput(int status);

} // namespace tolvanix::cli
