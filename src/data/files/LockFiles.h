// Lock files as QLockFile makes them: created exclusively, holding their
// maker's process id, name and host, and kept under an flock() by their
// holder as long as it holds them. The system drops an flock when its process
// ends, however it ends, on this host or on another that shares the folder:
// a lock file that nobody holds an flock on was left by a program that has
// ended, whoever made it. The system's side of RecordFileLock; on Windows,
// where QLockFile keeps its file open and undeletable instead, the same
// questions are answered by trying to delete it (LockFilesWindows.cpp).
#pragma once

#include <QString>

namespace tolvanix::data {

enum class LockPlace
{
    Free,       // no lock file (any more): one may be made
    Held,       // a running program holds it, or it changed while looked at
    Unreadable, // it cannot be read, so nobody can tell whether its holder runs
    Refused,    // it can never be taken; the reason says why
};

// Looks at the lock file at `path` and removes it when its holder has ended
// (a stale helper lock "<path>.rmlock" of older copies goes with it), or when
// it cannot be read and is older than `unreadableSeconds`. Anything but a
// regular file there is refused at once, and so is a lock file of an ended
// program that this user may not remove; `reason` tells why, in German.
LockPlace ExamineLockFile(const QString& path, qint64 unreadableSeconds, QString& reason);

// Lets the group remove a lock file that this process holds, once it has
// ended - also by the rules of older copies, which open it for writing first.
void ShareLockFileWithGroup(const QString& path);

} // namespace tolvanix::data
