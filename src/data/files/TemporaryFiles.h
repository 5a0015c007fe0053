// The temporary files of the saves under way, so that a request to end the
// process (SIGINT from Ctrl+C, SIGTERM, SIGHUP at the end of a session; on
// Windows Ctrl+C, Ctrl+Break and closing the console) removes them before the process ends as the signal
// asks. FileReplacement enters each of its temporary files here, RecordFileLock the lock file it holds; the
// programs install the handler once at start. A process killed with SIGKILL cannot clean up: its files are
// recognised by the process id in their names (see FileReplacement).
//
// Entering and leaving may happen on any thread; the handler only reads what
// is complete, with atomics that need no lock.
#pragma once

#include <QString>

namespace tolvanix::data::TemporaryFiles {

// Enters the file; the returned number takes it out again. -1 when the
// table is full or the name too long: the file is then not removed on a
// signal.
int Enter(const QString& path);
void Leave(int entry) noexcept;

// SIGINT, SIGTERM and SIGHUP (the console's Ctrl+C, Ctrl+Break and close on
// Windows) remove every file entered, then end the process as the request
// would have ended it.
void RemoveOnSignalsToEnd();

} // namespace tolvanix::data::TemporaryFiles
