// tolvanix-cli records: checks a record database file with the program's own
// reader, or rewrites it as the program would save it.
#include "cli/Commands.h"
#include "cli/Console.h"
#include "data/GridWriter.h"
#include "data/RecordFile.h"
#include "data/RecordTable.h"

#include <QDir>
#include <QFileInfo>

namespace tolvanix::cli {

namespace {

using namespace tolvanix::data;

const char* const kRecordsUsage = "Aufruf: tolvanix-cli records check DATEI\n"
                                  "        tolvanix-cli records normalize DATEI [--output ZIEL]\n";

const char* const kRecordsHelp =
    "\n"
    "Arbeitet auf einer Datenbankdatei im Format von Datenbank_Tolvanix.csv und\n"
    "liest sie genau so, wie das Programm sie beim Öffnen des Datenbankfensters liest.\n"
    "\n"
    "  check DATEI        gibt die Zahl der Datensätze aus und je eine Zeile zu allem,\n"
    "                     was beim Lesen auffällt: Zeilen mit mehr oder weniger als\n"
    "                     18 Feldern, nicht geschlossene Anführungszeichen, eine\n"
    "                     letzte Zeile mit Datensatz, die Kodierung und eine\n"
    "                     Byte-Order-Markierung. Die Datei bleibt unverändert.\n"
    "  normalize DATEI    liest die Datei und schreibt sie so, wie das Programm sie\n"
    "                     speichert: feste Kopfzeile, 18 Felder je Zeile,\n"
    "                     Windows-1252, CR LF. Ohne --output wird DATEI ersetzt; die\n"
    "                     alte Datei bleibt erhalten, bis die neue vollständig ist.\n"
    "  --output ZIEL      schreibt das Ergebnis von normalize nach ZIEL.\n"
    "  --help             diese Hilfe\n"
    "\n"
    "Rückgabewert: 0 Erfolg, 1 Datei nicht lesbar oder nicht schreibbar,\n"
    "2 falscher Aufruf.\n";

// Lines listed per kind of note before the rest is only counted.
constexpr int kListedLines = 20;

int UsageError(const QString& message)
{
    return tolvanix::cli::UsageError(message, kRecordsUsage, "records");
}

QString EncodingText(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    }
    return {};
}

// The lines of one kind of note, each on a line of its own, the rest counted.
class NoteList
{
public:
    explicit NoteList(QString restText) : m_restText(std::move(restText)) {}

