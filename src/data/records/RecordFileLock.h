// The lock beside a record file ("<file>.lock"): every program that rewrites
// the file holds it for its read, change and write, and only then.
//
// The lock file is made by QLockFile (created exclusively, with its holder's
// process id, name and host inside), which also holds an flock() on it as
// long as it is locked; a lock file that nobody holds an flock on is left
// over from a program that ended, whoever made it (see files/LockFiles). Such
// a file is taken over at once by anyone who may remove it from the folder;
// the lock files are made group-writable, so that the copies of the program
// that still judge a lock by QLockFile's rules can take them over too. What
// cannot be taken over is refused at once, with the reason: anything but a
// regular file at the lock's place, a left-over lock that this user may not
// remove. Only a lock that cannot be read waits for its age: it is taken over
// once it is older than any save takes.
//
// The lock lies beside the file that a save replaces: symbolic links are
// followed, and the folder is taken by its real path, so that every way to
// one file shares one lock. A signal to end the process removes the lock
// file it holds, with the save's temporary file (TemporaryFiles).
#pragma once

#include "data/files/FileError.h"

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

namespace tolvanix::data {

// How a program passes the time while another one holds the lock: the
// windows keep painting and show that they are busy; the tool just sleeps.
class LockWait
{
public:
    virtual ~LockWait();
    // One pause between two tries.
    virtual void pause(int milliseconds) = 0;
    // The waiting is over (locked, refused or given up); only after pauses.
    virtual void finished() {}
};

class RecordFileLock
{
public:
    explicit RecordFileLock(const QString& recordPath);
    ~RecordFileLock();

    // Waits up to `timeoutMs` while another program holds the lock, with
    // short pauses, so that several waiting programs all get their turn; the
    // pauses go to `wait` when given. A Locked error when it stayed taken,
    // a Create error naming the lock file when it can never be taken.
    std::optional<FileError> acquire(int timeoutMs, LockWait* wait = nullptr);

    // Beside the file a save replaces, in the folder's real path.
    static QString LockPath(const QString& recordPath);

    // A lock that nobody can tell to be alive (its file cannot be read) is
    // taken over after this long; a save holds the lock for seconds at most.
    static constexpr int UnreadableLockMinutes = 10;

private:
    FileError refusal(const QString& reason) const;

    QString m_recordPath;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock; // released when this object goes
    int m_signalEntry = -1;            // the held lock file in TemporaryFiles
};

} // namespace tolvanix::data
