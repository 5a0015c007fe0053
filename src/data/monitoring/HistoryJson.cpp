/*
 * Turns a RecordHistory into JSON: one object with an "athletes" array and a "skipped" array. Each
 * athlete is written through a member table whose "assessments" entry writes every assessment
 * through the table that AssessmentJsonMembers builds, and both tables are made once as function
 * statics. Dates go through DateText, a hand-built "dd.MM.yyyy" that RecordDateText hands to
 * QDate's format for years outside 1 to 9999, and enum texts come from the caches of FixedText.
 * Athletes go to the writer through elementsInParallel, so these statics are shared by all its
 * calls. HistoryJsonText gathers the writer's pieces into one byte array.
 */
#include "data/monitoring/HistoryJson.h"

#include "data/monitoring/HistoryTexts.h"
#include "data/records/AssessmentInput.h"

#include <algorithm>
#include <array>

namespace tolvanix::data {

using namespace Qt::StringLiterals;
namespace engine = tolvanix::engine;

namespace {

// "dd.MM.yyyy" written by hand: a million dates would spend most of a second
// in QDate's format. Empty for a date outside the years 1 to 9999.
struct DateText
{
    explicit DateText(QDate date)
    {
        int year = 0;
        int month = 0;
        int day = 0;
        date.getDate(&year, &month, &day);
        // An invalid date or a year outside 1 to 9999 leaves length at 0, and each caller then
        // falls back to QDate's own format; four year digits and ten cells hold only these years.
        if (!date.isValid() || year < 1 || year > 9999)
            return;
        // Each field is split into digits by division; 3 March 2012 gives 0,3 for the day, 0,3 for
        // the month and 2012/1000 = 2, 2012/100%10 = 0, 2012/10%10 = 1, 2012%10 = 2, so
        // "03.03.2012".
        const char16_t digits[] = {
            char16_t(u'0' + day / 10),    char16_t(u'0' + day % 10),        u'.',
            char16_t(u'0' + month / 10),  char16_t(u'0' + month % 10),      u'.',
            char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
            char16_t(u'0' + year % 10)};
        std::copy(std::begin(digits), std::end(digits), text);
        length = 10;
    }
    // A rejected date gives an empty view, as length stays 0.
    QStringView view() const { return QStringView(text, length); }

