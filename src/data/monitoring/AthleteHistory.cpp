#include "data/monitoring/AthleteHistory.h"

#include "data/files/VisibleText.h"
#include "data/records/AssessmentInput.h"
#include "data/records/AthleteRecord.h"
#include "data/text/Collation.h"
#include "data/text/TextTable.h"
#include "data/work/Parallel.h"
#include "data/work/TaskProgress.h"
#include "engine/MeasurementLimits.h"
#include "engine/NumberText.h"

#include <QHash>
#include <algorithm>
#include <exception>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace tolvanix::data {

using namespace Qt::StringLiterals;
namespace engine = tolvanix::engine;

namespace {

// A cell's text.
QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Blanks are the characters up to U+0020, as for the record file's fields.
template <typename Char> std::basic_string_view<Char> TrimBlanks(std::basic_string_view<Char> text)
{
    const auto blank = [](Char c) { return c > 0 && c <= 0x20; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits 0-9 only, minDigits .. maxDigits of them.
template <typename Char>
std::optional<int> Number(std::basic_string_view<Char> text, std::size_t minDigits, std::size_t maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const Char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<int>(c - '0');
    }
    return value;
}

template <typename Char> std::optional<QDate> ParseDate(std::basic_string_view<Char> text)
{
    text = TrimBlanks(text);
    const std::size_t first = text.find(Char('.'));
    const std::size_t second = first == text.npos ? text.npos : text.find(Char('.'), first + 1);
    if (second == text.npos)
        return std::nullopt;
    const std::optional<int> day = Number(text.substr(0, first), 1, 2);
    const std::optional<int> month = Number(text.substr(first + 1, second - first - 1), 1, 2);
    const std::optional<int> year = Number(text.substr(second + 1), 4, 4);
    if (!day || !month || !year)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

template <typename Char> std::optional<int> ParseTime(std::basic_string_view<Char> text)
{
    text = TrimBlanks(text);
    const std::size_t colon = text.find(Char(':'));
    if (colon == text.npos)
        return std::nullopt;
    const std::optional<int> hours = Number(text.substr(0, colon), 1, 2);
    const std::optional<int> minutes = Number(text.substr(colon + 1), 2, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return *hours * 60 + *minutes;
}

std::u16string_view View(QStringView text)
{
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

// The name as QString::compare(..., Qt::CaseInsensitive) sees it: every code
// point case-folded on its own.
QString FoldedName(const QString& normalized)
{
    const bool ascii =
        std::all_of(normalized.cbegin(), normalized.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return normalized.toLower();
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

// Where each measurement stands in a record and how a reason names it; the
// limits themselves are the engine's.
struct MeasurementCell
{
    engine::Measurement measurement;
    int column;
    const char16_t* name;
    const char16_t* unit;
};

constexpr MeasurementCell kMeasurementCells[] = {
    {engine::Measurement::BodyMass, RecordColumn::BodyMass, u"Körpermasse", u"kg"},
    {engine::Measurement::SittingHeight, RecordColumn::SittingHeight, u"Körperhöhe sitzend", u"cm"},
    {engine::Measurement::StandingHeight, RecordColumn::StandingHeight, u"Körperhöhe stehend", u"cm"},
};

const MeasurementCell& CellOf(engine::Measurement measurement)
{
    for (const MeasurementCell& cell : kMeasurementCells) {
        if (cell.measurement == measurement)
            return cell;
    }
    return kMeasurementCells[0];
}

// A cell's text inside a reason, control characters written visibly.
QString Quoted(QStringView text)
{
    return u"„"_s + VisibleText(text) + u"“"_s;
}

// The measurement's value, or the reason it cannot be used.
std::variant<double, QString> ReadMeasurement(const engine::MeasurementLimit& limit, std::string_view cell)
{
    const std::optional<double> value = engine::TryParseDecimal(cell);
    if (value && engine::IsWithinLimits(limit.Measurement, *value))
        return *value;
    const MeasurementCell& where = CellOf(limit.Measurement);
    const QString name = QString::fromUtf16(where.name);
    const QString text = Utf8(TrimBlanks(cell));
    if (text.isEmpty())
        return u"%1 fehlt"_s.arg(name);
    if (!value)
        return u"%1 %2 ist keine Zahl"_s.arg(name, Quoted(text));
    return u"%1 %2 liegt nicht über %3 und unter %4 %5"_s.arg(
        name, Quoted(text), QString::fromStdString(engine::FormatGeneral(limit.Above)),
        QString::fromStdString(engine::FormatGeneral(limit.Below)), QString::fromUtf16(where.unit));
}

bool IsEmptyRow(const std::string_view (&cells)[ColumnCount])
{
    return std::all_of(std::begin(cells), std::end(cells),
                       [](std::string_view cell) { return TrimBlanks(cell).empty(); });
}

// Dates, sex and measurements of one record, in that order; the first fault
// is the reason.
std::variant<engine::MeasurementInput, QString> ReadInput(const std::string_view (&cells)[ColumnCount],
                                                          QDate& testDate, QDate& birthDate)
{
    const auto readDate = [&](int column, const QString& name, QDate& date) -> std::optional<QString> {
        if (const std::optional<QDate> parsed = ParseDate(cells[column])) {
            date = *parsed;
            return std::nullopt;
        }
        const QString text = Utf8(TrimBlanks(cells[column]));
        if (text.isEmpty())
            return u"%1 fehlt"_s.arg(name);
        return u"%1 %2 ist kein gültiges Datum (TT.MM.JJJJ)"_s.arg(name, Quoted(text));
    };
    if (auto fault = readDate(RecordColumn::TestDate, u"Testdatum"_s, testDate))
        return *fault;
    if (auto fault = readDate(RecordColumn::BirthDate, u"Geburtsdatum"_s, birthDate))
        return *fault;
    if (testDate < birthDate)
        return u"Testdatum %1 liegt vor dem Geburtsdatum %2"_s.arg(testDate.toString(u"dd.MM.yyyy"_s),
                                                                   birthDate.toString(u"dd.MM.yyyy"_s));

    const std::optional<engine::Sex> sex = engine::SexFromText(TrimBlanks(cells[RecordColumn::Sex]));
    if (!sex) {
        const QString sexText = Utf8(TrimBlanks(cells[RecordColumn::Sex]));
        if (sexText.isEmpty())
            return u"Geschlecht fehlt"_s;
        return u"Geschlecht %1 ist weder %2 noch %3"_s.arg(
            Quoted(sexText), Quoted(SexName(engine::Sex::Male)), Quoted(SexName(engine::Sex::Female)));
    }

    double values[3] = {};
    for (const engine::MeasurementLimit& limit : engine::MeasurementLimits()) {
        const auto value = ReadMeasurement(limit, cells[CellOf(limit.Measurement).column]);
        if (const QString* fault = std::get_if<QString>(&value))
            return *fault;
        values[static_cast<int>(limit.Measurement)] = std::get<double>(value);
    }

    engine::MeasurementInput input;
    input.Sex = *sex;
    input.BirthDate = static_cast<double>(birthDate.toJulianDay());
    input.TestDate = static_cast<double>(testDate.toJulianDay());
    input.BodyMass = values[static_cast<int>(engine::Measurement::BodyMass)];
    input.SittingHeight = values[static_cast<int>(engine::Measurement::SittingHeight)];
    input.StandingHeight = values[static_cast<int>(engine::Measurement::StandingHeight)];
    return input;
}

HistoryAssessment Evaluate(const engine::MeasurementInput& input,
                           const std::string_view (&cells)[ColumnCount])
{
    HistoryAssessment a;
    a.input = input;
    const std::string_view timeText = TrimBlanks(cells[RecordColumn::TestTime]);
    if (const std::optional<int> minutes = ParseTime(timeText)) {
        a.testMinutes = *minutes;
        a.input.TestTime = engine::TimeOfDay{*minutes / 60, *minutes % 60};
        const char16_t hhmm[] = {char16_t(u'0' + *minutes / 600), char16_t(u'0' + *minutes / 60 % 10), u':',
                                 char16_t(u'0' + *minutes % 60 / 10), char16_t(u'0' + *minutes % 10)};
        a.testTime = QString::fromUtf16(hhmm, 5);
    } else {
        a.testTime = Utf8(timeText);
    }
    a.squad = Utf8(TrimBlanks(cells[RecordColumn::Squad]));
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

// The athletes in the German order of surname and first name, then by birth
// date, sex and first line. Each name's key is made once, on all cores: a
// comparison of two keys is far quicker than one of two names.
void SortAthletes(QList<Athlete>& athletes, int threads)
{
    struct Keys
    {
        std::optional<QCollatorSortKey> surname;
        std::optional<QCollatorSortKey> firstName;
    };
    const int count = static_cast<int>(athletes.size());
    std::vector<Keys> keys(static_cast<std::size_t>(count));
    const QList<Athlete>& named = athletes;
    InParallel(0, count, threads, [&named, &keys](int from, int to) {
        const NameCollator collator; // one per thread
        for (int i = from; i < to; ++i) {
            Keys& k = keys[static_cast<std::size_t>(i)];
            k.surname = collator.sortKey(named[i].surname);
            k.firstName = collator.sortKey(named[i].firstName);
        }
    });
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    const QList<Athlete>& unsorted = athletes;
    std::sort(order.begin(), order.end(), [&unsorted, &keys](int i, int j) {
        const Keys& ki = keys[static_cast<std::size_t>(i)];
        const Keys& kj = keys[static_cast<std::size_t>(j)];
        if (const int c = ki.surname->compare(*kj.surname))
            return c < 0;
        if (const int c = ki.firstName->compare(*kj.firstName))
            return c < 0;
        const Athlete& a = unsorted[i];
        const Athlete& b = unsorted[j];
        if (a.birthDate != b.birthDate)
            return a.birthDate < b.birthDate;
        if (a.sex != b.sex)
            return a.sex == engine::Sex::Male;
        return a.assessments.constFirst().line < b.assessments.constFirst().line;
    });
    QList<Athlete> sorted;
    sorted.reserve(count);
    for (const int i : order)
        sorted.append(std::move(athletes[i]));
    athletes = std::move(sorted);
}

} // namespace

std::optional<QDate> ParseRecordDate(QStringView text)
{
    return ParseDate(View(text));
}

std::optional<int> ParseRecordTime(QStringView text)
{
    return ParseTime(View(text));
}

QString TrimmedCellText(QStringView text)
{
    const std::u16string_view trimmed = TrimBlanks(View(text));
    return QString::fromUtf16(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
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
        skipped.birthDate = ParseDate(cells[RecordColumn::BirthDate]);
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

namespace {

// A record evaluated, with the key of its athlete.
struct EvaluatedRow
{
    RecordEvaluation evaluation;
    AthleteKey key;
};

// Rows evaluated ahead of the grouping at a time: a few megabytes.
constexpr int kBlockRows = 8192;

void EvaluateBlock(const TextTable& table, int first, int last, int threads, std::vector<EvaluatedRow>& out)
{
    out.clear();
    out.resize(static_cast<std::size_t>(last - first));
    InParallel(first, last, threads, [&](int from, int to) {
        for (int row = from; row < to; ++row) {
            EvaluatedRow& e = out[static_cast<std::size_t>(row - first)];
            e.evaluation = EvaluateRecordRow(table, row);
            if (const HistoryAssessment* a = std::get_if<HistoryAssessment>(&e.evaluation)) {
                const QDate birthDate = QDate::fromJulianDay(static_cast<qint64>(a->input.BirthDate));
                e.key = {FoldedName(a->surname), FoldedName(a->firstName), birthDate.toJulianDay(),
                         a->input.Sex};
            }
        }
    });
}

// In the file's order: athletes in the order they first appear.
void GroupBlock(std::vector<EvaluatedRow>& block, RecordHistory& history, QHash<AthleteKey, qsizetype>& index)
{
    for (EvaluatedRow& e : block) {
        if (SkippedRecord* skipped = std::get_if<SkippedRecord>(&e.evaluation)) {
            history.skipped.append(std::move(*skipped));
            continue;
        }
        HistoryAssessment* assessment = std::get_if<HistoryAssessment>(&e.evaluation);
        if (!assessment)
            continue;
        auto found = index.constFind(e.key);
        if (found == index.cend()) {
            found = index.insert(e.key, history.athletes.size());
            Athlete athlete;
            athlete.birthDate = QDate::fromJulianDay(e.key.birthDay);
            athlete.sex = assessment->input.Sex;
            history.athletes.append(std::move(athlete));
        }
        history.athletes[*found].assessments.append(std::move(*assessment));
    }
}

// Each athlete's assessments in order, names of the latest, velocities.
void FinishAthletes(Athlete* athletes, int from, int to, const TaskProgress* progress)
{
    for (int i = from; i < to; ++i) {
        if (progress && (i & 0xFFF) == 0 && progress->cancelled)
            return;
        Athlete& athlete = athletes[i];
        std::sort(athlete.assessments.begin(), athlete.assessments.end(), AssessmentBefore);
        athlete.surname = athlete.latest().surname;
        athlete.firstName = athlete.latest().firstName;
        FillGrowth(athlete.assessments);
    }
}

} // namespace

// The records are evaluated on all cores, a block ahead of the grouping,
// which keeps the file's order on this thread.
RecordHistory BuildRecordHistory(const TextTable& table, TaskProgress* progress)
{
    const int rows = table.rowCount();
    const int threads = ThreadCount();
    if (progress)
        progress->total = rows;
    RecordHistory history;
    QHash<AthleteKey, qsizetype> index;
    std::vector<EvaluatedRow> current;
    std::vector<EvaluatedRow> next;
    if (rows > 1)
        EvaluateBlock(table, 1, std::min(rows, 1 + kBlockRows), threads, current);
    for (int first = 1; first < rows; first += kBlockRows) {
        if (progress) {
            progress->done = first;
            if (progress->cancelled)
                return {};
        }
        const int ahead = first + kBlockRows;
        std::exception_ptr failure;
        {
            std::jthread evaluating;
            if (ahead < rows) {
                evaluating = std::jthread([&] {
                    try {
                        EvaluateBlock(table, ahead, std::min(rows, ahead + kBlockRows),
                                      std::max(1, threads - 1), next);
                    } catch (...) {
                        failure = std::current_exception();
                    }
                });
            }
            GroupBlock(current, history, index);
        }
        if (failure)
            std::rethrow_exception(failure);
        std::swap(current, next);
    }
    Athlete* athletes = history.athletes.data();
    InParallel(0, static_cast<int>(history.athletes.size()), threads,
               [athletes, progress](int from, int to) { FinishAthletes(athletes, from, to, progress); });
    if (progress && progress->cancelled)
        return {};
    SortAthletes(history.athletes, threads);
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
