// The commands of tolvanix-cli. Each takes its own arguments (without the
// command's name) and returns the process exit status: 0 success, 1 bad input
// or failed work, 2 usage error (3, stored but not confirmed, comes from
// FinishOutput).
//
// A new command: a file NameCommand.cpp with a RunName function that builds
// its CommandLine (cli/CommandLine.h), reads, checks and prints; its
// declaration here; its row in Commands(); the file in CMakeLists.txt.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace tolvanix::cli {

int RunAssess(const QStringList& args);
int RunRecords(const QStringList& args);
int RunBatch(const QStringList& args);
int RunHistory(const QStringList& args);
int RunSquad(const QStringList& args);

struct Command
{
    const char16_t* name;
    const char16_t* summary; // one line in the overview
    int (*run)(const QStringList& args);
    // Whether these arguments make the command draw (it then runs with an
    // application that can paint); null for commands that never draw.
    bool (*draws)(const QStringList& args) = nullptr;
};

// Every command, in the order of the overview.
std::span<const Command> Commands();

} // namespace tolvanix::cli