    void add(const QString& line)
    {
        if (m_lines.size() < kListedLines)
            m_lines.append(line);
        else
            ++m_rest;
    }
    void print() const
    {
        for (const QString& line : m_lines)
            Out(line + u'\n');
        if (m_rest > 0)
            Out(m_restText.arg(m_rest) + u'\n');
    }

private:
    QString m_restText;
    QStringList m_lines;
    int m_rest = 0;
};

QString RecordCountText(int count)
{
    return count == 1 ? QStringLiteral("1 Datensatz") : QStringLiteral("%1 Datensätze").arg(count);
}

int Check(const QString& path)
{
    NoteList more(QStringLiteral("… und %1 weitere Zeilen mit mehr als 18 Feldern."));
    NoteList fewer(QStringLiteral("… und %1 weitere Zeilen mit weniger als 18 Feldern."));
    NoteList unclosed(QStringLiteral("… und %1 weitere Zeilen mit nicht geschlossenem Anführungszeichen."));
    const RecordLineObserver observer = [&](int line, const LineSplit& split) {
        if (line == 0)
            return; // the header line is never read as a record
        const int number = line + 1;
        if (split.fieldCount > ColumnCount) {
            more.add(QStringLiteral("Zeile %1: %2 Felder; die Felder nach dem 18. werden nicht übernommen.")
                         .arg(number)
                         .arg(split.fieldCount));
        } else if (split.fieldCount == 0) {
            fewer.add(
                QStringLiteral("Zeile %1: leer; sie wird zu einer Zeile mit 18 leeren Zellen.").arg(number));
        } else if (split.fieldCount < ColumnCount) {
            fewer.add(QStringLiteral("Zeile %1: nur %2; die Spalten %3 bis 18 bleiben leer.")
                          .arg(number)
                          .arg(split.fieldCount == 1 ? QStringLiteral("1 Feld")
                                                     : QStringLiteral("%1 Felder").arg(split.fieldCount))
                          .arg(split.fieldCount + 1));
        }
        if (split.unclosedQuote) {
            unclosed.add(
                QStringLiteral("Zeile %1: ein Anführungszeichen wird nicht geschlossen; das Feld reicht "
                               "bis zum Zeilenende.")
                    .arg(number));
        }
    };

    RecordTable table;
    RecordFileRead read;
    if (const std::optional<FileError> error = LoadRecordTableFromFile(path, table, &read, observer)) {
        Err(error->message() + u'\n');
        return 1;
    }

    const bool keepsUtf8 = ChooseOutputEncoding(table) == OutputEncoding::Utf8WithBom;
    Out(QStringLiteral("Datei: %1\n").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    Out(QStringLiteral("Kodierung: %1%2\n")
            .arg(EncodingText(read.encoding), read.encoding == TextEncoding::Windows1252
                                                  ? QStringLiteral(" (ohne Byte-Order-Markierung)")
                                                  : QStringLiteral(" (mit Byte-Order-Markierung)")));
    Out(QStringLiteral("Zeilen: %1\n").arg(read.lineCount));
    Out(QStringLiteral("Datensätze: %1\n").arg(table.recordCount()));
    if (read.lineCount == 0)
        Out(QStringLiteral("Die Datei ist leer; es gibt keine Kopfzeile und keine Datensätze.\n"));
    more.print();
    fewer.print();
    unclosed.print();
    if (read.appendedNewRecordRow) {
        Out(QStringLiteral(
            "Die letzte Zeile enthält einen Datensatz; beim Laden wird dahinter eine leere Zeile "
            "für den nächsten Datensatz angefügt.\n"));
    }
    if (read.encoding != TextEncoding::Windows1252) {
        Out(keepsUtf8
                ? QStringLiteral("Die Datei enthält Zeichen, die Windows-1252 nicht kennt; sie wird beim "
                                 "Speichern als UTF-8 mit Byte-Order-Markierung geschrieben.\n")
                : QStringLiteral("Beim nächsten Speichern wird die Datei als Windows-1252 ohne "
                                 "Byte-Order-Markierung geschrieben.\n"));
    }
    return 0;
}

int Normalize(const QString& path, const QString& output)
{
    RecordTable table;
    if (const std::optional<FileError> error = LoadRecordTableFromFile(path, table)) {
        Err(error->message() + u'\n');
        return 1;
    }
    const QString target = output.isEmpty() ? path : output;
    if (const std::optional<FileError> error = SaveRecordTableToFile(table, target)) {
        Err(error->message() + u'\n');
        return 1;
    }
    Out(QStringLiteral("%1 nach %2 geschrieben.\n")
            .arg(RecordCountText(table.recordCount()))
            .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath())));
    return 0;
}

} // namespace

int RunRecords(const QStringList& args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        Out(QString::fromUtf8(kRecordsUsage) + QString::fromUtf8(kRecordsHelp));
        return 0;
    }
    if (args.isEmpty())
        return UsageError(QStringLiteral("Es fehlt der Befehl check oder normalize."));
    const QString& command = args[0];
    QStringList files;
    QString output;
    bool haveOutput = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--output") {
            if (i + 1 >= args.size())
                return UsageError(QStringLiteral("Zur Option --output fehlt der Wert."));
            output = args[++i];
            haveOutput = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return UsageError(QStringLiteral("Unbekannte Option: %1").arg(arg));
        } else {
            files.append(arg);
        }
    }
    if (command != u"check" && command != u"normalize")
        return UsageError(QStringLiteral("Unbekannter Befehl: %1").arg(command));
    if (files.isEmpty())
        return UsageError(QStringLiteral("Es fehlt die Datei."));
    if (files.size() > 1)
        return UsageError(QStringLiteral("Nur eine Datei angeben, nicht %1.").arg(files.size()));
    if (command == u"check") {
        if (haveOutput)
            return UsageError(QStringLiteral("--output gilt nur für normalize."));
        return Check(files[0]);
    }
    if (haveOutput && output.isEmpty())
        return UsageError(QStringLiteral("Zur Option --output fehlt der Wert."));
    return Normalize(files[0], output);
}

} // namespace tolvanix::cli
