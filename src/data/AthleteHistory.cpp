#include "data/AthleteHistory.h"

#include "data/AthleteRecord.h"
#include "data/TextTable.h"
#include "engine/NumberText.h"

#include <QHash>
#include <algorithm>

namespace tolvanix::data {

using namespace Qt::StringLiterals;
namespace engine = tolvanix::engine;

namespace {

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Digits only, 1 .. maxDigits of them (exactly maxDigits when exact).
std::optional<int> Number(QStringView text, int minDigits, int maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The name as QString::compare(..., Qt::CaseInsensitive) sees it: every code
// point case-folded on its own.
QString FoldedName(const QString& normalized)
{
    QList<uint> codePoints = normalized.toUcs4();
    for (uint& c : codePoints)
        c = QChar::toCaseFolded(c);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), codePoints.size());
}

struct AthleteKey
{
    QString surname;   // folded
    QString firstName; // folded
    qint64 birthDay = 0;
    engine::Sex sex = engine::Sex::Male;
    friend bool operator==(const AthleteKey&, const AthleteKey&) = default;
};

size_t qHash(const AthleteKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.surname, key.firstName, key.birthDay, static_cast<int>(key.sex));
}

// The main window's strict limits, with the names of its messages.
// TODO(history): take these from the engine once they live there.
struct MeasurementRule
{
    int column;
    const char16_t* name;
    double above;
    double below;
    const char16_t* unit;
};

constexpr MeasurementRule kMeasurements[] = {
    {RecordColumn::BodyMass, u"Körpermasse", 20, 200, u"kg"},
    {RecordColumn::SittingHeight, u"Körperhöhe sitzend", 40, 120, u"cm"},
    {RecordColumn::StandingHeight, u"Körperhöhe stehend", 70, 260, u"cm"},
};

QString Quoted(QStringView text)
{
    return u"„"_s + text + u"“"_s;
}

// The measurement's value, or the reason it cannot be used.
std::variant<double, QString> ReadMeasurement(const MeasurementRule& rule, std::string_view cell)
{
    const QString name = QString::fromUtf16(rule.name);
    const QString text = Utf8(cell).trimmed();
    if (text.isEmpty())
        return u"%1 fehlt"_s.arg(name);
    const std::optional<double> value = engine::TryParseDecimal(cell);
    if (!value)
        return u"%1 %2 ist keine Zahl"_s.arg(name, Quoted(text));
    if (!(*value > rule.above) || !(*value < rule.below))
        return u"%1 %2 liegt nicht über %3 und unter %4 %5"_s.arg(name, Quoted(text))
            .arg(rule.above)
            .arg(rule.below)
            .arg(QString::fromUtf16(rule.unit));
    return *value;
}

bool IsEmptyRow(const std::string_view (&cells)[ColumnCount])
{
    return std::all_of(std::begin(cells), std::end(cells), [](std::string_view cell) {
        return std::all_of(cell.begin(), cell.end(), [](char c) { return c == ' ' || c == '\t'; });
    });
}

std::optional<engine::Sex> ReadSex(const QString& text)
{
    for (const engine::Sex sex : {engine::Sex::Male, engine::Sex::Female}) {
        if (text == Utf8(engine::SexText(sex)))
            return sex;
    }
    return std::nullopt;
}

// Dates, sex and measurements of one record, in that order; the first fault
// is the reason.
std::variant<engine::MeasurementInput, QString> ReadInput(const std::string_view (&cells)[ColumnCount],
                                                          QDate& testDate, QDate& birthDate)
{
    const auto readDate = [&](int column, const QString& name, QDate& date) -> std::optional<QString> {
        const QString text = Utf8(cells[column]).trimmed();
        if (text.isEmpty())
            return u"%1 fehlt"_s.arg(name);
        const std::optional<QDate> parsed = ParseRecordDate(text);
        if (!parsed)
            return u"%1 %2 ist kein gültiges Datum (TT.MM.JJJJ)"_s.arg(name, Quoted(text));
        date = *parsed;
        return std::nullopt;
    };
    if (auto fault = readDate(RecordColumn::TestDate, u"Testdatum"_s, testDate))
        return *fault;
    if (auto fault = readDate(RecordColumn::BirthDate, u"Geburtsdatum"_s, birthDate))
        return *fault;
    if (testDate < birthDate)
        return u"Testdatum %1 liegt vor dem Geburtsdatum %2"_s.arg(testDate.toString(u"dd.MM.yyyy"_s),
                                                                   birthDate.toString(u"dd.MM.yyyy"_s));

    const QString sexText = Utf8(cells[RecordColumn::Sex]).trimmed();
    const std::optional<engine::Sex> sex = ReadSex(sexText);
    if (!sex) {
        if (sexText.isEmpty())
            return u"Geschlecht fehlt"_s;
        return u"Geschlecht %1 ist weder %2 noch %3"_s.arg(
            Quoted(sexText), Quoted(Utf8(engine::SexText(engine::Sex::Male))),
            Quoted(Utf8(engine::SexText(engine::Sex::Female))));
    }

    double values[std::size(kMeasurements)] = {};
    for (std::size_t i = 0; i < std::size(kMeasurements); ++i) {
        const auto value = ReadMeasurement(kMeasurements[i], cells[kMeasurements[i].column]);
        if (const QString* fault = std::get_if<QString>(&value))
            return *fault;
        values[i] = std::get<double>(value);
    }

    engine::MeasurementInput input;
    input.Sex = *sex;
    input.BirthDate = static_cast<double>(birthDate.toJulianDay());
    input.TestDate = static_cast<double>(testDate.toJulianDay());
    input.BodyMass = values[0];
    input.SittingHeight = values[1];
    input.StandingHeight = values[2];
    return input;
}

