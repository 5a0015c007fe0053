// The options of one tolvanix-cli command: a QCommandLineParser with German
// messages and the one help format every command shares:
//
//   Aufruf: tolvanix-cli COMMAND ...      (the usage lines)
//
//   What the command does.                (the description)
//
//     ARGUMENT         what it is         (the table: arguments, then options)
//     --option WERT    what it does
//     --help           diese Hilfe
//
//   Rückgabewert: ...                     (the footer)
#pragma once

#include "data/files/FileError.h"

#include <QCommandLineParser>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

namespace tolvanix::cli {

// How a command ended when it could not go on: its exit status, after the
// message was printed.
struct Exit
{
    int status;
};

// A value, or the end of the command.
template <typename T> using OrExit = std::variant<T, Exit>;

struct CommandOption
{
    QString name;        // without the dashes: "output"
    QString valueName;   // "ZIEL"; empty for a switch
    QString description; // may span lines
};

class CommandLine
{
public:
    struct Help
    {
        QString usage;       // "Aufruf: tolvanix-cli ...\n", one or more lines
        QString description; // one or more lines, each ending in '\n'
        QString footer;      // likewise
    };

    // `command` as typed after tolvanix-cli: "assess", "records".
    CommandLine(QString command, Help help);

    // An option the parser accepts; the help lists it in this order. A second
    // option of the same name is ignored.
    void addOption(const CommandOption& option);
    // A row of the help table that is not an option: an argument, a sub-command.
    void addArgumentRow(const QString& syntax, const QString& description);

    // Reads the arguments (without the command's name). nullopt: go on. An
    // exit: the help was printed (0) or a usage error (2).
    std::optional<Exit> parse(const QStringList& args);

    bool isSet(const QString& name) const { return m_parser->isSet(name); }
    QString value(const QString& name) const { return m_parser->value(name); }
    QStringList positionalArguments() const { return m_parser->positionalArguments(); }

    QString helpText() const;
    // The reason, the usage lines and where to read more, on standard error.
    Exit usageError(const QString& message) const;

private:
    struct Row
    {
        QString syntax;
        QString description;
    };
    QString unknownOptionText(const QStringList& args) const;

    QString m_command;
    Help m_help;
    std::unique_ptr<QCommandLineParser> m_parser; // not movable itself
    QStringList m_optionNames;
    QList<Row> m_arguments;
    QList<Row> m_options;
};

// "--name", as typed.
QString OptionText(const QString& name);

// A file's absolute path as messages show it, control characters made visible.
QString PathText(const QString& path);
// A file error's message, control characters made visible.
QString FileErrorText(const data::FileError& error);

// The refusal of an output file that exists when --force is not given.
QString ExistingOutputText(const QString& path);
// The message of a failed output to `path`: the refusal above for a file that
// exists, otherwise the error's own text with control characters made visible.
QString OutputErrorText(const data::FileError& error, const QString& path);

// The one record file a command reads, its only positional argument.
OrExit<QString> ReadRecordFileArgument(const CommandLine& line);
// The file name of an output option; empty when the option is not given.
OrExit<QString> ReadFileOption(const CommandLine& line, const QString& name);

// The one rule for the dates of all options: TT.MM.JJJJ as the record file
// writes dates (day and month of one or two digits, the year of four),
// nothing before or after them, in the years 1900 to 2100 (those the date
// fields offer).
std::optional<QDate> ParseOptionDate(QStringView text);
// A time of an option: H:MM (hours 0 to 23), nothing before or after; minutes since midnight.
std::optional<int> ParseOptionTime(QStringView text);

// The date of an option by that rule; anything else is a usage error.
OrExit<QDate> ReadDateOption(const CommandLine& line, const QString& name);
// As above; the system date when the option is not given.
OrExit<QDate> ReadDayOption(const CommandLine& line, const QString& name);

} // namespace tolvanix::cli
