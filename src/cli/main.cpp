#include "cli/Commands.h"
#include "cli/Console.h"

#include <QCoreApplication>

using namespace tolvanix::cli;

namespace {

const char* const kUsage = "Aufruf: tolvanix-cli BEFEHL [OPTIONEN]\n"
                           "\n"
                           "Befehle:\n"
                           "  assess    eine Auswertung aus Messwerten berechnen\n"
                           "  records   die Datenbankdatei prüfen oder neu schreiben\n"
                           "  batch     eine Importdatei vollständig auswerten\n"
                           "\n"
                           "  tolvanix-cli BEFEHL --help zeigt die Optionen eines Befehls.\n";

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        Err(QString::fromUtf8(kUsage));
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == u"--help" || command == u"-h") {
        Out(QString::fromUtf8(kUsage));
        return 0;
    }
    if (command == u"assess")
        return RunAssess(args);
    if (command == u"records")
        return RunRecords(args);
    if (command == u"batch")
        return RunBatch(args);
    Err(QStringLiteral("Unbekannter Befehl: %1\n\n").arg(command) + QString::fromUtf8(kUsage));
    return 2;
}
