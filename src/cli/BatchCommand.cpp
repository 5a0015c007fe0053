// tolvanix-cli batch: evaluates every row of an import file as the import
// window's "Berechnung" does and writes the result file as its save step
// writes it after "Yes". Unlike the window it does not stop at the first
// faulty row: it lists them all and then writes nothing.
#include "cli/AssessmentOptions.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "data/AssessmentInput.h"
#include "data/AthleteRecord.h"
#include "data/BatchEvaluation.h"
#include "data/ImportFile.h"
#include "data/ImportTable.h"
#include "data/StoredAssessment.h"
#include "data/SystemError.h"
#include "data/VisibleText.h"

#include <QDate>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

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
                        "nicht schreibbar, 2 falscher Aufruf.\n")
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
        request.today = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
        if (!InAssessmentYears(request.today))
            return line.usageError(QStringLiteral("--today erwartet ein Datum TT.MM.JJJJ%1, nicht \"%2\".")
                                       .arg(YearRangeText(), VisibleText(text)));
    }
    return request;
}

QString ExistsText(const QString& output)
{
    return QStringLiteral("Die Datei \"%1\" ist bereits vorhanden; mit --force wird sie ersetzt.\n")
        .arg(VisibleText(SystemError::NativeAbsolutePath(output)));
}

// Inputs from this many rows on show their progress on a terminal.
constexpr int kProgressRows = 200000;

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
QString Place(const QString& input, int row, int column)
{
    QString place = QStringLiteral("%1, Zeile %2").arg(SystemError::NativeAbsolutePath(input)).arg(row + 1);
    if (column >= 0)
        place += QStringLiteral(", Spalte %1 \"%2\"").arg(column + 1).arg(TakeOverHeaderTexts().at(column));
    return place;
}

QString FaultText(const QString& input, const ImportTable& table, int row, const BatchRowResult& result)
{
    const QString where =
        Place(input, row, result.column) + QStringLiteral(" (\"%1\"): ").arg(table.cell(row, result.column));
    if (result.kind == BatchRowResult::Kind::FaultyCell)
        return where + QStringLiteral("keine gültige Zahl");
    QString text = where + result.errorText;
    if (result.column == RecordColumn::GrowthReserve && !result.sexRecognised)
        text += QStringLiteral(" (%1)").arg(UnknownSexText(table.cell(row, RecordColumn::Sex)));
    return text;
}

// Evaluates every row; lists the faulty ones and the rows of an unknown sex.
// Returns the number of faulty rows.
int EvaluateAll(const QString& input, ImportTable& table, const QDate& today, bool terminal)
{
    const int dataRows = table.rowCount() - 1;
    Progress evaluation(terminal && dataRows >= kProgressRows);
    evaluation.show(QString());
    int faulty = 0;
    BatchEvaluator evaluator(table, nullptr,
                             today.isValid() ? BatchEvaluator::Clock([today] { return today; })
                                             : BatchEvaluator::Clock());
    evaluator.runAll(
        [&](int row, const BatchRowResult& result) {
            if (result.kind != BatchRowResult::Kind::Done) {
                ++faulty;
                evaluation.clear();
                // Cell texts may hold control characters; the terminal shows them as text.
                Err(VisibleText(FaultText(input, table, row, result)) + u'\n');
            } else if (!result.sexRecognised) {
                evaluation.clear();
                Err(VisibleText(QStringLiteral("Hinweis: %1: %2; Zeitpunkt max. Wachstumsschub, "
                                               "Wachstumsreserve und Ergebnis behalten ihren Text.")
                                    .arg(Place(input, row, RecordColumn::Sex),
                                         UnknownSexText(table.cell(row, RecordColumn::Sex)))) +
                    u'\n');
            }
        },
        [&](int done) {
            evaluation.show(QStringLiteral("Berechnung: %1 von %2 Zeilen").arg(done).arg(dataRows));
        });
    evaluation.clear();
    return faulty;
}

// Reads the import file; false after the message.
bool LoadInput(const QString& input, ImportTable& table, bool terminal)
{
    Progress progress(terminal && QFileInfo(input).size() > 16 * 1024 * 1024);
    progress.show(QStringLiteral("Lese %1 …").arg(SystemError::NativeAbsolutePath(input)));
    ImportFileRead read;
    const std::optional<FileError> error = LoadImportFile(input, table, &read);
    progress.clear();
    if (error) {
        Err(error->message() + u'\n');
        return false;
    }
    if (read.lineCount < 2) {
        Err(QStringLiteral(
                "Die Importdatei \"%1\" enthält keine Datenzeilen (die erste Zeile ist die Kopfzeile).\n")
                .arg(SystemError::NativeAbsolutePath(input)));
        return false;
    }
    return true;
}

int WriteResult(ImportTable& table, const QString& output, bool force, bool terminal)
{
    const int dataRows = table.rowCount() - 1;
    TakeOverHeader(table);
    Progress writing(terminal && dataRows >= kProgressRows);
    writing.show(QStringLiteral("Schreibe %1 …").arg(SystemError::NativeAbsolutePath(output)));
    // Without --force not even a file that appeared while the rows were evaluated is replaced.
    const std::optional<FileError> error = SaveImportGrid(
        table, output, force ? FileReplacement::Existing::Replace : FileReplacement::Existing::Keep);
    writing.clear();
    if (error && error->kind == FileError::Kind::Exists) {
        Err(ExistsText(output));
        return 1;
    }
    if (error) {
        Err(VisibleText(error->message()) + u'\n');
        return 1;
    }
    Out((dataRows == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(dataRows)) +
        QStringLiteral(" berechnet und nach %1 geschrieben.\n").arg(SystemError::NativeAbsolutePath(output)));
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
        Err(ExistsText(request.output));
        return 1;
    }

    const bool terminal = ::isatty(::fileno(stderr)) != 0;
    ImportTable table;
    if (!LoadInput(request.input, table, terminal))
        return 1;
    if (const int faulty = EvaluateAll(request.input, table, request.today, terminal); faulty > 0) {
        Err(faulty == 1
                ? QStringLiteral("1 fehlerhafte Zeile; es wurde nichts geschrieben.\n")
                : QStringLiteral("%1 fehlerhafte Zeilen; es wurde nichts geschrieben.\n").arg(faulty));
        return 1;
    }
    return WriteResult(table, request.output, request.force, terminal);
}

} // namespace tolvanix::cli