HistoryAssessment Evaluate(const engine::MeasurementInput& input,
                           const std::string_view (&cells)[ColumnCount])
{
    HistoryAssessment a;
    a.input = input;
    const QString timeText = Utf8(cells[RecordColumn::TestTime]).trimmed();
    if (const std::optional<int> minutes = ParseRecordTime(timeText)) {
        a.testMinutes = *minutes;
        a.input.TestTime = engine::TimeOfDay{*minutes / 60, *minutes % 60};
        a.testTime = u"%1:%2"_s.arg(*minutes / 60, 2, 10, QChar(u'0')).arg(*minutes % 60, 2, 10, QChar(u'0'));
    } else {
        a.testTime = timeText;
    }
    a.squad = Utf8(cells[RecordColumn::Squad]).trimmed();
    a.result = engine::Assess(a.input);
    a.moore =
        engine::ComputeMooreEstimate(input.Sex, a.result.AgeYears, input.StandingHeight, input.SittingHeight);
    a.methodsDisagree = engine::MethodsDisagree(a.result.MaturityOffset, a.moore.MaturityOffset);
    a.outsideValidRange = engine::OutsideValidRange(input.Sex, a.result.AgeYears, a.result.MaturityOffset);
    a.band = engine::ClassifyBioBand(a.result.PercentOfAdultHeight);
    a.phvPhase = engine::ClassifyPhvPhase(a.result.MaturityOffset);
    return a;
}

engine::GrowthMeasurements Measurements(const HistoryAssessment& a)
{
    return {a.input.StandingHeight, a.input.SittingHeight, a.input.BodyMass};
}

// Each assessment against the latest earlier one at least 90 days before it.
void FillGrowth(QList<HistoryAssessment>& assessments)
{
    for (qsizetype i = 1; i < assessments.size(); ++i) {
        HistoryAssessment& later = assessments[i];
        for (qsizetype j = i - 1; j >= 0; --j) {
            const HistoryAssessment& earlier = assessments[j];
            const int days = static_cast<int>(earlier.testDate.daysTo(later.testDate));
            if (days < engine::MinimumVelocityIntervalDays)
                continue;
            GrowthSince growth;
            growth.fromLine = earlier.line;
            growth.days = days;
            growth.middleAgeYears = (earlier.result.AgeYears + later.result.AgeYears) / 2;
            growth.velocities =
                engine::ComputeGrowthVelocities(Measurements(earlier), Measurements(later), days);
            growth.rate = engine::ClassifyGrowthRate(growth.velocities.StandingHeight);
            later.growth = growth;
            break;
        }
    }
}

bool AssessmentBefore(const HistoryAssessment& a, const HistoryAssessment& b)
{
    if (a.testDate != b.testDate)
        return a.testDate < b.testDate;
    if (a.testMinutes != b.testMinutes)
        return a.testMinutes < b.testMinutes;
    return a.line < b.line;
}

bool AthleteBefore(const Athlete& a, const Athlete& b)
{
    if (const int c = QString::compare(a.surname, b.surname, Qt::CaseInsensitive))
        return c < 0;
    if (const int c = QString::compare(a.firstName, b.firstName, Qt::CaseInsensitive))
        return c < 0;
    if (a.birthDate != b.birthDate)
        return a.birthDate < b.birthDate;
    if (a.sex != b.sex)
        return a.sex == engine::Sex::Male;
    return a.assessments.constFirst().line < b.assessments.constFirst().line;
}

} // namespace

