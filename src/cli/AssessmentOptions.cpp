#include "cli/AssessmentOptions.h"

#include "cli/Console.h"
#include "data/files/VisibleText.h"
#include "data/records/AssessmentInput.h"
#include "data/records/StoredAssessment.h"
#include "engine/MeasurementLimits.h"

namespace tolvanix::cli {

namespace {

using namespace tolvanix::engine;

const QString kSex = QStringLiteral("sex");
const QString kBirth = QStringLiteral("birth");
const QString kTest = QStringLiteral("test");
const QString kMass = QStringLiteral("mass");
const QString kSitting = QStringLiteral("sitting");
const QString kStanding = QStringLiteral("standing");

// A date, and with `allowTime` an optional time after one blank.
struct DateAndTime
{
    QDate date;
    QTime time{0, 0};
};

std::optional<DateAndTime> ParseDateTime(const QString& text, bool allowTime)
{
    const qsizetype blank = allowTime ? text.indexOf(u' ') : -1;
    DateAndTime result;
    const std::optional<QDate> date =
        ParseOptionDate(blank < 0 ? QStringView(text) : QStringView(text).left(blank));
    if (!date)
        return std::nullopt;
    result.date = *date;
    if (blank >= 0) {
        const std::optional<int> minutes = ParseOptionTime(QStringView(text).mid(blank + 1));
        if (!minutes)
            return std::nullopt;
        result.time = QTime(*minutes / 60, *minutes % 60);
    }
    return result;
}

} // namespace

QString YearRangeText()
{
    return QStringLiteral(", ein Jahr von %1 bis %2")
        .arg(data::FirstAssessmentYear)
        .arg(data::LastAssessmentYear);
}

namespace {

// Every option is given: the texts as typed.
OrExit<AssessmentEntry> ReadTexts(const CommandLine& line)
{
    for (const QString& name : {kSex, kBirth, kTest, kMass, kSitting, kStanding}) {
        if (!line.isSet(name))
            return line.usageError(QStringLiteral("Die Option %1 fehlt.").arg(OptionText(name)));
    }
    AssessmentEntry entry;
    entry.sexText = line.value(kSex);
    entry.bodyMassText = line.value(kMass);
    entry.sittingHeightText = line.value(kSitting);
    entry.standingHeightText = line.value(kStanding);
    return entry;
}

// Sex and dates; a fault is a usage error.
std::optional<Exit> ReadSexAndDates(const CommandLine& line, AssessmentEntry& entry)
{
    const std::optional<Sex> sex = data::ReadSex(entry.sexText);
    if (!sex) {
        return line.usageError(
            QStringLiteral("--sex muss %1 oder %2 sein, nicht \"%3\".")
                .arg(data::SexName(Sex::Male), data::SexName(Sex::Female), data::VisibleText(entry.sexText)));
    }
    const QString birthText = line.value(kBirth);
    const std::optional<DateAndTime> birth = ParseDateTime(birthText, false);
    if (!birth) {
        return line.usageError(QStringLiteral("Ungültiges Geburtsdatum: \"%1\" (erwartet TT.MM.JJJJ%2).")
                                   .arg(data::VisibleText(birthText), YearRangeText()));
    }
    const QString testText = line.value(kTest);
    const std::optional<DateAndTime> test = ParseDateTime(testText, true);
    if (!test) {
        return line.usageError(
            QStringLiteral("Ungültiges Testdatum: \"%1\" (erwartet TT.MM.JJJJ oder \"TT.MM.JJJJ HH:MM\"%2).")
                .arg(data::VisibleText(testText), YearRangeText()));
    }
    entry.input.Sex = *sex;
    entry.birthDate = birth->date;
    entry.testDate = test->date;
    entry.testTime = test->time;
    entry.input.BirthDate = data::DayCount(QDateTime(birth->date, QTime(0, 0)));
    entry.input.TestDate = data::DayCount(QDateTime(test->date, test->time));
    entry.input.TestTime = TimeOfDay{test->time.hour(), test->time.minute()};
    return std::nullopt;
}

} // namespace

QList<CommandOption> AssessmentCommandOptions()
{
    return {
        {kSex, QStringLiteral("TEXT"),
         QStringLiteral("Geschlecht: %1 oder %2").arg(data::SexName(Sex::Male), data::SexName(Sex::Female))},
        {kBirth, QStringLiteral("DATUM"), QStringLiteral("Geburtsdatum, Tag.Monat.Jahr (z.B. 15.03.2003)")},
        {kTest, QStringLiteral("DATUM"),
         QStringLiteral("Testdatum, Tag.Monat.Jahr, wahlweise mit Uhrzeit\n"
                        "(z.B. \"15.03.2016 10:30\"); ohne Uhrzeit gilt 00:00")},
        {kMass, QStringLiteral("TEXT"), QStringLiteral("Körpermasse in kg mit Dezimalkomma (z.B. 69,2)")},
        {kSitting, QStringLiteral("TEXT"), QStringLiteral("Körperhöhe sitzend in cm (z.B. 89,5)")},
        {kStanding, QStringLiteral("TEXT"), QStringLiteral("Körperhöhe stehend in cm (z.B. 161,0)")},
    };
}

void AddAssessmentOptions(CommandLine& line)
{
    for (const CommandOption& option : AssessmentCommandOptions())
        line.addOption(option);
}

OrExit<AssessmentEntry> ReadAssessmentEntry(const CommandLine& line)
{
    OrExit<AssessmentEntry> read = ReadTexts(line);
    if (std::holds_alternative<Exit>(read))
        return read;
    AssessmentEntry& entry = std::get<AssessmentEntry>(read);
    if (const std::optional<Exit> exit = ReadSexAndDates(line, entry))
        return *exit;

    const MeasurementCheck check =
        data::CheckMeasurementTexts(entry.bodyMassText, entry.sittingHeightText, entry.standingHeightText);
    if (!check.passed()) {
        Err(data::EngineText(check.Message) + u'\n');
        return Exit{1};
    }
    entry.input.BodyMass = check.BodyMass;
    entry.input.SittingHeight = check.SittingHeight;
    entry.input.StandingHeight = check.StandingHeight;
    return read;
}

} // namespace tolvanix::cli
