#include "data/monitoring/AthleteHistory.h"

#include "data/files/Platform.h"
#include "data/files/VisibleText.h"
#include "data/records/AssessmentInput.h"
#include "data/records/AthleteIdentity.h"
#include "data/records/AthleteRecord.h"
#include "data/text/Collation.h"
#include "data/text/TextTable.h"
#include "data/work/Parallel.h"
#include "data/work/TaskProgress.h"
#include "data/work/WorkPool.h"
#include "engine/MeasurementLimits.h"
#include "engine/MeasuringSlips.h"
#include "engine/NumberText.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>
#include <optional>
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
    const QString text = Utf8(TrimRecordBlanks(cell));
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
                       [](std::string_view cell) { return TrimRecordBlanks(cell).empty(); });
}

// Dates, sex and measurements of one record, in that order; the first fault
// is the reason.
std::variant<engine::MeasurementInput, QString> ReadInput(const std::string_view (&cells)[ColumnCount],
                                                          QDate& testDate, QDate& birthDate)
{
    const auto readDate = [&](int column, const QString& name, QDate& date) -> std::optional<QString> {
        if (const std::optional<QDate> parsed = ParseRecordDate(cells[column])) {
            date = *parsed;
            return std::nullopt;
        }
        const QString text = Utf8(TrimRecordBlanks(cells[column]));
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

    const std::optional<engine::Sex> sex = engine::SexFromText(TrimRecordBlanks(cells[RecordColumn::Sex]));
    if (!sex) {
        const QString sexText = Utf8(TrimRecordBlanks(cells[RecordColumn::Sex]));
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

// "HH:mm" of a time of day, each made once: a million records need no text
// of their own for it.
const QString& TimeText(int minutes)
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> all;
        all.reserve(24 * 60);
        for (int m = 0; m < 24 * 60; ++m) {
            const char16_t hhmm[] = {char16_t(u'0' + m / 600), char16_t(u'0' + m / 60 % 10), u':',
                                     char16_t(u'0' + m % 60 / 10), char16_t(u'0' + m % 10)};
            all.push_back(QString::fromUtf16(hhmm, 5));
        }
        return all;
    }();
    return texts[static_cast<std::size_t>(minutes)];
}

// The texts of a cell that most records repeat (the squad), the last few
// kept: most records then need no text of their own. One per thread at work.
class RecentTexts
{
public:
    QString text(std::string_view utf8)
    {
        for (const Kept& k : m_kept) {
            if (!k.text.isNull() && k.bytes == utf8)
                return k.text;
        }
        Kept& slot = m_kept[m_next++ % m_kept.size()];
        slot.bytes.assign(utf8);
        slot.text = Utf8(utf8);
        return slot.text;
    }

private:
    struct Kept
    {
        std::string bytes;
        QString text;
    };
    std::array<Kept, 8> m_kept;
    std::size_t m_next = 0;
};

HistoryAssessment Evaluate(RecentTexts& recent, const engine::MeasurementInput& input,
                           const std::string_view (&cells)[ColumnCount])
{
    HistoryAssessment a;
    a.input = input;
    const std::string_view timeText = TrimRecordBlanks(cells[RecordColumn::TestTime]);
    if (const std::optional<int> minutes = ParseRecordTime(timeText)) {
        a.testMinutes = *minutes;
        a.input.TestTime = engine::TimeOfDay{*minutes / 60, *minutes % 60};
        a.testTime = TimeText(*minutes);
    } else {
        a.testTime = Utf8(timeText);
    }
    a.squad = recent.text(TrimRecordBlanks(cells[RecordColumn::Squad]));
    a.result = engine::Assess(a.input);
    a.moore =
        engine::ComputeMooreEstimate(input.Sex, a.result.AgeYears, input.StandingHeight, input.SittingHeight);
    a.fransen = engine::ComputeFransenEstimate(input.Sex, a.result.AgeYears, input.BodyMass,
                                               input.StandingHeight, input.SittingHeight);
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

// Each assessment against the latest earlier one at least 90 days before it,
// and against the one right before it for a height that went down. The
// assessments are in the order of their test dates, so those far enough back
// are always a leading run that only grows: one pass, however many
// assessments share a day.
void FillGrowth(QList<HistoryAssessment>& assessments)
{
    qsizetype earlier = -1; // the last of the run far enough back, if any
    for (qsizetype i = 1; i < assessments.size(); ++i) {
        HistoryAssessment& later = assessments[i];
        later.heightDecreased =
            engine::HeightDecreased(Measurements(assessments[i - 1]), Measurements(later));
        while (earlier + 1 < i && assessments[earlier + 1].testDate.daysTo(later.testDate) >=
                                      engine::MinimumVelocityIntervalDays)
            ++earlier;
        if (earlier < 0)
            continue;
        const HistoryAssessment& from = assessments[earlier];
        const int days = static_cast<int>(from.testDate.daysTo(later.testDate));
        GrowthSince growth;
        growth.fromLine = from.line;
        growth.days = days;
        growth.middleAgeYears = (from.result.AgeYears + later.result.AgeYears) / 2;
        growth.velocities = engine::ComputeGrowthVelocities(Measurements(from), Measurements(later), days);
        growth.rate = engine::ClassifyGrowthRate(growth.velocities.StandingHeight);
        later.growth = growth;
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

// Puts the element at i to place[i], for every i, moving each once along
// the permutation's cycles: nothing is held twice. `place` is used up.
template <typename Sequence> void PermuteInPlace(Sequence& items, std::vector<std::size_t>& place)
{
    using Index = typename Sequence::size_type;
    const auto at = [&items](std::size_t i) -> auto&
    {
        return items[static_cast<Index>(i)];
    };
    std::vector<std::size_t> source(place.size()); // the element that goes to each place
    for (std::size_t i = 0; i < place.size(); ++i)
        source[place[i]] = i;
    std::vector<std::size_t>().swap(place);
    for (std::size_t start = 0; start < source.size(); ++start) {
        if (source[start] == start)
            continue;
        auto held = std::move(at(start));
        std::size_t to = start;
        while (source[to] != start) {
            const std::size_t from = source[to];
            at(to) = std::move(at(from));
            source[to] = to;
            to = from;
        }
        at(to) = std::move(held);
        source[to] = to;
    }
}

// The athletes in the German order of surname and first name, then by birth
// date, sex and first line. Each name's key is made once, on all cores: a
// comparison of two keys is far quicker than one of two names.
void SortAthletes(QList<Athlete>& athletes, int threads)
{
    struct Keys
    {
        std::optional<NameSortKey> surname;
        std::optional<NameSortKey> firstName;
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
    std::vector<std::size_t> place(static_cast<std::size_t>(count));
    for (int p = 0; p < count; ++p)
        place[static_cast<std::size_t>(order[static_cast<std::size_t>(p)])] = static_cast<std::size_t>(p);
    PermuteInPlace(athletes, place);
}

} // namespace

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

engine::GrowthCurve FitAthleteGrowthCurve(const Athlete& athlete, qsizetype count)
{
    std::vector<engine::HeightMeasurement> series;
    series.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count && i < athlete.assessments.size(); ++i) {
        const HistoryAssessment& a = athlete.assessments[i];
        series.push_back({a.result.AgeYears, a.input.StandingHeight});
    }
    return engine::FitGrowthCurve(athlete.sex, series);
}

void ApplyGrowthCurve(HistoryAssessment& a, const engine::GrowthCurve& curve)
{
    a.observedAgeAtPhv = curve.AgeAtPhv;
    // With an observed peak, the same bounds as for the Mirwald offset, from the age's distance to it.
    a.phvPhase = engine::ClassifyPhvPhase(curve.AgeAtPhv ? a.result.AgeYears - *curve.AgeAtPhv
                                                         : a.result.MaturityOffset);
}

std::optional<PredictionErrors> HistoryAssessment::predictionError() const
{
    if (!observedAgeAtPhv)
        return std::nullopt;
    const double observed = *observedAgeAtPhv;
    PredictionErrors errors;
    errors.mirwald = result.AgeAtPhv - observed;
    errors.moore = moore.AgeAtPhv - observed;
    if (fransen)
        errors.fransen = fransen->AgeAtPhv - observed;
    return errors;
}

namespace {

RecordEvaluation EvaluateRow(const detail::TextRows& rows, int row, RecentTexts& recent)
{
    std::string_view cells[ColumnCount];
    rows.cells(row, cells);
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
        skipped.birthDate = ParseRecordDate(cells[RecordColumn::BirthDate]);
        return skipped;
    }
    HistoryAssessment assessment = Evaluate(recent, std::get<engine::MeasurementInput>(input), cells);
    assessment.line = row + 1;
    assessment.testDate = testDate;
    assessment.surname = NormalizedName(Utf8(cells[RecordColumn::Surname]));
    assessment.firstName = NormalizedName(Utf8(cells[RecordColumn::FirstName]));
    return assessment;
}

} // namespace

RecordEvaluation EvaluateRecordRow(const TextTable& table, int row)
{
    RecentTexts recent;
    return EvaluateRow(table.rows(), row, recent);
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

// Rows evaluated ahead of the grouping at a time: a few megabytes.
constexpr int kBlockRows = 8192;
// Rows that one thread takes from a block at a time.
constexpr int kRowRun = 128;

// A record evaluated, with the key of its athlete.
struct EvaluatedRow
{
    RecordEvaluation evaluation;
    AthleteKey key;
};

EvaluatedRow EvaluateWithKey(const detail::TextRows& rows, int row, RecentTexts& recent)
{
    EvaluatedRow e;
    e.evaluation = EvaluateRow(rows, row, recent);
    if (const HistoryAssessment* a = std::get_if<HistoryAssessment>(&e.evaluation)) {
        const QDate birthDate = QDate::fromJulianDay(static_cast<qint64>(a->input.BirthDate));
        e.key = {FoldedName(a->surname), FoldedName(a->firstName), birthDate.toJulianDay(), a->input.Sex};
    }
    return e;
}

// One block of rows, evaluated by whichever threads help: each takes the
// next run of rows until none is left.
class Block
{
public:
    void reset(int first, int last)
    {
        m_first = first;
        m_last = last;
        m_next.store(first);
        m_rows.clear();
        m_rows.resize(static_cast<std::size_t>(last - first));
    }

    void help(const detail::TextRows& rows)
    {
        RecentTexts recent;
        for (int from = m_next.fetch_add(kRowRun); from < m_last; from = m_next.fetch_add(kRowRun)) {
            for (int row = from; row < std::min(m_last, from + kRowRun); ++row)
                m_rows[static_cast<std::size_t>(row - m_first)] = EvaluateWithKey(rows, row, recent);
        }
    }

    int last() const { return m_last; }
    std::vector<EvaluatedRow>& rows() { return m_rows; }

private:
    int m_first = 0;
    int m_last = 0;
    std::atomic<int> m_next{0};
    std::vector<EvaluatedRow> m_rows;
};

// Rows [1, count) in blocks, each evaluated on the other cores one block
// ahead of take(block, end), which gets the blocks in the file's order on
// this thread; this thread helps with the next block once it has taken one.
// False after a cancel.
template <typename Take>
bool EvaluateInBlocks(const detail::TextRows& rows, TaskProgress* progress, const Take& take)
{
    const int count = rows.size();
    Block blocks[2];
    Block* current = &blocks[0];
    Block* next = &blocks[1];
    const int helpers = std::max(1, ThreadCount() - 1);
    // Made after the blocks, so that it ends (and waits) before they go.
    WorkPool ahead(helpers);
    if (count > 1) {
        current->reset(1, std::min(count, 1 + kBlockRows));
        OnThreads(ahead, helpers + 1, [&](int) { current->help(rows); });
    }
    for (int first = 1; first < count; first += kBlockRows) {
        if (progress) {
            progress->done = first;
            if (progress->cancelled)
                return false;
        }
        std::vector<Job> evaluating;
        if (const int following = current->last(); following < count) {
            next->reset(following, std::min(count, following + kBlockRows));
            for (int h = 0; h < helpers; ++h)
                evaluating.push_back(ahead.start([next, &rows] { next->help(rows); }));
        }
        try {
            take(current->rows(), current->last());
            next->help(rows);
        } catch (...) {
            for (Job& job : evaluating) { // they use the blocks: they end first
                try {
                    job.wait();
                } catch (...) {
                }
            }
            throw;
        }
        for (Job& job : evaluating)
            job.wait();
        std::swap(current, next);
    }
    return true;
}

// The assessments of all athletes in one row, first in the file's order,
// then grouped by athlete in place, then handed to the athletes' lists from
// the front while the store gives its memory back behind: a million records'
// history is held once, never twice over. (Lists grown one assessment at a
// time would leave the blocks they outgrew behind, most of the memory.)
class AssessmentStore
{
public:
    using size_type = std::size_t;
    std::size_t size() const { return m_size; }
    HistoryAssessment& operator[](std::size_t i) { return m_chunks[i / kChunk][i % kChunk]; }

    void append(HistoryAssessment&& assessment)
    {
        if (m_size % kChunk == 0) {
            m_chunks.emplace_back();
            m_chunks.back().reserve(kChunk);
        }
        m_chunks.back().push_back(std::move(assessment));
        ++m_size;
    }

    // The chunks that lie wholly before `end` go; their assessments were handed on.
    void releaseBefore(std::size_t end)
    {
        for (std::size_t c = m_released; c < m_chunks.size() && (c + 1) * kChunk <= end; ++c)
            std::vector<HistoryAssessment>().swap(m_chunks[c]);
        m_released = std::max(m_released, end / kChunk);
    }

private:
    static constexpr std::size_t kChunk = 4096;
    std::vector<std::vector<HistoryAssessment>> m_chunks;
    std::size_t m_size = 0;
    std::size_t m_released = 0;
};

// Texts that many assessments repeat, held once: a million assessments of a
// few thousand athletes hold each name, squad and time a few times, not a
// million times over.
class SharedTexts
{
public:
    // `first` and `latest` are assessments of the same athlete before this
    // one (an athlete's name is mostly written in one or two ways).
    void share(HistoryAssessment& a, const HistoryAssessment* first, const HistoryAssessment* latest)
    {
        for (const HistoryAssessment* before : {latest, first}) {
            if (before) {
                ShareEqual(a.surname, before->surname);
                ShareEqual(a.firstName, before->firstName);
            }
        }
        intern(a.squad);
        intern(a.testTime);
    }

private:
    static void ShareEqual(QString& text, const QString& same)
    {
        if (!text.isSharedWith(same) && text == same)
            text = same;
    }

    void intern(QString& text)
    {
        const auto found = m_texts.constFind(text);
        if (found != m_texts.cend())
            text = *found;
        else if (m_texts.size() < kMaxTexts)
            m_texts.insert(text);
    }

    // Texts that are all different (a remark typed into the time) are not kept.
    static constexpr qsizetype kMaxTexts = 4096;
    QSet<QString> m_texts;
};

// Each athlete's assessments in order, names of the latest, velocities, the
// growth curve and what it tells of each assessment.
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
        athlete.growthCurve = FitAthleteGrowthCurve(athlete, athlete.assessments.size());
        for (HistoryAssessment& a : athlete.assessments)
            ApplyGrowthCurve(a, athlete.growthCurve);
    }
}

// The store grouped by athlete, in the file's order within each, and each
// athlete's list made once, as long as it needs to be; the athletes are made
// only now, when their number is known, so that their list never outgrows
// itself. Birth date and sex are the same in all of an athlete's assessments.
void HandToAthletes(AssessmentStore& store, const std::vector<int>& owners, qsizetype athleteCount,
                    RecordHistory& history)
{
    history.athletes.resize(athleteCount);
    std::vector<std::size_t> begin(static_cast<std::size_t>(athleteCount) + 1, 0);
    for (const int owner : owners)
        ++begin[static_cast<std::size_t>(owner) + 1];
    for (std::size_t k = 1; k < begin.size(); ++k)
        begin[k] += begin[k - 1];
    std::vector<std::size_t> place(owners.size());
    {
        std::vector<std::size_t> next(begin.begin(), begin.end() - 1);
        for (std::size_t i = 0; i < owners.size(); ++i)
            place[i] = next[static_cast<std::size_t>(owners[i])]++;
    }
    PermuteInPlace(store, place);
    for (qsizetype k = 0; k < athleteCount; ++k) {
        Athlete& athlete = history.athletes[k];
        const std::size_t from = begin[static_cast<std::size_t>(k)];
        const std::size_t to = begin[static_cast<std::size_t>(k) + 1];
        athlete.birthDate = QDate::fromJulianDay(static_cast<qint64>(store[from].input.BirthDate));
        athlete.sex = store[from].input.Sex;
        QList<HistoryAssessment>& assessments = athlete.assessments;
        assessments.reserve(static_cast<qsizetype>(to - from));
        for (std::size_t i = from; i < to; ++i)
            assessments.append(std::move(store[i]));
        store.releaseBefore(to);
    }
}

// The records are evaluated on all cores, a block ahead of the grouping,
// which keeps the file's order on this thread. With `release`, the rows give
// their memory back as they are grouped.
RecordHistory Build(const detail::TextRows& rows, detail::TextRows* release, TaskProgress* progress)
{
    const int count = rows.size();
    if (progress)
        progress->total = count;
    RecordHistory history;
    AssessmentStore store;
    std::vector<int> owners; // per assessment of the store, its athlete
    // Per athlete, its first and its latest assessment in the store so far.
    std::vector<std::pair<std::size_t, std::size_t>> seen;
    {
        QHash<AthleteKey, int> index;
        SharedTexts shared;
        const auto group = [&](std::vector<EvaluatedRow>& block, int end) {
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
                    found = index.insert(e.key, static_cast<int>(seen.size()));
                    seen.emplace_back(store.size(), store.size());
                    shared.share(*assessment, nullptr, nullptr);
                } else {
                    const auto& [first, latest] = seen[static_cast<std::size_t>(*found)];
                    shared.share(*assessment, &store[first], &store[latest]);
                }
                seen[static_cast<std::size_t>(*found)].second = store.size();
                owners.push_back(*found);
                store.append(std::move(*assessment));
            }
            block.clear();
            if (release)
                release->releaseRowsBefore(end);
        };
        if (!EvaluateInBlocks(rows, progress, group))
            return {};
        if (release)
            *release = detail::TextRows(); // the rows themselves too, not only their texts
    }
    platform::ReturnFreedMemory(); // the index's pieces, before the athletes' lists are made
    HandToAthletes(store, owners, static_cast<qsizetype>(seen.size()), history);
    Athlete* athletes = history.athletes.data();
    InParallel(0, static_cast<int>(history.athletes.size()), ThreadCount(),
               [athletes, progress](int from, int to) { FinishAthletes(athletes, from, to, progress); });
    if (progress && progress->cancelled)
        return {};
    SortAthletes(history.athletes, ThreadCount());
    return history;
}

} // namespace

RecordHistory BuildRecordHistory(const TextTable& table, TaskProgress* progress)
{
    return Build(table.rows(), nullptr, progress);
}

RecordHistory BuildRecordHistory(detail::TextRows rows, TaskProgress* progress)
{
    return Build(rows, &rows, progress);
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