    char16_t text[10] = {};
    qsizetype length = 0;
};

// The engine's texts of an enum's values (a class, a band, a phase, a rate)
// made QStrings once, at the first call: they would be made a million times
// over otherwise. No thread_local: the JSON is written on several threads,
// and a thread's own objects are torn down unreliably where threads end
// (MinGW).
template <typename Enum, int Count, std::string_view (*Text)(Enum) noexcept>
const QString& FixedText(Enum value)
{
    // The language runs a function static's initialiser once, even when several threads call at
    // the same time, so the parallel writers share a single array. Each value is cast straight to
    // an index, so the enum's values must run from 0 to Count - 1.
    static const std::array<QString, Count> texts = [] {
        std::array<QString, Count> all;
        for (int i = 0; i < Count; ++i)
            all[static_cast<std::size_t>(i)] = EngineText(Text(static_cast<Enum>(i)));
        return all;
    }();
    return texts[static_cast<std::size_t>(value)];
}

const QString& ClassText(engine::MaturityClass c)
{
    return FixedText<engine::MaturityClass, 3, engine::MaturityClassText>(c);
}

const QString& BandText(engine::BioBand b)
{
    return FixedText<engine::BioBand, engine::BioBandCount, engine::BioBandText>(b);
}

const QString& PhaseText(engine::PhvPhase p)
{
    return FixedText<engine::PhvPhase, 3, engine::PhvPhaseText>(p);
}

const QString& RateText(engine::GrowthRate r)
{
    return FixedText<engine::GrowthRate, 3, engine::GrowthRateText>(r);
}

} // namespace

QString RecordDateText(QDate date)
{
    const DateText text(date);
    // For a date DateText rejects, QDate's format is the answer, so this returns the same text as
    // DateText wherever both can be used.
    return text.length > 0 ? text.view().toString() : date.toString(u"dd.MM.yyyy"_s);
}

namespace {

using Member = JsonMember<HistoryAssessment>;

// Number, Text, Date, Flag and Growth pair a key with a reader of the assessment;
// AssessmentJsonMembers passes captureless lambdas, which become the function pointers these take.
Member Number(const char16_t* key, double (*of)(const HistoryAssessment&))
{
    return {QString::fromUtf16(key), [of](JsonWriter& w, const HistoryAssessment& a) { w.value(of(a)); }};
}

Member Text(const char16_t* key, const QString& (*of)(const HistoryAssessment&))
{
    return {QString::fromUtf16(key), [of](JsonWriter& w, const HistoryAssessment& a) { w.value(of(a)); }};
}

Member Date(const char16_t* key, QDate HistoryAssessment::*date)
{
    return {QString::fromUtf16(key), [date](JsonWriter& w, const HistoryAssessment& a) {
                // A valid date in range is written from the stack buffer without making a QString;
                // only the fallback makes a temporary string.
                const DateText text(a.*date);
                w.value(text.length > 0 ? text.view() : QStringView(RecordDateText(a.*date)));
            }};
}

Member Flag(const char16_t* key, bool HistoryAssessment::*flag)
{
    return {QString::fromUtf16(key), [flag](JsonWriter& w, const HistoryAssessment& a) { w.value(a.*flag); }};
}

// A value of the growth since an earlier assessment; null without one.
Member Growth(const char16_t* key, double engine::GrowthVelocities::*velocity)
{
    return {QString::fromUtf16(key), [velocity](JsonWriter& w, const HistoryAssessment& a) {
                // No growth means no earlier assessment of the athlete at least 90 days before,
                // and every velocity is then null.
                if (a.growth)
                    w.value(a.growth->velocities.*velocity);
                else
                    w.null();
            }};
}

void WriteOptional(JsonWriter& w, const std::optional<double>& value)
{
    if (value)
        w.value(*value);
    else
        w.null();
}

void WritePredictionError(JsonWriter& w, const HistoryAssessment& a)
{
    // The errors are worked out on each write from observedAgeAtPhv, as the assessment does not
    // keep them.
    const std::optional<PredictionErrors> errors = a.predictionError();
    if (!errors) {
        w.null();
        return;
    }
    w.beginObject();
    // The keys here are written in alphabetical order by hand, as in WriteObservedPhvJson.
    w.key(u"fransen");
    WriteOptional(w, errors->fransen);
    w.key(u"mirwald");
    w.value(errors->mirwald);
    w.key(u"moore");
    w.value(errors->moore);
    w.endObject();
}

void WriteAthlete(JsonWriter& writer, const Athlete& athlete)
{
    // Both tables are statics, so AssessmentJsonMembers runs once for the whole program and each
    // athlete reuses the same lists.
    static const QList<JsonMember<HistoryAssessment>> assessment = SortedJsonMembers(AssessmentJsonMembers());
    static const QList<JsonMember<Athlete>> members = SortedJsonMembers<Athlete>({
        {u"surname"_s, [](JsonWriter& w, const Athlete& a) { w.value(a.surname); }},
        {u"firstName"_s, [](JsonWriter& w, const Athlete& a) { w.value(a.firstName); }},
        {u"birthDate"_s, [](JsonWriter& w, const Athlete& a) { w.value(RecordDateText(a.birthDate)); }},
        {u"sex"_s, [](JsonWriter& w, const Athlete& a) { w.value(SexName(a.sex)); }},
        {u"observedPhv"_s, [](JsonWriter& w, const Athlete& a) { WriteObservedPhvJson(w, a.growthCurve); }},
        {u"assessments"_s,
         [](JsonWriter& w, const Athlete& a) {
             w.beginArray();
             for (const HistoryAssessment& each : a.assessments)
                 WriteJsonObject(w, assessment, each);
             w.endArray();
         }},
    });
    WriteJsonObject(writer, members, athlete);
}

} // namespace

QList<JsonMember<HistoryAssessment>> AssessmentJsonMembers()
{
    using A = const HistoryAssessment&;
    // The order of this list is not the order of the output: WriteAthlete passes it through
    // SortedJsonMembers before it is used.
    return {
        {u"line"_s, [](JsonWriter& w, A a) { w.value(a.line); }},
        Date(u"testDate", &HistoryAssessment::testDate),
        Text(u"testTime", [](A a) -> const QString& { return a.testTime; }),
        Text(u"squad", [](A a) -> const QString& { return a.squad; }),
        Number(u"ageYears", [](A a) { return a.result.AgeYears; }),
        Number(u"standingHeight", [](A a) { return a.input.StandingHeight; }),
        Number(u"sittingHeight", [](A a) { return a.input.SittingHeight; }),
        Number(u"bodyMass", [](A a) { return a.input.BodyMass; }),
        Number(u"maturityOffset", [](A a) { return a.result.MaturityOffset; }),
        Number(u"ageAtPhv", [](A a) { return a.result.AgeAtPhv; }),
        Number(u"adultHeight", [](A a) { return a.result.AdultHeight; }),
        Number(u"percentOfAdultHeight", [](A a) { return a.result.PercentOfAdultHeight; }),
        Text(u"maturityClass", [](A a) -> const QString& { return ClassText(a.result.MaturityClass); }),
        Number(u"mooreMaturityOffset", [](A a) { return a.moore.MaturityOffset; }),
        Number(u"mooreAgeAtPhv", [](A a) { return a.moore.AgeAtPhv; }),
        {u"fransenAgeAtPhv"_s,
         [](JsonWriter& w, A a) {
             // Girls have no Fransen estimate, so their value is null.
             WriteOptional(w, a.fransen ? std::optional(a.fransen->AgeAtPhv) : std::nullopt);
         }},
        {u"predictionError"_s, WritePredictionError},
        {u"phvPhaseObserved"_s, [](JsonWriter& w, A a) { w.value(a.phvPhaseObserved()); }},
        Flag(u"methodsDisagree", &HistoryAssessment::methodsDisagree),
        Text(u"band", [](A a) -> const QString& { return BandText(a.band); }),
        Text(u"phvPhase", [](A a) -> const QString& { return PhaseText(a.phvPhase); }),
        Flag(u"outsideValidRange", &HistoryAssessment::outsideValidRange),
        Growth(u"heightVelocity", &engine::GrowthVelocities::StandingHeight),
        Growth(u"sittingHeightVelocity", &engine::GrowthVelocities::SittingHeight),
        Growth(u"legLengthVelocity", &engine::GrowthVelocities::LegLength),
        Growth(u"bodyMassVelocity", &engine::GrowthVelocities::BodyMass),
        {u"velocityFromLine"_s,
         [](JsonWriter& w, A a) {
             // The line of the earlier assessment the velocities are measured from, or null
             // without one.
             if (a.growth)
                 w.value(a.growth->fromLine);
             else
                 w.null();
         }},
        {u"growthRate"_s,
         [](JsonWriter& w, A a) {
             if (a.growth)
                 w.value(RateText(a.growth->rate));
             else
                 w.null();
         }},
    };
}

// Writes the athlete's own growth curve: the observed peak, how many assessments were fitted and
// the fit's status, with the peak values null where the curve shows no peak.
void WriteObservedPhvJson(JsonWriter& w, const engine::GrowthCurve& curve)
{
    w.beginObject();
    w.key(u"ageAtPhv");
    WriteOptional(w, curve.AgeAtPhv);
    w.key(u"assessments");
    w.value(curve.AssessmentCount);
    w.key(u"method");
    w.value(GrowthCurveMethodText());
    w.key(u"peakVelocity");
    WriteOptional(w, curve.PeakVelocity);
    // Only beside the peak: a curve fitted to a series without one is not
    // fixed by the data, nor is its deviation.
    w.key(u"residualSd");
    WriteOptional(w, curve.AgeAtPhv ? std::optional(curve.ResidualSd) : std::nullopt);
    w.key(u"status");
    w.value(GrowthCurveStatusKey(curve.Status));
    w.endObject();
}

// Each skipped record is written with its line and reason only; the names it carries are left out.
void WriteSkippedJson(JsonWriter& writer, const QList<SkippedRecord>& records)
{
    writer.beginArray();
    for (const SkippedRecord& record : records) {
        writer.beginObject();
        writer.key(u"line");
        writer.value(record.line);
        writer.key(u"reason");
        writer.value(record.reason);
        writer.endObject();
    }
    writer.endArray();
}

void WriteHistoryJson(JsonWriter& writer, const RecordHistory& history)
{
    writer.beginObject();
    writer.key(u"athletes");
    writer.beginArray();
    // Each index writes one athlete's object on its own, through the writer it is given, which is
    // why the caches above are function statics.
    writer.elementsInParallel(static_cast<int>(history.athletes.size()),
                              [&history](JsonWriter& w, int i) { WriteAthlete(w, history.athletes[i]); });
    writer.endArray();
    writer.key(u"skipped");
    WriteSkippedJson(writer, history.skipped);
    writer.endObject();
    // The array and the object are closed before finish is called.
    writer.finish();
}

QByteArray HistoryJsonText(const RecordHistory& history)
{
    QByteArray text;
    // The sink appends every piece in the order the writer gives it, so text holds the whole
    // document once WriteHistoryJson returns.
    JsonWriter writer(
        [&text](std::string_view piece) { text.append(piece.data(), static_cast<qsizetype>(piece.size())); });
    WriteHistoryJson(writer, history);
    return text;
}

} // namespace tolvanix::data
