// tolvanix-cli records import: an import file taken into a record database
// file as the import window's "In Datenbank übernehmen" takes it, a row of
// the records command's sub-commands.
#pragma once

#include "cli/CommandLine.h"

namespace tolvanix::cli {

// --yes and --dry-run.
QList<CommandOption> RecordsImportOptions();
// `file` is the record file; the import file is the second positional argument.
int RunRecordsImport(const CommandLine& line, const QString& file);

} // namespace tolvanix::cli
