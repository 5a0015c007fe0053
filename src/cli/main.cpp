#include "cli/Commands.h"
#include "cli/Console.h"
#include "data/ProgramFiles.h"

#include <QCoreApplication>

namespace tolvanix::cli {

std::span<const Command> Commands()
{
    static const Command commands[] = {
        {u"assess", u"eine Auswertung aus Messwerten berechnen", RunAssess},
        {u"records", u"die Datenbankdatei prüfen, neu schreiben oder ihren Ort nennen", RunRecords},
        {u"batch", u"eine Importdatei vollständig auswerten", RunBatch},
    };
    return commands;
}

} // namespace tolvanix::cli

namespace {

using namespace tolvanix::cli;

QString Overview()
{
    QString text = QStringLiteral("Aufruf: tolvanix-cli BEFEHL [OPTIONEN]\n\nBefehle:\n");
    for (const Command& command : Commands())
        text += QStringLiteral("  ") + QStringView(command.name).toString().leftJustified(10) +
                QStringView(command.summary) + u'\n';
    return text + QStringLiteral("\n  tolvanix-cli BEFEHL --help zeigt die Optionen eines Befehls.\n");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    tolvanix::data::SetProgramNames();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        Err(Overview());
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == u"--help" || name == u"-h") {
        Out(Overview());
        return 0;
    }
    for (const Command& command : Commands()) {
        if (name == QStringView(command.name))
            return command.run(args);
    }
    Err(QStringLiteral("Unbekannter Befehl: %1\n\n").arg(name) + Overview());
    return 2;
}
