// tolvanix-cli batch: evaluates every row of an import file as the import
// window's "Berechnung" does and writes the result file as its save step
// writes it after "Yes". Unlike the window it does not stop at the first
// faulty row: it lists them all and then writes nothing.
#include "cli/Commands.h"
#include "cli/Console.h"
#include "data/AthleteRecord.h"
#include "data/BatchEvaluation.h"
#include "data/ImportFile.h"
#include "data/ImportTable.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace tolvanix::cli {

namespace {

using namespace tolvanix::data;

const char* const kBatchUsage =
    "Aufruf: tolvanix-cli batch EINGABE.csv --output ERGEBNIS.csv [--force] [--today TT.MM.JJJJ]\n";

const char* const kBatchHelp =
    "\n"
    "Liest eine Importdatei wie das Importfenster (erste Zeile = Kopfzeile, Felder\n"
    "durch Semikolon getrennt), berechnet jede Zeile wie die Schaltfläche\n"
    "\"Berechnung\" und schreibt die Tabelle mit den Kopfzeilen der Datenbank so, wie\n"
    "das Importfenster sie nach \"Ja\" speichert (Windows-1252, CR LF).\n"
    "\n"
    "  --output ERGEBNIS  die Ergebnisdatei, genau unter diesem Namen (es wird kein\n"
    "                     \".csv\" angehängt)\n"
    "  --force            eine vorhandene Ergebnisdatei ersetzen; ohne diese Option\n"
    "                     bleibt sie unberührt und der Befehl endet mit einem Fehler\n"
    "  --today DATUM      rechnet, als wäre heute DATUM (TT.MM.JJJJ): davon hängen\n"
    "                     Daten ohne Jahr (5.3) und zweistellige Jahre (5.3.04, im\n"
    "                     Jahrhundert ab 50 Jahre vor dem heutigen Jahr) ab;\n"
    "                     ohne die Option gilt das Systemdatum\n"
    "  --help             diese Hilfe\n"
    "\n"
    "Anders als das Fenster hält der Befehl nicht bei der ersten fehlerhaften Zeile\n"
    "an: er nennt auf der Fehlerausgabe jede fehlerhafte Zeile mit ihrer Zeilennummer\n"
    "in der Datei, der Spalte und dem Text der Zelle, und schreibt dann nichts.\n"
    "Zeilen, deren Geschlecht weder \"männlich\" noch \"weiblich\" lautet, werden wie\n"
    "im Fenster ohne Reifeergebnisse berechnet und als Hinweis genannt.\n"
    "\n"
    "Rückgabewert: 0 Erfolg, 1 fehlerhafte Zeilen oder Datei nicht lesbar bzw.\n"
    "nicht schreibbar, 2 falscher Aufruf.\n";

// Inputs from this many rows on show their progress on a terminal.
constexpr int kProgressRows = 200000;

int UsageError(const QString& message)
{
    return tolvanix::cli::UsageError(message, kBatchUsage, "batch");
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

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

QString FaultText(const ImportTable& table, int row, const BatchRowResult& result)
{
    const QString where = QStringLiteral("Zeile %1, Spalte \"%2\" (\"%3\"): ")
                              .arg(row + 1)
                              .arg(TakeOverHeaderTexts().at(result.column), table.cell(row, result.column));
    if (result.kind == BatchRowResult::Kind::FaultyCell)
        return where + QStringLiteral("keine gültige Zahl");
    QString text = where + result.errorText;
    if (result.column == RecordColumn::GrowthReserve && !result.sexRecognised) {
        text += QStringLiteral(" (Geschlecht \"%1\" ist weder \"männlich\" noch \"weiblich\")")
                    .arg(table.cell(row, RecordColumn::Sex));
    }
    return text;
}

} // namespace

int RunBatch(const QStringList& args)
{
    QStringList inputs;
    QString output;
    bool haveOutput = false;
    bool force = false;
    QDate today;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--help" || arg == u"-h") {
            Out(QString::fromUtf8(kBatchUsage) + QString::fromUtf8(kBatchHelp));
            return 0;
        }
        if (arg == u"--force") {
            force = true;
        } else if (arg == u"--output") {
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                return UsageError(QStringLiteral("Zur Option --output fehlt der Wert."));
            output = args[++i];
            haveOutput = true;
        } else if (arg == u"--today") {
            if (i + 1 >= args.size())
                return UsageError(QStringLiteral("Zur Option --today fehlt der Wert."));
            today = QDate::fromString(args[++i], QStringLiteral("d.M.yyyy"));
            if (!today.isValid())
                return UsageError(
                    QStringLiteral("--today erwartet ein Datum TT.MM.JJJJ, nicht \"%1\".").arg(args[i]));
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return UsageError(QStringLiteral("Unbekannte Option: %1").arg(arg));
        } else {
            inputs.append(arg);
        }
    }
    if (inputs.isEmpty())
        return UsageError(QStringLiteral("Es fehlt die Importdatei."));
    if (inputs.size() > 1)
        return UsageError(QStringLiteral("Nur eine Importdatei angeben, nicht %1.").arg(inputs.size()));
    if (!haveOutput)
        return UsageError(QStringLiteral("Die Option --output fehlt."));
    const QString& input = inputs[0];

    const QFileInfo target(output);
    if ((target.exists() || target.isSymLink()) && !force) {
        Err(QStringLiteral("Die Datei \"%1\" ist bereits vorhanden; mit --force wird sie ersetzt.\n")
                .arg(Native(output)));
        return 1;
    }

    const bool terminal = ::isatty(::fileno(stderr)) != 0;
    Progress progress(terminal && QFileInfo(input).size() > 16 * 1024 * 1024);
    progress.show(QStringLiteral("Lese %1 …").arg(Native(input)));

    ImportTable table;
    ImportFileRead read;
    if (const std::optional<FileError> error = LoadImportFile(input, table, &read)) {
        progress.clear();
        Err(error->message() + u'\n');
        return 1;
    }
    if (read.lineCount < 2) {
        progress.clear();
        Err(QStringLiteral(
                "Die Importdatei \"%1\" enthält keine Datenzeilen (die erste Zeile ist die Kopfzeile).\n")
                .arg(Native(input)));
        return 1;
    }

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
                Err(FaultText(table, row, result) + u'\n');
            } else if (!result.sexRecognised) {
                evaluation.clear();
                Err(QStringLiteral(
                        "Hinweis: Zeile %1: Geschlecht \"%2\" ist weder \"männlich\" noch \"weiblich\"; "
                        "Zeitpunkt max. Wachstumsschub, Wachstumsreserve und Ergebnis behalten ihren "
                        "Text.\n")
                        .arg(row + 1)
                        .arg(table.cell(row, RecordColumn::Sex)));
            }
        },
        [&](int done) {
            evaluation.show(QStringLiteral("Berechnung: %1 von %2 Zeilen").arg(done).arg(dataRows));
        });
    evaluation.clear();
    progress.clear();
    if (faulty > 0) {
        Err(faulty == 1
                ? QStringLiteral("1 fehlerhafte Zeile; es wurde nichts geschrieben.\n")
                : QStringLiteral("%1 fehlerhafte Zeilen; es wurde nichts geschrieben.\n").arg(faulty));
        return 1;
    }

    TakeOverHeader(table);
    Progress writing(terminal && dataRows >= kProgressRows);
    writing.show(QStringLiteral("Schreibe %1 …").arg(Native(output)));
    const std::optional<FileError> error = SaveImportGrid(table, output);
    writing.clear();
    if (error) {
        Err(error->message() + u'\n');
        return 1;
    }
    Out((dataRows == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(dataRows)) +
        QStringLiteral(" berechnet und nach %1 geschrieben.\n").arg(Native(output)));
    return 0;
}

} // namespace tolvanix::cli
