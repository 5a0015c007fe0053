// File helpers of the data-layer tests.
#pragma once

#include "TestFiles.h"
#include "data/files/FileError.h"

#include <QString>
#include <optional>

using tolvanix::test::FolderEntries;
using tolvanix::test::GoldenCases;
using tolvanix::test::ReadBytes;
using tolvanix::test::WriteBytes;

// The message of a failed file operation, or an empty text, so that QCOMPARE
// shows what went wrong.
inline QString ErrorText(const std::optional<tolvanix::data::FileError>& error)
{
    return error ? error->message() : QString();
}