std::optional<QDate> ParseRecordDate(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    const qsizetype firstPoint = trimmed.indexOf(u'.');
    const qsizetype secondPoint = firstPoint < 0 ? -1 : trimmed.indexOf(u'.', firstPoint + 1);
    if (secondPoint < 0)
        return std::nullopt;
    const std::optional<int> day = Number(trimmed.first(firstPoint), 1, 2);
    const std::optional<int> month =
        Number(trimmed.sliced(firstPoint + 1, secondPoint - firstPoint - 1), 1, 2);
    const std::optional<int> year = Number(trimmed.sliced(secondPoint + 1), 4, 4);
    if (!day || !month || !year)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<int> ParseRecordTime(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    const qsizetype colon = trimmed.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const std::optional<int> hours = Number(trimmed.first(colon), 1, 2);
    const std::optional<int> minutes = Number(trimmed.sliced(colon + 1), 2, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return *hours * 60 + *minutes;
}

QString NormalizedName(const QString& name)
{
    return name.simplified();
}

bool SameName(const QString& a, const QString& b)
{
    return QString::compare(NormalizedName(a), NormalizedName(b), Qt::CaseInsensitive) == 0;
}

const HistoryAssessment* Athlete::latestOnOrBefore(QDate day) const
{
    // Assessments are ordered by test date: the last one not after `day`.
    const auto after = std::upper_bound(assessments.cbegin(), assessments.cend(), day,
                                        [](QDate d, const HistoryAssessment& a) { return d < a.testDate; });
    return after == assessments.cbegin() ? nullptr : &*(after - 1);
}

QString Athlete::displayName() const
{
    return surname + u", "_s + firstName;
}

RecordEvaluation EvaluateRecordRow(const TextTable& table, int row)
{
    std::string_view cells[ColumnCount];
    table.rows().cells(row, cells);
    if (IsEmptyRow(cells))
        return std::monostate();
    QDate testDate;
    QDate birthDate;
    auto input = ReadInput(cells, testDate, birthDate);
    if (QString* reason = std::get_if<QString>(&input)) {
        SkippedRecord skipped;
        skipped.line = row + 1;
        skipped.reason = std::move(*reason);
        skipped.surname = NormalizedName(Utf8(cells[RecordColumn::Surname]));
        skipped.firstName = NormalizedName(Utf8(cells[RecordColumn::FirstName]));
        skipped.birthDate = ParseRecordDate(Utf8(cells[RecordColumn::BirthDate]));
        return skipped;
    }
    HistoryAssessment assessment = Evaluate(std::get<engine::MeasurementInput>(input), cells);
    assessment.line = row + 1;
    assessment.testDate = testDate;
    assessment.surname = NormalizedName(Utf8(cells[RecordColumn::Surname]));
    assessment.firstName = NormalizedName(Utf8(cells[RecordColumn::FirstName]));
    return assessment;
}

QList<SkippedRecord> RecordHistory::skippedOf(const Athlete& athlete) const
{
    QList<SkippedRecord> found;
    for (const SkippedRecord& record : skipped) {
        if (SameName(record.surname, athlete.surname) && SameName(record.firstName, athlete.firstName))
            found.append(record);
    }
    return found;
}

int RecordHistory::assessmentCount() const
{
    int count = 0;
    for (const Athlete& athlete : athletes)
        count += static_cast<int>(athlete.assessments.size());
    return count;
}

RecordHistory BuildRecordHistory(const TextTable& table)
{
    RecordHistory history;
    QHash<AthleteKey, qsizetype> index;
    for (int row = 1; row < table.rowCount(); ++row) {
        RecordEvaluation evaluation = EvaluateRecordRow(table, row);
        if (SkippedRecord* skipped = std::get_if<SkippedRecord>(&evaluation)) {
            history.skipped.append(std::move(*skipped));
            continue;
        }
        HistoryAssessment* assessment = std::get_if<HistoryAssessment>(&evaluation);
        if (!assessment)
            continue;
        const QDate birthDate = QDate::fromJulianDay(static_cast<qint64>(assessment->input.BirthDate));
        const AthleteKey key{FoldedName(assessment->surname), FoldedName(assessment->firstName),
                             birthDate.toJulianDay(), assessment->input.Sex};
        auto found = index.constFind(key);
        if (found == index.cend()) {
            found = index.insert(key, history.athletes.size());
            Athlete athlete;
            athlete.birthDate = birthDate;
            athlete.sex = assessment->input.Sex;
            history.athletes.append(std::move(athlete));
        }
        history.athletes[*found].assessments.append(std::move(*assessment));
    }
    for (Athlete& athlete : history.athletes) {
        std::sort(athlete.assessments.begin(), athlete.assessments.end(), AssessmentBefore);
        athlete.surname = athlete.latest().surname;
        athlete.firstName = athlete.latest().firstName;
        FillGrowth(athlete.assessments);
    }
    std::sort(history.athletes.begin(), history.athletes.end(), AthleteBefore);
    return history;
}

std::optional<AthleteSelection> AthleteSelection::fromText(const QString& text)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    AthleteSelection selection;
    selection.surname = NormalizedName(text.left(comma));
    selection.firstName = NormalizedName(text.mid(comma + 1));
    if (selection.surname.isEmpty())
        return std::nullopt;
    return selection;
}

bool AthleteSelection::matches(const Athlete& athlete) const
{
    return SameName(athlete.surname, surname) && SameName(athlete.firstName, firstName) &&
           (!birthDate || athlete.birthDate == *birthDate);
}

bool AthleteSelection::matches(const SkippedRecord& record) const
{
    return SameName(record.surname, surname) && SameName(record.firstName, firstName) &&
           (!birthDate || !record.birthDate || *record.birthDate == *birthDate);
}

RecordHistory SelectAthletes(const RecordHistory& history, const AthleteSelection& selection)
{
    RecordHistory selected;
    for (const Athlete& athlete : history.athletes) {
        if (selection.matches(athlete))
            selected.athletes.append(athlete);
    }
    for (const SkippedRecord& record : history.skipped) {
        if (selection.matches(record))
            selected.skipped.append(record);
    }
    return selected;
}

} // namespace tolvanix::data
