// tolvanix-cli history: every assessment of every athlete of a record file,
// or of the athletes of one name, as the window "Verlauf" shows them: a table
// per athlete, one JSON object, or the one-page reports as a PDF file.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/PdfOutput.h"
#include "cli/TextColumns.h"
#include "data/files/VisibleText.h"
#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/HistoryJson.h"
#include "data/monitoring/HistoryTexts.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QDate>
#include <algorithm>

namespace tolvanix::cli {

namespace {

using namespace tolvanix::data;

const QString kAthlete = QStringLiteral("athlete");
const QString kBirth = QStringLiteral("birth");
const QString kJson = QStringLiteral("json");
const QString kPdf = QStringLiteral("pdf");
const QString kToday = QStringLiteral("today");
const QString kForce = QStringLiteral("force");

CommandLine HistoryCommandLine()
{
    CommandLine line(
        QStringLiteral("history"),
        {QStringLiteral(
             "Aufruf: tolvanix-cli history DATEI [--athlete \"Name, Vorname\" [--birth TT.MM.JJJJ]]\n"
             "                            [--json] [--pdf ZIEL.pdf [--force]] [--today TT.MM.JJJJ]\n"),
         QStringLiteral("Zeigt jede Messung jedes Sportlers einer Datenbankdatei im zeitlichen Verlauf,\n"
                        "wie das Fenster \"Verlauf\": jede Zeile neu ausgewertet, dazu das Alter beim\n"
                        "maximalen Wachstumsschub nach Mirwald und nach Moore, Bio-Band, PHV-Phase und\n"
                        "die Wachstumsgeschwindigkeit gegenüber der letzten Messung, die mindestens\n"
                        "90 Tage zurückliegt. Zeilen, die sich nicht auswerten lassen, werden mit\n"
                        "Zeilennummer und Grund genannt.\n"),
         QStringLiteral("Rückgabewert: 0 Erfolg (auch wenn Zeilen nicht ausgewertet werden konnten),\n"
                        "1 Datei nicht lesbar oder PDF-Datei nicht schreibbar, 2 falscher Aufruf,\n"
                        "3 PDF-Datei geschrieben, aber die Bestätigung konnte nicht ausgegeben werden.\n")});
    line.addArgumentRow(QStringLiteral("DATEI"),
                        QStringLiteral("Datenbankdatei im Format von Datenbank_Tolvanix.csv"));
    line.addOption({kAthlete, QStringLiteral("NAME"),
                    QStringLiteral("nur Sportler dieses Namens, \"Name, Vorname\";\n"
                                   "Groß- und Kleinschreibung und Leerzeichen zählen nicht")});
    line.addOption({kBirth, QStringLiteral("DATUM"),
                    QStringLiteral("mit --athlete: nur mit diesem Geburtsdatum (TT.MM.JJJJ)")});
    line.addOption({kJson, QString(), QStringLiteral("ein JSON-Objekt statt Tabellen ausgeben")});
    line.addOption({kPdf, QStringLiteral("ZIEL"),
                    QStringLiteral("den einseitigen Bericht je Sportler als PDF-Datei\n"
                                   "schreiben (eine Seite je Sportler)")});
    line.addOption({kForce, QString(),
                    QStringLiteral("eine vorhandene Datei von --pdf ersetzen; ohne diese\n"
                                   "Option bleibt sie unberührt und der Befehl endet mit\n"
                                   "einem Fehler")});
    line.addOption({kToday, QStringLiteral("DATUM"),
                    QStringLiteral("beurteilt das Alter der letzten Messung, als wäre heute\n"
                                   "DATUM (TT.MM.JJJJ); ohne die Option gilt das Systemdatum")});
    return line;
}

struct HistoryRequest
{
    QString file;
    std::optional<AthleteSelection> selection;
    bool json = false;
    QString pdf;
    bool force = false;
    QDate today;
};

OrExit<HistoryRequest> ReadRequest(const CommandLine& line)
{
    HistoryRequest request;
    const OrExit<QString> file = ReadRecordFileArgument(line);
    if (const Exit* exit = std::get_if<Exit>(&file))
        return *exit;
    request.file = std::get<QString>(file);
    if (line.isSet(kAthlete)) {
        request.selection = AthleteSelection::fromText(line.value(kAthlete));
        if (!request.selection)
            return line.usageError(QStringLiteral("--athlete erwartet \"Name, Vorname\", nicht \"%1\".")
                                       .arg(VisibleText(line.value(kAthlete))));
    }
    if (line.isSet(kBirth)) {
        if (!request.selection)
            return line.usageError(QStringLiteral("--birth gilt nur zusammen mit --athlete."));
        const OrExit<QDate> birth = ReadDateOption(line, kBirth);
        if (const Exit* exit = std::get_if<Exit>(&birth))
            return *exit;
        request.selection->birthDate = std::get<QDate>(birth);
    }
    const OrExit<QDate> today = ReadDayOption(line, kToday);
    if (const Exit* exit = std::get_if<Exit>(&today))
        return *exit;
    request.today = std::get<QDate>(today);
    request.json = line.isSet(kJson);
    const OrExit<QString> pdf = ReadFileOption(line, kPdf);
    if (const Exit* exit = std::get_if<Exit>(&pdf))
        return *exit;
    request.pdf = std::get<QString>(pdf);
    if (!request.pdf.isEmpty() && !PdfOutputAvailable())
        return line.usageError(PdfOutputUnavailableText());
    request.force = line.isSet(kForce);
    if (request.force && request.pdf.isEmpty())
        return line.usageError(QStringLiteral("--force gilt nur zusammen mit --pdf."));
    return request;
}

// The columns of the history, the file's line first; the short headers on two lines.
QString AthleteTable(const Athlete& athlete)
{
    QList<TextColumn> columns;
    TextColumn lines = HeaderColumn(QStringLiteral("Zeile"), 2, true);
    for (const HistoryAssessment& a : athlete.assessments)
        lines.texts.append(QString::number(a.line));
    columns.append(lines);
    for (int c = 0; c < HistoryColumnCount; ++c) {
        const auto which = static_cast<HistoryColumn>(c);
        TextColumn column = HeaderColumn(HistoryColumnShortHeader(which), 2, IsNumberColumn(which));
        for (const HistoryAssessment& a : athlete.assessments)
            column.texts.append(HistoryCellText(a, which));
        columns.append(column);
    }
    return ColumnsText(columns);
}

QString SkippedLine(const SkippedRecord& record)
{
    return QStringLiteral("Zeile %1: %2\n").arg(record.line).arg(record.reason);
}

void PrintTables(const RecordHistory& history, QDate today, const std::optional<AthleteSelection>& selection)
{
    if (history.athletes.isEmpty()) {
        Out(selection ? QStringLiteral("Keine auswertbaren Messungen für \"%1, %2\".\n")
                            .arg(VisibleText(selection->surname), VisibleText(selection->firstName))
                      : QStringLiteral("Keine auswertbaren Messungen.\n"));
    }
    for (const Athlete& athlete : history.athletes) {
        Out(VisibleText(AthleteHeading(athlete)) + QStringLiteral("\n\n") + AthleteTable(athlete) + u'\n');
        const QStringList flags = FlagTexts(CurrentFlags(athlete, today));
        Out(QStringLiteral("Hinweise zur letzten Messung (%1): %2\n")
                .arg(RecordDateText(athlete.latest().testDate),
                     flags.isEmpty() ? QStringLiteral("keine") : flags.join(QStringLiteral("; "))));
        Out(QStringLiteral("Jedes Alter bei PHV ist eine Schätzung mit etwa ± 0,5 Jahren Unsicherheit.\n\n"));
    }
    if (!history.skipped.isEmpty()) {
        Out(QStringLiteral("Nicht ausgewertete Zeilen:\n"));
        for (const SkippedRecord& record : history.skipped)
            Out(SkippedLine(record));
    }
}

} // namespace

int RunHistory(const QStringList& args)
{
    CommandLine line = HistoryCommandLine();
    if (const std::optional<Exit> exit = line.parse(args))
        return exit->status;
    const OrExit<HistoryRequest> read = ReadRequest(line);
    if (const Exit* exit = std::get_if<Exit>(&read))
        return exit->status;
    const HistoryRequest& request = std::get<HistoryRequest>(read);

    RecordTable table;
    if (const std::optional<FileError> error = LoadRecordTableFromFile(request.file, table)) {
        Err(FileErrorText(*error) + u'\n');
        return 1;
    }
    // The table is not wanted afterwards: its rows are freed as they are grouped.
    RecordHistory history = BuildRecordHistory(table.takeRows());
    if (request.selection)
        history = SelectAthletes(history, *request.selection);

    if (!request.pdf.isEmpty()) {
        const auto existing =
            request.force ? FileReplacement::Existing::Replace : FileReplacement::Existing::Keep;
        if (const std::optional<FileError> error = FileReplacement(request.pdf, existing).check()) {
            Err(OutputErrorText(*error, request.pdf) + u'\n');
            return 1;
        }
        if (const QString fault = WriteHistoryPdf(history, request.today, request.pdf, existing);
            !fault.isEmpty()) {
            Err(fault + u'\n');
            return 1;
        }
    }
    if (request.json) {
        JsonWriter json(OutUtf8);
        WriteHistoryJson(json, history);
    } else if (request.pdf.isEmpty())
        PrintTables(history, request.today, request.selection);
    else {
        ConfirmationFollows();
        Out(QStringLiteral("%1 nach %2 geschrieben.\n")
                .arg(history.athletes.size() == 1
                         ? QStringLiteral("1 Bericht")
                         : QStringLiteral("%1 Berichte").arg(history.athletes.size()),
                     PathText(request.pdf)));
    }
    return 0;
}

} // namespace tolvanix::cli
