#include "cli/CommandLine.h"

#include "cli/AssessmentOptions.h"
#include "cli/Console.h"
#include "data/files/SystemError.h"
#include "data/files/VisibleText.h"
#include "data/monitoring/AthleteHistory.h"
#include "data/records/StoredAssessment.h"

namespace tolvanix::cli {

namespace {

// The help table's first column is at least this wide.
constexpr qsizetype kSyntaxWidth = 18;

const CommandOption kHelpOption{QStringLiteral("help"), QString(), QStringLiteral("diese Hilfe")};

// The first line after the syntax column, the others below it.
QString TableRow(const QString& syntax, const QString& description, qsizetype width)
{
    const QString indent(2 + width, u' ');
    QString out = QStringLiteral("  ") + syntax.leftJustified(width);
    const QStringList lines = description.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += (i == 0 ? QString() : indent) + lines[i] + u'\n';
    return out;
}

} // namespace

QString OptionText(const QString& name)
{
    return QStringLiteral("--") + name;
}

QString PathText(const QString& path)
{
    return data::VisibleText(data::SystemError::NativeAbsolutePath(path));
}

QString FileErrorText(const data::FileError& error)
{
    return data::VisibleText(error.message());
}

QString ExistingOutputText(const QString& path)
{
    return QStringLiteral("Die Datei \"%1\" ist bereits vorhanden; mit --force wird sie ersetzt.")
        .arg(PathText(path));
}

QString OutputErrorText(const data::FileError& error, const QString& path)
{
    return error.kind == data::FileError::Kind::Exists ? ExistingOutputText(path) : FileErrorText(error);
}

OrExit<QString> ReadRecordFileArgument(const CommandLine& line)
{
    const QStringList files = line.positionalArguments();
    if (files.isEmpty())
        return line.usageError(QStringLiteral("Es fehlt die Datenbankdatei."));
    if (files.size() > 1)
        return line.usageError(
            QStringLiteral("Nur eine Datenbankdatei angeben, nicht %1.").arg(files.size()));
    return files.first();
}

OrExit<QString> ReadFileOption(const CommandLine& line, const QString& name)
{
    if (!line.isSet(name))
        return QString();
    const QString target = line.value(name);
    if (target.isEmpty())
        return line.usageError(QStringLiteral("Zur Option %1 fehlt der Dateiname.").arg(OptionText(name)));
    return target;
}

namespace {

// The record file's rules allow blanks around a date or time; an option does not.
bool Unpadded(QStringView text)
{
    return !text.isEmpty() && text.front().unicode() > u' ' && text.back().unicode() > u' ';
}

} // namespace

std::optional<QDate> ParseOptionDate(QStringView text)
{
    if (!Unpadded(text))
        return std::nullopt;
    const std::optional<QDate> date = data::ParseRecordDate(text);
    if (!date || !data::InAssessmentYears(*date))
        return std::nullopt;
    return date;
}

std::optional<int> ParseOptionTime(QStringView text)
{
    return Unpadded(text) ? data::ParseRecordTime(text) : std::nullopt;
}

OrExit<QDate> ReadDateOption(const CommandLine& line, const QString& name)
{
    const QString text = line.value(name);
    const std::optional<QDate> date = ParseOptionDate(text);
    if (!date)
        return line.usageError(QStringLiteral("Ungültiges Datum bei %1: \"%2\" (erwartet TT.MM.JJJJ%3).")
                                   .arg(OptionText(name), data::VisibleText(text), YearRangeText()));
    return *date;
}

OrExit<QDate> ReadDayOption(const CommandLine& line, const QString& name)
{
    if (!line.isSet(name))
        return QDate::currentDate();
    return ReadDateOption(line, name);
}

CommandLine::CommandLine(QString command, Help help)
    : m_command(std::move(command)), m_help(std::move(help)), m_parser(std::make_unique<QCommandLineParser>())
{
    // "-h" and "--help" alike; a word after one dash is one option, never letters.
    m_parser->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser->addOption(QCommandLineOption(QStringList{QStringLiteral("h"), kHelpOption.name}));
}

void CommandLine::addOption(const CommandOption& option)
{
    if (m_optionNames.contains(option.name))
        return;
    m_optionNames.append(option.name);
    QCommandLineOption parserOption(option.name);
    if (!option.valueName.isEmpty())
        parserOption.setValueName(option.valueName);
    m_parser->addOption(parserOption);
    const QString syntax =
        OptionText(option.name) + (option.valueName.isEmpty() ? QString() : u' ' + option.valueName);
    m_options.append({syntax, option.description});
}

void CommandLine::addArgumentRow(const QString& syntax, const QString& description)
{
    m_arguments.append({syntax, description});
}

std::optional<Exit> CommandLine::parse(const QStringList& args)
{
    const bool parsed = m_parser->parse(QStringList{m_command} + args);
    if (m_parser->isSet(kHelpOption.name)) {
        Out(helpText());
        return Exit{0};
    }
    if (parsed)
        return std::nullopt;
    if (!m_parser->unknownOptionNames().isEmpty())
        return usageError(QStringLiteral("Unbekannte Option: %1").arg(unknownOptionText(args)));
    // The parser's other failure: an option that takes a value stands last.
    return usageError(QStringLiteral("Zur Option %1 fehlt der Wert.").arg(args.value(args.size() - 1)));
}

QString CommandLine::unknownOptionText(const QStringList& args) const
{
    const QString name = m_parser->unknownOptionNames().constFirst();
    for (const QString& arg : args) {
        const QString typed = arg.section(u'=', 0, 0);
        if (typed == u'-' + name || typed == OptionText(name))
            return typed;
    }
    return OptionText(name);
}

QString CommandLine::helpText() const
{
    QList<Row> rows = m_arguments + m_options;
    rows.append({OptionText(kHelpOption.name), kHelpOption.description});
    qsizetype width = kSyntaxWidth;
    for (const Row& row : rows)
        width = std::max(width, row.syntax.size() + 2);
    QString table;
    for (const Row& row : rows)
        table += TableRow(row.syntax, row.description, width);
    return m_help.usage + u'\n' + m_help.description + u'\n' + table + u'\n' + m_help.footer;
}

Exit CommandLine::usageError(const QString& message) const
{
    Err(message + u'\n' + m_help.usage +
        QStringLiteral("Mehr dazu: tolvanix-cli %1 --help\n").arg(m_command));
    return Exit{2};
}

} // namespace tolvanix::cli
