// Files for the tests: whole files read back, fixtures copied into a
// temporary folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tolvanix::test {

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces `target` by a copy of `source` that its owner may change: the
// fixtures in the source tree can be read-only.
inline void CopyWritable(const QString& source, const QString& target)
{
    QFile::remove(target);
    QFile::copy(source, target);
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace tolvanix::test
