// Small file helpers shared by the data-layer tests.
#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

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

// The message of a failed file operation, or an empty text, so that QCOMPARE
// shows what went wrong.
inline QString ErrorText(const std::optional<tolvanix::data::FileError>& error)
{
    return error ? error->message() : QString();
}
