// The command line of tolvanix-cli as texts. On Linux an argument is bytes;
// one that is not UTF-8 (a file name written in Latin-1, say) could not reach
// the system unchanged through the program's texts and would name another
// file, so it is refused with the usage status instead of being replaced.
// The one place where arguments become texts: a port that gets wide
// arguments from the system takes them here.
#pragma once

#include "cli/CommandLine.h"

#include <QStringList>

namespace tolvanix::cli {

// Every argument but the program's name; the refusal on standard error.
OrExit<QStringList> CommandArguments(int argc, char** argv);

} // namespace tolvanix::cli
