// Files for the tests: whole files read and written, folder listings,
// fixtures copied into a temporary folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace tolvanix::test {

// A file that cannot be read gives a marker text, so that QCOMPARE shows why.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + path.toUtf8() + '>';
    return file.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The names in a folder, hidden ones included (a temporary file would show here).
inline QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The golden folders below a fixture folder: each holds input.csv and expected.csv.
inline QStringList GoldenCases(const QString& fixtureFolder)
{
    return QDir(fixtureFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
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
