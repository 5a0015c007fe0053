#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/PdfOutput.h"
#include "data/files/Platform.h"
#include "data/files/TemporaryFiles.h"
#include "data/files/VisibleText.h"
#include "data/records/ProgramFiles.h"

#include <QCoreApplication>
#include <new>

namespace tolvanix::cli {

std::span<const Command> Commands()
{
    static const Command commands[] = {
        {u"assess", u"eine Auswertung aus Messwerten berechnen", RunAssess},
        {u"records", u"Datensätze anfügen, die Datenbankdatei prüfen, neu schreiben oder ihren Ort nennen",
         RunRecords},
        {u"batch", u"eine Importdatei vollständig auswerten", RunBatch},
        {u"history", u"alle Messungen je Sportler im Verlauf zeigen", RunHistory, WritesPdf},
        {u"squad", u"die Kaderübersicht: wo jeder Sportler eines Kaders heute steht", RunSquad, WritesPdf},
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

int Run(QStringList args)
{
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
    Err(QStringLiteral("Unbekannter Befehl: %1\n\n").arg(tolvanix::data::VisibleText(name)) + Overview());
    return 2;
}

// The command named first, if its arguments make it draw.
bool Draws(const QStringList& args)
{
    if (args.isEmpty())
        return false;
    for (const Command& command : Commands()) {
        if (args[0] == QStringView(command.name))
            return command.draws && command.draws(args.mid(1));
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // A reader that went away is a failed write (exit status 1), not a silent
    // end; the umlauts reach a Windows console as they are.
    tolvanix::data::platform::PrepareConsole();
    // Ctrl+C and the signals to end leave no half-written file behind, whatever the command writes.
    tolvanix::data::TemporaryFiles::RemoveOnSignalsToEnd();
    const OrExit<QStringList> arguments = CommandArguments(argc, argv);
    if (const Exit* exit = std::get_if<Exit>(&arguments))
        return FinishOutput(exit->status);
    const QStringList& args = std::get<QStringList>(arguments);
    const std::unique_ptr<QCoreApplication> app =
        Draws(args) ? MakeDrawingApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    tolvanix::data::SetProgramNames();
    int status = 1;
    try {
        status = Run(args);
    } catch (const std::bad_alloc&) {
        Err(QStringLiteral("tolvanix-cli: Die Daten sind zu groß für den verfügbaren Arbeitsspeicher.\n"));
    }
    return FinishOutput(status);
}
