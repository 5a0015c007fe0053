#include "Commands.h"
#include "Console.h"

namespace tolvanix::cli {

int RunBatch(const QStringList&)
{
    Err(QStringLiteral("Dieser Befehl ist noch nicht verfügbar.\n"));
    return 2;
}

} // namespace tolvanix::cli
