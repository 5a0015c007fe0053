// tolvanix-cli records: checks a record database file with the program's own
// reader, rewrites it as the program would save it, stores an assessment in
// it as the main window does, or tells where the program keeps it.
#include "cli/AssessmentOptions.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/RecordsImport.h"
#include "data/files/FileReplacement.h"
#include "data/files/SystemError.h"
#include "data/files/VisibleText.h"
#include "data/records/AssessmentInput.h"
#include "data/records/ProgramFiles.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordFileLock.h"
#include "data/records/RecordTable.h"
#include "data/records/StoredAssessment.h"
#include "data/text/GridWriter.h"
#include "engine/Assessment.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace tolvanix::cli {

namespace {

using namespace tolvanix::data;

const QString kOutput = QStringLiteral("output");
const QString kForce = QStringLiteral("force");
const QString kName = QStringLiteral("name");
const QString kFirstName = QStringLiteral("first-name");
const QString kSquad = QStringLiteral("squad");
const QString kSport = QStringLiteral("sport");
const QString kRemark = QStringLiteral("remark");
const QString kYes = QStringLiteral("yes");

QList<CommandOption> AddOptions()
{
    QList<CommandOption> options{
        {kName, QStringLiteral("TEXT"), QStringLiteral("Name des Sportlers (add)")},
        {kFirstName, QStringLiteral("TEXT"), QStringLiteral("Vorname (add)")},
        {kSquad, QStringLiteral("TEXT"),
         QStringLiteral("Kader (add): %1; ohne die Option \"%2\"")
             .arg(SquadNames().join(QStringLiteral(", ")), SquadNames().constFirst())},
        {kSport, QStringLiteral("TEXT"), QStringLiteral("Sportart (add)")},
        {kRemark, QStringLiteral("TEXT"), QStringLiteral("Anmerkung (add)")},
        RecordsImportOptions().constFirst(), // --yes
    };
    return options + AssessmentCommandOptions();
}

// Lines listed per kind of note before the rest is only counted.
constexpr int kListedLines = 20;

QString EncodingText(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithoutMark:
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
    // Without a limit every line is listed.
    explicit NoteList(QString restText, qsizetype limit = kListedLines)
        : m_restText(std::move(restText)), m_limit(limit)
    {}

    void add(const QString& line)
    {
        if (m_limit < 0 || m_lines.size() < m_limit)
            m_lines.append(line);
        else
            ++m_rest;
    }
    void print(void (*to)(const QString&) = Out) const
    {
        for (const QString& line : m_lines)
            to(line + u'\n');
        if (m_rest > 0)
            to(m_restText.arg(m_rest) + u'\n');
    }
    bool isEmpty() const { return m_lines.isEmpty(); }
    qsizetype size() const { return m_lines.size() + m_rest; }

private:
    QString m_restText;
    qsizetype m_limit;
    QStringList m_lines;
    int m_rest = 0;
};

// The lines whose content the program's form would not keep whole: fields
// past the 18th, bytes that are no characters of the file's encoding. (A
// save keeps them as they are unless their record changes.)
class LossyLines
{
public:
    LossyLines() : m_lines(QString(), -1) {}

