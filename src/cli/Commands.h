// The sub-commands of tolvanix-cli. Each takes its own arguments (without the
// sub-command's name) and returns the process exit status:
// 0 success, 1 bad input or failed work, 2 usage error.
#pragma once

#include <QStringList>

namespace tolvanix::cli {

int RunAssess(const QStringList& args);
int RunRecords(const QStringList& args);
int RunBatch(const QStringList& args);

} // namespace tolvanix::cli
