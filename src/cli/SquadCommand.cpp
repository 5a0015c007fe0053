// tolvanix-cli squad: the squad overview of a record file on one day, as the
// window "Kaderübersicht" shows it: a table per squad, one JSON object, the
// export file for a spreadsheet, or the printed overview as a PDF file.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/PdfOutput.h"
#include "cli/TextColumns.h"
#include "data/files/VisibleText.h"
#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/HistoryJson.h"
#include "data/monitoring/SquadOverview.h"
#include "data/monitoring/SquadTexts.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QDate>

namespace tolvanix::cli {

namespace {

using namespace tolvanix::data;

const QString kSquad = QStringLiteral("squad");
const QString kToday = QStringLiteral("today");
const QString kJson = QStringLiteral("json");
const QString kOutput = QStringLiteral("output");
const QString kPdf = QStringLiteral("pdf");
const QString kForce = QStringLiteral("force");

CommandLine SquadCommandLine()
{
    CommandLine line(
        QStringLiteral("squad"),
        {QStringLiteral("Aufruf: tolvanix-cli squad DATEI [--squad NAME] [--today TT.MM.JJJJ] [--json]\n"
                        "                          [--output ZIEL.csv] [--pdf ZIEL.pdf] [--force]\n"),
         QStringLiteral(
             "Zeigt, wo jeder Sportler einer Datenbankdatei an einem Stichtag steht, nach Kadern\n"
             "geordnet, wie das Fenster \"Kaderübersicht\": je Sportler die letzte Messung bis zum\n"
             "Stichtag mit prozentualer Erwachsenenhöhe, Bio-Band, PHV-Phase, Wachstumsgeschwindigkeit\n"
             "und dem Alter beim maximalen Wachstumsschub nach Mirwald und nach Moore, dazu je Kader\n"
             "die Zahl der Sportler in jedem Bio-Band. Der Kader ist der der letzten Messung; eine\n"
             "Messung, die älter als 6 Monate ist, wird mit * markiert. Messungen nach dem Stichtag\n"
             "zählen nicht. Zeilen, die sich nicht auswerten lassen, werden mit Zeilennummer und\n"
             "Grund genannt.\n"),
         QStringLiteral("Rückgabewert: 0 Erfolg (auch wenn Zeilen nicht ausgewertet werden konnten),\n"
                        "1 Datei nicht lesbar oder Ausgabedatei nicht schreibbar, 2 falscher Aufruf,\n"
                        "3 Dateien geschrieben, aber die Bestätigung konnte nicht ausgegeben werden.\n")});
    line.addArgumentRow(QStringLiteral("DATEI"),
                        QStringLiteral("Datenbankdatei im Format von Datenbank_Tolvanix.csv"));
    line.addOption({kSquad, QStringLiteral("NAME"),
                    QStringLiteral("nur dieser Kader (genau dieser Text, ohne Leerzeichen\n"
                                   "am Anfang und Ende); --squad \"\" wählt die Sportler\n"
                                   "ohne Angabe eines Kaders")});
    line.addOption({kToday, QStringLiteral("DATUM"),
                    QStringLiteral("der Stichtag (TT.MM.JJJJ); ohne die Option gilt das\n"
                                   "Systemdatum")});
    line.addOption({kJson, QString(), QStringLiteral("ein JSON-Objekt statt Tabellen ausgeben")});
    line.addOption({kOutput, QStringLiteral("ZIEL"),
                    QStringLiteral("die Übersicht als Datei für eine Tabellenkalkulation\n"
                                   "schreiben (eine Zeile je Sportler, Felder durch\n"
                                   "Semikolon getrennt), genau unter diesem Namen")});
    line.addOption(
        {kPdf, QStringLiteral("ZIEL"), QStringLiteral("die gedruckte Übersicht als PDF-Datei schreiben")});
    line.addOption({kForce, QString(),
                    QStringLiteral("vorhandene Dateien von --output und --pdf ersetzen; ohne\n"
                                   "diese Option bleiben sie unberührt und der Befehl endet\n"
                                   "mit einem Fehler")});
    return line;
}

struct SquadRequest
{
    QString file;
    std::optional<QString> squad;
    QDate today;
    bool json = false;
    QString output;
    QString pdf;
    bool force = false;
};

OrExit<SquadRequest> ReadRequest(const CommandLine& line)
{
    SquadRequest request;
    const OrExit<QString> file = ReadRecordFileArgument(line);
    if (const Exit* exit = std::get_if<Exit>(&file))
        return *exit;
    request.file = std::get<QString>(file);
    if (line.isSet(kSquad))
        request.squad = TrimmedCellText(line.value(kSquad));
    const OrExit<QDate> today = ReadDayOption(line, kToday);
    if (const Exit* exit = std::get_if<Exit>(&today))
        return *exit;
    request.today = std::get<QDate>(today);
    request.json = line.isSet(kJson);
    for (auto [name, target] : {std::pair{kOutput, &request.output}, std::pair{kPdf, &request.pdf}}) {
        const OrExit<QString> read = ReadFileOption(line, name);
        if (const Exit* exit = std::get_if<Exit>(&read))
            return *exit;
        *target = std::get<QString>(read);
    }
    if (!request.pdf.isEmpty() && !PdfOutputAvailable())
        return line.usageError(PdfOutputUnavailableText());
    request.force = line.isSet(kForce);
    if (request.force && request.output.isEmpty() && request.pdf.isEmpty())
        return line.usageError(QStringLiteral("--force gilt nur zusammen mit --output oder --pdf."));
    return request;
}

// The window's columns but the squad, which heads the table.
QString SquadTable(const Squad& squad)
{
    QList<TextColumn> columns;
    for (int c = 0; c < SquadColumnCount; ++c) {
        const auto which = static_cast<SquadColumn>(c);
        if (which == SquadColumn::Squad)
            continue;
        TextColumn column = HeaderColumn(SquadColumnShortHeader(which), 2, IsNumberColumn(which));
        for (const SquadMember& member : squad.members)
            column.texts.append(VisibleText(SquadCellText(member, which)));
        columns.append(column);
    }
    return ColumnsText(columns);
}

QString NobodyText(const SquadOverview& overview, const std::optional<QString>& squad)
{
    const QString day = RecordDateText(overview.day);
    return squad ? QStringLiteral("Keine Sportler im Kader \"%1\" mit Messungen bis zum %2.")
                       .arg(VisibleText(SquadDisplayName(*squad)), day)
                 : QStringLiteral("Keine Sportler mit Messungen bis zum %1.").arg(day);
}

void PrintTables(const SquadOverview& overview, const std::optional<QString>& squad)
{
    Out(QStringLiteral("Kaderübersicht, Stand %1\n\n").arg(RecordDateText(overview.day)));
    if (overview.squads.isEmpty())
        Out(NobodyText(overview, squad) + u'\n');
    bool anyStale = false;
    for (const Squad& s : overview.squads) {
        Out(VisibleText(SquadHeading(s)) + u'\n' + QStringLiteral("Bio-Bänder: ") +
            BandCountsText(s.bandCounts) + QStringLiteral("\n\n") + SquadTable(s) + u'\n');
        for (const SquadMember& member : s.members)
            anyStale = anyStale || member.stale;
    }
    if (anyStale)
        Out(StaleMarkNote() + u'\n');
    if (!overview.skipped.isEmpty()) {
        Out(QStringLiteral("\nNicht ausgewertete Zeilen:\n"));
        for (const SkippedRecord& record : overview.skipped)
            Out(QStringLiteral("Zeile %1: %2\n").arg(record.line).arg(VisibleText(record.reason)));
    }
}

// Both targets are checked before either is written. Returns the fault's text.
QString CheckTargets(const SquadRequest& request, FileReplacement::Existing existing)
{
    for (const QString& path : {request.output, request.pdf}) {
        if (path.isEmpty())
            continue;
        FileReplacement target(path, existing);
        if (const std::optional<FileError> error = target.check())
            return OutputErrorText(*error, path);
    }
    return {};
}

// Writes the files asked for; false after the message.
bool WriteFiles(const SquadOverview& overview, const SquadRequest& request)
{
    if (overview.memberCount() == 0) {
        Err(NobodyText(overview, request.squad) + QStringLiteral(" Es wurde nichts geschrieben.\n"));
        return false;
    }
    const auto existing =
        request.force ? FileReplacement::Existing::Replace : FileReplacement::Existing::Keep;
    if (const QString fault = CheckTargets(request, existing); !fault.isEmpty()) {
        Err(fault + u'\n');
        return false;
    }
    if (!request.output.isEmpty()) {
        if (const std::optional<FileError> error = SaveSquadExport(overview, request.output, existing)) {
            Err(OutputErrorText(*error, request.output) + u'\n');
            return false;
        }
    }
    if (!request.pdf.isEmpty()) {
        if (const QString fault = WriteSquadPdf(overview, request.pdf, existing); !fault.isEmpty()) {
            Err(fault + u'\n');
            return false;
        }
    }
    return true;
}

void PrintWritten(const SquadOverview& overview, const SquadRequest& request)
{
    if (!request.output.isEmpty())
        Out(QStringLiteral("%1 nach %2 geschrieben.\n")
                .arg(AthleteCountText(overview.memberCount()), PathText(request.output)));
    if (!request.pdf.isEmpty())
        Out(QStringLiteral("Kaderübersicht nach %1 geschrieben.\n").arg(PathText(request.pdf)));
}

} // namespace

int RunSquad(const QStringList& args)
{
    CommandLine line = SquadCommandLine();
    if (const std::optional<Exit> exit = line.parse(args))
        return exit->status;
    const OrExit<SquadRequest> read = ReadRequest(line);
    if (const Exit* exit = std::get_if<Exit>(&read))
        return exit->status;
    const SquadRequest& request = std::get<SquadRequest>(read);

    RecordTable table;
    if (const std::optional<FileError> error = LoadRecordTableFromFile(request.file, table)) {
        Err(FileErrorText(*error) + u'\n');
        return 1;
    }
    // The table is not wanted afterwards: its rows are freed as they are grouped.
    SquadOverview overview = BuildSquadOverview(BuildRecordHistory(table.takeRows()), request.today);
    if (request.squad)
        overview = SelectSquad(overview, *request.squad);

    const bool writes = !request.output.isEmpty() || !request.pdf.isEmpty();
    if (writes && !WriteFiles(overview, request))
        return 1;
    if (request.json) {
        JsonWriter json(OutUtf8);
        WriteSquadOverviewJson(json, overview);
    } else if (writes) {
        ConfirmationFollows();
        PrintWritten(overview, request);
    } else
        PrintTables(overview, request.squad);
    return 0;
}

} // namespace tolvanix::cli