    RecordLineObserver observer()
    {
        return [this](int line, const LineSplit& split) {
            if (line > 0 && split.fieldCount > ColumnCount)
                m_lines.add(
                    QStringLiteral("Zeile %1: %2 Felder; die Felder nach dem 18. werden nicht übernommen.")
                        .arg(line + 1)
                        .arg(split.fieldCount));
        };
    }
    void addBroken(const RecordFileRead& read)
    {
        const QString encoding =
            read.encoding == TextEncoding::Utf16LE || read.encoding == TextEncoding::Utf16BE
                ? QStringLiteral("UTF-16")
                : QStringLiteral("UTF-8");
        for (const int line : read.brokenLines) {
            if (line > 0)
                m_lines.add(QStringLiteral("Zeile %1: kein gültiges %2; die fehlerhaften Bytes werden als "
                                           "\"\uFFFD\" gelesen.")
                                .arg(line + 1)
                                .arg(encoding));
        }
    }
    const NoteList& lines() const { return m_lines; }

private:
    NoteList m_lines;
};

QString RecordCountText(int count)
{
    return count == 1 ? QStringLiteral("1 Datensatz") : QStringLiteral("%1 Datensätze").arg(count);
}

int Check(const CommandLine&, const QString& path)
{
    LossyLines lossy;
    const RecordLineObserver lossyObserver = lossy.observer();
    NoteList fewer(QStringLiteral("… und %1 weitere Zeilen mit weniger als 18 Feldern."));
    NoteList unclosed(QStringLiteral("… und %1 weitere Zeilen mit nicht geschlossenem Anführungszeichen."));
    const RecordLineObserver observer = [&](int line, const LineSplit& split) {
        lossyObserver(line, split);
        if (line == 0)
            return; // the header line is never read as a record
        const int number = line + 1;
        if (split.fieldCount == 0) {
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
        Err(FileErrorText(*error) + u'\n');
        return 1;
    }
    lossy.addBroken(read);

    const bool keepsUtf8 = ChooseOutputEncoding(table) == OutputEncoding::Utf8WithBom;
    Out(QStringLiteral("Datei: %1\n").arg(PathText(path)));
    Out(QStringLiteral("Kodierung: %1%2\n")
            .arg(EncodingText(read.encoding), MarkLength(read.encoding) == 0
                                                  ? QStringLiteral(" (ohne Byte-Order-Markierung)")
                                                  : QStringLiteral(" (mit Byte-Order-Markierung)")));
    Out(QStringLiteral("Zeilen: %1\n").arg(read.lineCount));
    Out(QStringLiteral("Datensätze: %1\n").arg(table.recordCount()));
    if (read.lineCount == 0)
        Out(QStringLiteral("Die Datei ist leer; es gibt keine Kopfzeile und keine Datensätze.\n"));
    lossy.lines().print();
    fewer.print();
    unclosed.print();
    if (read.appendedNewRecordRow) {
        Out(QStringLiteral(
            "Die letzte Zeile enthält einen Datensatz; beim Laden wird dahinter eine leere Zeile "
            "für den nächsten Datensatz angefügt.\n"));
    }
    if (read.encoding != TextEncoding::Windows1252) {
        Out(QStringLiteral("Das Programm speichert die Datei wieder in dieser Kodierung; records normalize "
                           "schreibt sie als %1.\n")
                .arg(keepsUtf8 ? QStringLiteral("UTF-8 mit Byte-Order-Markierung, weil sie Zeichen enthält, "
                                                "die Windows-1252 nicht kennt")
                               : QStringLiteral("Windows-1252 ohne Byte-Order-Markierung")));
    }
    if (lossy.lines().isEmpty())
        return 0;
    Out(QStringLiteral("Beim Normalisieren gingen Daten aus %1 verloren; records normalize schreibt die "
                       "Datei nur mit --force. Beim Speichern bleiben diese Zeilen unverändert, solange ihr "
                       "Datensatz nicht geändert oder gelöscht wird.\n")
            .arg(lossy.lines().size() == 1 ? QStringLiteral("1 Zeile")
                                           : QStringLiteral("%1 Zeilen").arg(lossy.lines().size())));
    return 1;
}

int Normalize(const CommandLine& line, const QString& path)
{
    const QString output = line.value(kOutput);
    if (line.isSet(kOutput) && output.isEmpty())
        return line.usageError(QStringLiteral("Zur Option --output fehlt der Wert.")).status;
    const bool force = line.isSet(kForce);
    const QString target = output.isEmpty() ? path : output;
    const auto existing =
        output.isEmpty() || force ? FileReplacement::Existing::Replace : FileReplacement::Existing::Keep;
    // Another target that cannot be replaced gets its own message, not the
    // lock's; an input that is no file is told by the read.
    if (!output.isEmpty()) {
        if (const std::optional<FileError> error = FileReplacement(target, existing).check()) {
            Err(OutputErrorText(*error, target) + u'\n');
            return 1;
        }
    }
    // The target may be a record file that others store into (the input
    // itself, under any of its names): it is locked from the read to the
    // write, as they lock it, so that no record stored meanwhile is lost.
    // Whether the file is there is not asked first: on Windows it is missing
    // for a moment while another program replaces it.
    std::optional<RecordFileLock> lock;
    if (!output.isEmpty() || QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        lock.emplace(target);
        if (const std::optional<FileError> error = lock->acquire(RecordDatabase::DefaultLockTimeoutMs)) {
            Err(FileErrorText(*error) + u'\n');
            return 1;
        }
        RemoveLeftoverTemporaryFiles(target);
    }
    LossyLines lossy;
    RecordTable table;
    RecordFileRead read;
    if (const std::optional<FileError> error =
            LoadRecordTableFromFile(path, table, &read, lossy.observer())) {
        Err(FileErrorText(*error) + u'\n');
        return 1;
    }
    lossy.addBroken(read);
    if (!lossy.lines().isEmpty() && !force) {
        lossy.lines().print(Err);
        Err(QStringLiteral("Es wurde nichts geschrieben, weil dabei Daten verloren gingen; mit --force wird "
                           "die Datei trotzdem geschrieben.\n"));
        return 1;
    }
    if (const std::optional<FileError> error = SaveRecordTableToFile(table, target, existing)) {
        Err(OutputErrorText(*error, target) + u'\n');
        return 1;
    }
    ConfirmationFollows();
    Out(QStringLiteral("%1 nach %2 geschrieben.\n")
            .arg(RecordCountText(table.recordCount()))
            .arg(PathText(target)));
    return 0;
}

// The window's checks of the athlete's texts, in the order of the evaluation
// run: name, first name, the birth-date question, sport.
std::optional<QString> RefusedEntry(const CommandLine& line, const AssessmentEntry& entry)
{
    if (line.value(kName).isEmpty())
        return MissingTextMessage(RequiredText::Surname);
    if (line.value(kFirstName).isEmpty())
        return MissingTextMessage(RequiredText::FirstName);
    if (entry.birthDate == PlaceholderBirthDate() && !line.isSet(kYes)) {
        return PlaceholderBirthDateQuestion() +
               QStringLiteral("\nOhne --yes wird ein Datensatz mit diesem Geburtsdatum nicht gespeichert.");
    }
    if (line.value(kSport).isEmpty())
        return MissingTextMessage(RequiredText::Sport);
    return std::nullopt;
}

int Add(const CommandLine& line, const QString& path)
{
    const QString squad = line.isSet(kSquad) ? line.value(kSquad) : SquadNames().constFirst();
    if (!SquadNames().contains(squad)) {
        return line
            .usageError(QStringLiteral("--squad muss eines von %1 sein, nicht \"%2\".")
                            .arg(SquadNames().join(QStringLiteral(", ")), VisibleText(squad)))
            .status;
    }
    const OrExit<AssessmentEntry> read = ReadAssessmentEntry(line);
    if (const Exit* exit = std::get_if<Exit>(&read))
        return exit->status;
    const AssessmentEntry& entry = std::get<AssessmentEntry>(read);
    if (const std::optional<QString> refusal = RefusedEntry(line, entry)) {
        Err(*refusal + u'\n');
        return 1;
    }

    AssessmentEntryTexts texts;
    texts.testDate = entry.testDate;
    texts.testTime = entry.testTime;
    texts.sex = entry.input.Sex;
    texts.surname = line.value(kName);
    texts.firstName = line.value(kFirstName);
    texts.birthDate = entry.birthDate;
    texts.squad = squad;
    texts.sport = line.value(kSport);
    texts.remark = line.value(kRemark);
    texts.standingHeight = entry.standingHeightText;
    texts.sittingHeight = entry.sittingHeightText;
    texts.bodyMass = entry.bodyMassText;

    RecordTable table;
    RecordDatabase database(RecordDatabase::AtPath{path}, table);
    const RecordDatabase::SaveResult saved =
        database.store(AssessmentRecordCells(texts, engine::Assess(entry.input)));
    if (saved.error) {
        Err(FileErrorText(*saved.error) + QStringLiteral(".\nDer Datensatz wurde nicht gespeichert.\n"));
        return 1;
    }
    ConfirmationFollows();
    Out(QStringLiteral("Datensatz nach %1 geschrieben; die Datei enthält jetzt %2.\n")
            .arg(PathText(path), RecordCountText(table.recordCount())));
    return 0;
}

// The file the program started from this tool's folder uses; it is neither
// read nor created here.
int Path(const CommandLine&, const QString&)
{
    Out(SystemError::NativeAbsolutePath(LocateRecordFile().filePath()) + u'\n');
    return 0;
}

// ---------------------------------------------------------------------------
// The sub-commands. A new one: its function above, its row below; its
// options join the records options, and the others refuse them.

struct Subcommand
{
    QString name;
    QString arguments;   // its row in the help table: "DATEI"; empty: takes no file
    QString synopsis;    // the rest of its usage line: " [--output ZIEL]"
    QString description; // its row in the help table
    QList<CommandOption> options;
    int (*run)(const CommandLine& line, const QString& file);
};

const QList<Subcommand>& Subcommands()
{
    static const QList<Subcommand> subcommands{
        {QStringLiteral("check"),
         QStringLiteral("DATEI"),
         QString(),
         QStringLiteral("gibt die Zahl der Datensätze aus und je eine Zeile zu allem,\n"
                        "was beim Lesen auffällt: Zeilen mit mehr oder weniger als\n"
                        "18 Feldern, nicht geschlossene Anführungszeichen, eine\n"
                        "letzte Zeile mit Datensatz, die Kodierung, eine\n"
                        "Byte-Order-Markierung und ungültiges UTF-8. Die Datei\n"
                        "bleibt unverändert. Zeilen, die beim Normalisieren\n"
                        "Daten verlören, ergeben den Rückgabewert 1."),
         {},
         Check},
        {QStringLiteral("normalize"),
         QStringLiteral("DATEI"),
         QStringLiteral(" [--output ZIEL]"),
         QStringLiteral("liest die Datei und schreibt jede Zeile neu in der Form des\n"
                        "Programms: feste Kopfzeile, 18 Felder je Zeile,\n"
                        "Windows-1252, CR LF. (Beim Speichern bleiben dagegen alle\n"
                        "Zeilen, die sich nicht ändern, wie sie sind.) Ohne --output\n"
                        "wird DATEI ersetzt; die alte Datei bleibt erhalten, bis\n"
                        "die neue vollständig ist. Verlören Zeilen dabei Daten,\n"
                        "wird nichts geschrieben."),
         {{kOutput, QStringLiteral("ZIEL"),
           QStringLiteral("schreibt das Ergebnis von normalize nach ZIEL; eine\n"
                          "vorhandene Datei ZIEL nur mit --force.")},
          {kForce, QString(),
           QStringLiteral("schreibt auch, wenn Zeilen mehr als 18 Felder oder\n"
                          "ungültiges UTF-8 haben (die Felder nach dem 18. und die\n"
                          "fehlerhaften Bytes gehen verloren), und ersetzt ZIEL.")}},
         Normalize},
        {QStringLiteral("add"), QStringLiteral("DATEI"),
         QStringLiteral(" --name TEXT --first-name TEXT [--squad TEXT]\n"
                        "                             [--sport TEXT] [--remark TEXT] [--yes]\n"
                        "                             --sex TEXT --birth DATUM --test DATUM\n"
                        "                             --mass TEXT --sitting TEXT --standing TEXT"),
         QStringLiteral("berechnet eine Auswertung wie assess und fügt sie als\n"
                        "Datensatz an DATEI an, genau so, wie das Hauptfenster\n"
                        "speichert; die Datei wird angelegt, wenn es sie nicht\n"
                        "gibt. Geprüft wird wie im Hauptfenster: Messwerte, Name,\n"
                        "Vorname, Sportart. Andere Programme, die gleichzeitig in\n"
                        "DATEI speichern, verlieren nichts."),
         AddOptions(), Add},
        {QStringLiteral("import"), QStringLiteral("DATEI IMPORTDATEI"),
         QStringLiteral(" [--yes] [--dry-run]"),
         QStringLiteral("übernimmt die Zeilen der Importdatei als Datensätze in\n"
                        "DATEI, wie das Importfenster mit \"In Datenbank übernehmen\":\n"
                        "gespeichert wird wie im Hauptfenster, geprüft werden\n"
                        "Messwerte, Name, Vorname, Sportart und der Kader (einer der\n"
                        "Organisation). Eine fehlerhafte Zeile verhindert alles;\n"
                        "Messungen, die DATEI schon enthält (gleicher Sportler,\n"
                        "Testdatum und Uhrzeit), werden übersprungen, auffällige\n"
                        "Werte genannt. Ohne --yes wird nur aufgelistet."),
         RecordsImportOptions(), RunRecordsImport},
        {QStringLiteral("path"),
         QString(),
         QString(),
         QStringLiteral("gibt den Pfad der Datenbankdatei aus, die das Programm\n"
                        "benutzt: neben dem Programm in einem beschreibbaren\n"
                        "Programmordner, sonst im Datenordner des Benutzers\n"
                        "(~/.local/share/Tolvanix). Die Datei wird dabei weder\n"
                        "gelesen noch angelegt."),
         {},
         Path},
    };
    return subcommands;
}

const Subcommand* FindSubcommand(const QString& name)
{
    for (const Subcommand& subcommand : Subcommands()) {
        if (subcommand.name == name)
            return &subcommand;
    }
    return nullptr;
}

// "check DATEI", "path"
QString Syntax(const Subcommand& subcommand)
{
    return subcommand.arguments.isEmpty() ? subcommand.name : subcommand.name + u' ' + subcommand.arguments;
}

// "check oder normalize"
QString JoinedNames(const QStringList& names, const QString& last)
{
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + u' ' + last + u' ' + names.last();
}

QString SubcommandNames()
{
    QStringList names;
    for (const Subcommand& subcommand : Subcommands())
        names.append(subcommand.name);
    return JoinedNames(names, QStringLiteral("oder"));
}

CommandLine RecordsCommandLine()
{
    QString usage;
    for (const Subcommand& subcommand : Subcommands()) {
        usage += (usage.isEmpty() ? QStringLiteral("Aufruf: ") : QStringLiteral("        ")) +
                 QStringLiteral("tolvanix-cli records ") + Syntax(subcommand) + subcommand.synopsis + u'\n';
    }
    CommandLine line(
        QStringLiteral("records"),
        {usage,
         QStringLiteral("Arbeitet auf einer Datenbankdatei im Format von Datenbank_Tolvanix.csv und\n"
                        "liest sie genau so, wie das Programm sie beim Öffnen des Datenbankfensters "
                        "liest.\n"),
         QStringLiteral("Rückgabewert: 0 Erfolg, 1 Datei nicht lesbar oder nicht schreibbar, Zeilen,\n"
                        "deren Inhalt beim Speichern verloren ginge (check, normalize), eine\n"
                        "abgelehnte Auswertung (add) oder nichts übernommen (import: fehlerhafte\n"
                        "Zeilen, ohne --yes), 2 falscher Aufruf, 3 gespeichert, aber die Bestätigung\n"
                        "konnte nicht ausgegeben werden (add, normalize, import).\n")});
    for (const Subcommand& subcommand : Subcommands()) {
        line.addArgumentRow(Syntax(subcommand), subcommand.description);
    }
    for (const Subcommand& subcommand : Subcommands()) {
        for (const CommandOption& option : subcommand.options)
            line.addOption(option);
    }
    return line;
}

// An option of the other sub-commands is a usage error.
std::optional<Exit> RefuseForeignOptions(const CommandLine& line, const Subcommand& selected)
{
    for (const Subcommand& other : Subcommands()) {
        for (const CommandOption& option : other.options) {
            const auto accepts = [&option](const Subcommand& s) {
                return std::any_of(s.options.begin(), s.options.end(),
                                   [&option](const CommandOption& o) { return o.name == option.name; });
            };
            if (!line.isSet(option.name) || accepts(selected))
                continue;
            QStringList owners;
            for (const Subcommand& s : Subcommands()) {
                if (accepts(s))
                    owners.append(s.name);
            }
            return line.usageError(
                QStringLiteral("%1 gilt nur für %2.")
                    .arg(OptionText(option.name), JoinedNames(owners, QStringLiteral("und"))));
        }
    }
    return std::nullopt;
}

} // namespace

int RunRecords(const QStringList& args)
{
    CommandLine line = RecordsCommandLine();
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h") {
        if (const std::optional<Exit> exit = line.parse(args))
            return exit->status;
        return line.usageError(QStringLiteral("Es fehlt der Befehl %1.").arg(SubcommandNames())).status;
    }
    const Subcommand* subcommand = FindSubcommand(args[0]);
    if (!subcommand)
        return line.usageError(QStringLiteral("Unbekannter Befehl: %1").arg(args[0])).status;
    if (const std::optional<Exit> exit = line.parse(args.mid(1)))
        return exit->status;
    if (const std::optional<Exit> exit = RefuseForeignOptions(line, *subcommand))
        return exit->status;

    const QStringList files = line.positionalArguments();
    if (subcommand->arguments.isEmpty()) {
        if (!files.isEmpty())
            return line.usageError(QStringLiteral("%1 nimmt keine Datei.").arg(subcommand->name)).status;
        return subcommand->run(line, QString());
    }
    // "DATEI" or "DATEI IMPORTDATEI"; the sub-command reads those after the first.
    const qsizetype wanted = subcommand->arguments.count(u' ') + 1;
    if (files.isEmpty())
        return line.usageError(QStringLiteral("Es fehlt die Datei.")).status;
    if (files.size() > wanted) {
        return line
            .usageError(
                wanted == 1
                    ? QStringLiteral("Nur eine Datei angeben, nicht %1.").arg(files.size())
                    : QStringLiteral("Nur %1 Dateien angeben, nicht %2.").arg(wanted).arg(files.size()))
            .status;
    }
    return subcommand->run(line, files[0]);
}

} // namespace tolvanix::cli
