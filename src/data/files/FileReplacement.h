// Replacing a file as a whole, or leaving it untouched. The new content goes
// to a temporary file in the target's folder, is synced, gets the old file's
// permission bits, its access control list and extended attributes (and its
// owner and group where the process may set them), and is then renamed onto
// the target.
//
// The temporary file is named "<target>.tmp-<process id>-<6 hex digits>": a
// signal to end the process removes it (TemporaryFiles), and a file that a
// killed process left behind is recognised by the id of a process that no
// longer runs (RemoveLeftoverTemporaryFiles).
//
// - A symbolic link is written through: its final target is replaced, the
//   link stays (a dangling link gets its target created).
// - Anything but a regular file (folder, FIFO, device, socket) is refused.
// - A file the process may not write is refused, as opening it would be.
// - With Existing::Keep a file that exists at the moment of the rename is
//   never replaced (the rename itself refuses, so a file that appears while
//   the content is written is safe too).
#pragma once

#include "data/files/FileError.h"
#include "data/files/Platform.h"

#include <QFile>
#include <QString>
#include <optional>

namespace tolvanix::data {

class FileReplacement
{
public:
    enum class Existing
    {
        Replace, // an existing regular file is replaced
        Keep,    // an existing file of any kind is left alone: FileError::Kind::Exists
    };

    explicit FileReplacement(const QString& path, Existing existing = Existing::Replace);
    // Removes the temporary file unless commit() succeeded.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Checks the target and creates the temporary file.
    std::optional<FileError> open();
    // Only the checks of open(): whether the target could be replaced.
    std::optional<FileError> check();
    // The temporary file, open for writing (unbuffered).
    QIODevice& device() { return m_file; }
    // Its name, for writers that open a file by name themselves.
    QString temporaryPath() const { return m_temporary; }

    // Syncs the content and renames it onto the target.
    std::optional<FileError> commit();
    // The error of a writer that failed; drops the temporary file.
    FileError writeFailed(const QString& reason);

private:
    std::optional<FileError> resolveTarget();
    std::optional<FileError> checkTarget(bool atCommit);
    std::optional<FileError> createTemporary();
    void forgetTemporary();
    std::optional<FileError> rename();
    FileError error(FileError::Kind kind, const QString& reason) const;
    void discard();

    QString m_path;
    Existing m_existing;
    QString m_target;
    QString m_temporary;
    QFile m_file;
    bool m_targetExists = false;
    platform::FileStatus m_old; // the target's, when it exists
    bool m_committed = false;
    int m_signalEntry = -1; // the temporary file in TemporaryFiles
};

// The file a replacement of `path` writes: symbolic links followed to their
// final target (a dangling link names the file it will create), in the real
// path of its folder, so that every way to one file (a link to it or to its
// folder) gives the same name. Empty when the links cannot be followed.
QString ResolveReplacementTarget(const QString& path);

// Removes the temporary files beside the target of `path` whose process no
// longer runs. Only for a file whose writers all hold one lock, under it.
void RemoveLeftoverTemporaryFiles(const QString& path);

// Writes `write`'s output to `path` through a FileReplacement. `write` returns
// the reason when it fails.
template <typename Writer>
std::optional<FileError> ReplaceFile(const QString& path, FileReplacement::Existing existing, Writer&& write)
{
    FileReplacement replacement(path, existing);
    if (std::optional<FileError> error = replacement.open())
        return error;
    if (const std::optional<QString> reason = write(replacement.device()))
        return replacement.writeFailed(*reason);
    return replacement.commit();
}

} // namespace tolvanix::data
