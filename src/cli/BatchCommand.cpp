// tolvanix-cli batch: evaluates every row of an import file as the import
// window's "Berechnung" does and writes the result file as its save step
// writes it after "Yes". Unlike the window it does not stop at the first
// faulty row: it lists them all and then writes nothing.
#include "cli/AssessmentOptions.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "data/files/Platform.h"
#include "data/files/VisibleText.h"
#include "data/import/BatchEvaluation.h"
#include "data/import/BatchFile.h"
#include "data/import/ImportFile.h"
#include "data/records/AssessmentInput.h"
#include "data/records/AthleteRecord.h"
#include "data/records/StoredAssessment.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace tolvanix::cli {

namespace {

using namespace tolvanix::data;

const QString kOutput = QStringLiteral("output");
const QString kForce = QStringLiteral("force");
const QString kToday = QStringLiteral("today");

CommandLine BatchCommandLine()
{
    const QString male = data::SexName(engine::Sex::Male);
    const QString female = data::SexName(engine::Sex::Female);
    CommandLine line(
        QStringLiteral("batch"),
        {QStringLiteral(
             "Aufruf: tolvanix-cli batch EINGABE.csv --output ERGEBNIS.csv [--force] [--today TT.MM.JJJJ]\n"),
         QStringLiteral("Liest eine Importdatei wie das Importfenster (erste Zeile = Kopfzeile, Felder\n"
                        "durch Semikolon getrennt), berechnet jede Zeile wie die Schaltfläche\n"
                        "\"Berechnung\" und schreibt die Tabelle mit den Kopfzeilen der Datenbank so, wie\n"
                        "das Importfenster sie nach \"Ja\" speichert (Windows-1252, CR LF).\n"),
         QStringLiteral("Anders als das Fenster hält der Befehl nicht bei der ersten fehlerhaften Zeile\n"
                        "an: er nennt auf der Fehlerausgabe jede fehlerhafte Zeile mit ihrer Zeilennummer\n"
                        "in der Datei, der Spalte und dem Text der Zelle, und schreibt dann nichts.\n"
                        "Zeilen, deren Geschlecht weder \"%1\" noch \"%2\" lautet, werden wie\n"
                        "im Fenster ohne Reifeergebnisse berechnet und als Hinweis genannt.\n"
                        "\n"
                        "Rückgabewert: 0 Erfolg, 1 fehlerhafte Zeilen oder Datei nicht lesbar bzw.\n"
                        "nicht schreibbar, 2 falscher Aufruf, 3 Ergebnisdatei geschrieben, aber die\n"
                        "Bestätigung konnte nicht ausgegeben werden.\n")
             .arg(male, female)});
    line.addOption({kOutput, QStringLiteral("ERGEBNIS"),
                    QStringLiteral("die Ergebnisdatei, genau unter diesem Namen (es wird kein\n"
                                   "\".csv\" angehängt)")});
    line.addOption({kForce, QString(),
                    QStringLiteral("eine vorhandene Ergebnisdatei ersetzen; ohne diese Option\n"
                                   "bleibt sie unberührt und der Befehl endet mit einem Fehler")});
    line.addOption({kToday, QStringLiteral("DATUM"),
                    QStringLiteral("rechnet, als wäre heute DATUM (TT.MM.JJJJ): davon hängen\n"
                                   "Daten ohne Jahr (5.3) und zweistellige Jahre (5.3.04, im\n"
                                   "Jahrhundert ab 50 Jahre vor dem heutigen Jahr) ab;\n"
                                   "ohne die Option gilt das Systemdatum")});
    return line;
}

// What the command line asks for.
struct BatchRequest
{
    QString input;
    QString output;
    bool force = false;
    QDate today; // invalid: the system date
};

OrExit<BatchRequest> ReadRequest(const CommandLine& line)
{
    BatchRequest request;
    const QStringList inputs = line.positionalArguments();
    if (inputs.isEmpty())
        return line.usageError(QStringLiteral("Es fehlt die Importdatei."));
    if (inputs.size() > 1)
        return line.usageError(QStringLiteral("Nur eine Importdatei angeben, nicht %1.").arg(inputs.size()));
    request.input = inputs[0];
    if (!line.isSet(kOutput))
        return line.usageError(QStringLiteral("Die Option --output fehlt."));
    request.output = line.value(kOutput);
    if (request.output.isEmpty())
        return line.usageError(QStringLiteral("Zur Option --output fehlt der Wert."));
    request.force = line.isSet(kForce);
    if (line.isSet(kToday)) {
        const QString text = line.value(kToday);
        const std::optional<QDate> today = ParseOptionDate(text);
        if (!today)
            return line.usageError(QStringLiteral("--today erwartet ein Datum TT.MM.JJJJ%1, nicht \"%2\".")
                                       .arg(YearRangeText(), VisibleText(text)));
        request.today = *today;
    }
    return request;
}

// Inputs from this size on show their progress on a terminal.
constexpr qint64 kProgressBytes = 16 * 1024 * 1024;

class Progress
{
public:
    explicit Progress(bool enabled) : m_enabled(enabled) {}
    void show(const QString& text)
    {
        if (!m_enabled)
            return;
        Err(u'\r' + text + QStringLiteral("\x1b[K"));
        m_shown = true;
    }
    void clear()
    {
        if (m_shown)
            Err(QStringLiteral("\r\x1b[K"));
        m_shown = false;
    }

private:
    bool m_enabled;
    bool m_shown = false;
};

// Geschlecht "m" ist weder "männlich" noch "weiblich"
QString UnknownSexText(const QString& cell)
{
    return QStringLiteral("Geschlecht \"%1\" ist weder \"%2\" noch \"%3\"")
        .arg(cell, SexName(engine::Sex::Male), SexName(engine::Sex::Female));
}

// "/pfad/Kader.csv, Zeile 3, Spalte 10 "Körperhöhe stehend [cm]""
QString Place(const QString& input, qint64 row, int column)
{
    QString place = QStringLiteral("%1, Zeile %2").arg(PathText(input)).arg(row + 1);
    if (column >= 0)
        place += QStringLiteral(", Spalte %1 \"%2\"").arg(column + 1).arg(TakeOverHeaderTexts().at(column));
    return place;
}

QString FaultText(const QString& input, const BatchFileNotice& notice)
{
    const BatchRowResult& result = notice.result;
    const QString where =
        Place(input, notice.row, result.column) + QStringLiteral(" (\"%1\"): ").arg(notice.cellText);
    if (result.kind == BatchRowResult::Kind::FaultyCell)
        return where + (result.errorText.isEmpty() ? QStringLiteral("keine gültige Zahl") : result.errorText);
    QString text = where + result.errorText;
    if (result.column == RecordColumn::GrowthReserve && !result.sexRecognised)
        text += QStringLiteral(" (%1)").arg(UnknownSexText(notice.sexText));
    return text;
}

// Lists a faulty row, or a row of an unknown sex. Cell texts may hold control
// characters; the terminal shows them as text.
void Report(const QString& input, const BatchFileNotice& notice)
{
    if (notice.result.kind != BatchRowResult::Kind::Done) {
        Err(VisibleText(FaultText(input, notice)) + u'\n');
        return;
    }
    Err(VisibleText(QStringLiteral("Hinweis: %1: %2; Zeitpunkt max. Wachstumsschub, "
                                   "Wachstumsreserve und Ergebnis behalten ihren Text.")
                        .arg(Place(input, notice.row, RecordColumn::Sex), UnknownSexText(notice.sexText))) +
        u'\n');
}

// The message of a run that wrote nothing.
void ReportFailure(const BatchRequest& request, const BatchFileOutcome& outcome)
{
    switch (outcome.kind) {
    case BatchFileOutcome::Kind::Written:
        return;
    case BatchFileOutcome::Kind::FaultyRows:
        Err(outcome.faultyRows == 1 ? QStringLiteral("1 fehlerhafte Zeile; es wurde nichts geschrieben.\n")
                                    : QStringLiteral("%1 fehlerhafte Zeilen; es wurde nichts geschrieben.\n")
                                          .arg(outcome.faultyRows));
        return;
    case BatchFileOutcome::Kind::NoDataRows:
        Err(QStringLiteral(
                "Die Importdatei \"%1\" enthält keine Datenzeilen (die erste Zeile ist die Kopfzeile).\n")
                .arg(PathText(request.input)));
        return;
    case BatchFileOutcome::Kind::InputFailed:
    case BatchFileOutcome::Kind::OutputFailed:
        break;
    }
    // Without --force not even a file that appeared while the rows were evaluated is replaced.
    Err(OutputErrorText(*outcome.error, request.output) + u'\n');
}

// Evaluates the file block by block and writes the result when every row is
// right; lists the faulty rows and the rows of an unknown sex on the way. A
// run ended by Ctrl+C or a signal to end leaves no temporary file behind
// (the tool's one handler for every writing command, see main).
int Run(const BatchRequest& request, bool terminal)
{
    Progress progress(terminal && QFileInfo(request.input).size() >= kProgressBytes);
    BatchFileRequest run;
    run.input = request.input;
    run.output = request.output;
    run.existing = request.force ? FileReplacement::Existing::Replace : FileReplacement::Existing::Keep;
    if (request.today.isValid())
        run.today = [today = request.today] { return today; };
    run.onNotice = [&](const BatchFileNotice& notice) {
        progress.clear();
        Report(request.input, notice);
    };
    run.onProgress = [&](qint64 done, qint64 total) {
        progress.show(QStringLiteral("Berechnung: %1 %").arg(total > 0 ? done * 100 / total : 100));
    };
    const BatchFileOutcome outcome = RunBatchFile(run);
    progress.clear();
    if (outcome.kind != BatchFileOutcome::Kind::Written) {
        ReportFailure(request, outcome);
        return 1;
    }
    ConfirmationFollows();
    Out((outcome.dataRows == 1 ? QStringLiteral("1 Zeile")
                               : QStringLiteral("%1 Zeilen").arg(outcome.dataRows)) +
        QStringLiteral(" berechnet und nach %1 geschrieben.\n").arg(PathText(request.output)));
    return 0;
}

} // namespace

int RunBatch(const QStringList& args)
{
    CommandLine line = BatchCommandLine();
    if (const std::optional<Exit> exit = line.parse(args))
        return exit->status;
    const OrExit<BatchRequest> read = ReadRequest(line);
    if (const Exit* exit = std::get_if<Exit>(&read))
        return exit->status;
    const BatchRequest& request = std::get<BatchRequest>(read);

    // Told before the work; the rename checks again.
    const QFileInfo target(request.output);
    if ((target.exists() || target.isSymLink()) && !request.force) {
        Err(ExistingOutputText(request.output) + u'\n');
        return 1;
    }

    return Run(request, data::platform::IsTerminal(stderr));
}

} // namespace tolvanix::cli
