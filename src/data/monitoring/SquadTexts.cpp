#include "data/monitoring/SquadTexts.h"

#include "data/monitoring/HistoryJson.h"
#include "data/monitoring/HistoryTexts.h"
#include "data/records/AssessmentInput.h"
#include "data/text/GridWriter.h"

#include <functional>

namespace tolvanix::data {

using namespace Qt::StringLiterals;
namespace engine = tolvanix::engine;

namespace {

// A column of its own, or one the history shows as well.
struct ColumnSource
{
    std::optional<HistoryColumn> history;
    const char16_t* header = nullptr; // for columns of its own
    const char16_t* shortHeader = nullptr;
};

constexpr ColumnSource kColumns[SquadColumnCount] = {
    {std::nullopt, u"Name", u"Name"},
    {std::nullopt, u"Vorname", u"Vorname"},
    {std::nullopt, u"Kader", u"Kader"},
    {HistoryColumn::Age},
    {std::nullopt, u"letzte Messung", u"letzte\nMessung"},
    {HistoryColumn::PercentOfAdultHeight},
    {HistoryColumn::AdultHeight},
    {HistoryColumn::Band},
    {HistoryColumn::PhvPhase},
    {HistoryColumn::HeightVelocity},
    {HistoryColumn::GrowthRate},
    {HistoryColumn::AgeAtPhv},
    {HistoryColumn::MooreAgeAtPhv},
    {std::nullopt, u"beobachteter PHV", u"beob.\nPHV"},
    {std::nullopt, u"Methoden weichen ab", u"Methoden\nweichen ab"},
    {HistoryColumn::MaturityClass},
};

const ColumnSource& Source(SquadColumn column)
{
    return kColumns[static_cast<int>(column)];
}

QString BandText(engine::BioBand band)
{
    return EngineText(engine::BioBandText(band));
}

QString YesNo(bool yes)
{
    return yes ? u"ja"_s : u"nein"_s;
}

// The number without the " ± 0,5 Jahre" of the shown age at PHV.
QString AgeText(double years)
{
    return DecimalText(years, 2);
}

// The export's columns, each header beside its cell.
struct ExportColumn
{
    QString header;
    std::function<QString(const SquadMember&)> cell;
};

QList<ExportColumn> ExportColumns()
{
    const auto history = [](HistoryColumn column) {
        return ExportColumn{HistoryColumnHeader(column),
                            [column](const SquadMember& m) { return HistoryCellText(m.latest, column); }};
    };
    return {
        {u"Kader"_s, [](const SquadMember& m) { return m.latest.squad; }},
        {u"Name"_s, [](const SquadMember& m) { return m.surname; }},
        {u"Vorname"_s, [](const SquadMember& m) { return m.firstName; }},
        {u"Geburtsdatum"_s, [](const SquadMember& m) { return RecordDateText(m.birthDate); }},
        {u"Geschlecht"_s, [](const SquadMember& m) { return SexName(m.sex); }},
        {SquadColumnHeader(SquadColumn::TestDate),
         [](const SquadMember& m) { return RecordDateText(m.latest.testDate); }},
        {EngineText(engine::DevelopmentFlagText(engine::DevelopmentFlag::StaleMeasurement)),
         [](const SquadMember& m) { return YesNo(m.stale); }},
        history(HistoryColumn::Age),
        history(HistoryColumn::StandingHeight),
        history(HistoryColumn::SittingHeight),
        history(HistoryColumn::BodyMass),
        {HistoryColumnHeader(HistoryColumn::AdultHeight) + u" [cm]"_s,
         [](const SquadMember& m) { return DecimalText(m.latest.result.AdultHeight, 2); }},
        history(HistoryColumn::PercentOfAdultHeight),
        history(HistoryColumn::Band),
        history(HistoryColumn::MaturityOffset),
        history(HistoryColumn::PhvPhase),
        {HistoryColumnHeader(HistoryColumn::AgeAtPhv) + u" [Jahre]"_s,
         [](const SquadMember& m) { return AgeText(m.latest.result.AgeAtPhv); }},
        {HistoryColumnHeader(HistoryColumn::MooreAgeAtPhv) + u" [Jahre]"_s,
         [](const SquadMember& m) { return AgeText(m.latest.moore.AgeAtPhv); }},
        {SquadColumnHeader(SquadColumn::ObservedPhv),
         [](const SquadMember& m) { return ObservedPeakCellText(m.growthCurve); }},
        history(HistoryColumn::MirwaldError),
        history(HistoryColumn::MooreError),
        history(HistoryColumn::FransenError),
        {SquadColumnHeader(SquadColumn::MethodsDisagree),
         [](const SquadMember& m) { return YesNo(m.latest.methodsDisagree); }},
        history(HistoryColumn::HeightVelocity),
        history(HistoryColumn::GrowthRate),
        history(HistoryColumn::MaturityClass),
    };
}

void WriteErrorSummary(JsonWriter& w, const ErrorSummary& summary)
{
    w.beginObject();
    w.key(u"athletes");
    w.value(summary.athletes);
    w.key(u"mean");
    if (summary.athletes > 0)
        w.value(summary.mean);
    else
        w.null();
    w.key(u"sd");
    if (summary.sd)
        w.value(*summary.sd);
    else
        w.null();
    w.endObject();
}

void WritePredictionErrors(JsonWriter& w, const PredictionErrorSummary& errors)
{
    w.beginObject();
    w.key(u"fransen");
    WriteErrorSummary(w, errors.fransen);
    w.key(u"mirwald");
    WriteErrorSummary(w, errors.mirwald);
    w.key(u"moore");
    WriteErrorSummary(w, errors.moore);
    w.endObject();
}

QString ErrorSummaryText(const ErrorSummary& summary)
{
    QString text = PredictionErrorText(summary.mean);
    if (summary.sd)
        text += u" ± "_s + DecimalText(*summary.sd, 2);
    return text + u" Jahre"_s;
}

void WriteSquadJson(JsonWriter& writer, const Squad& squad)
{
    // The latest assessment's members and the athlete's own, sorted together.
    static const QList<JsonMember<SquadMember>> member = [] {
        QList<JsonMember<SquadMember>> members{
            {u"surname"_s, [](JsonWriter& w, const SquadMember& m) { w.value(m.surname); }},
            {u"firstName"_s, [](JsonWriter& w, const SquadMember& m) { w.value(m.firstName); }},
            {u"birthDate"_s,
             [](JsonWriter& w, const SquadMember& m) { w.value(RecordDateText(m.birthDate)); }},
            {u"sex"_s, [](JsonWriter& w, const SquadMember& m) { w.value(SexName(m.sex)); }},
            {u"stale"_s, [](JsonWriter& w, const SquadMember& m) { w.value(m.stale); }},
            {u"observedAgeAtPhv"_s,
             [](JsonWriter& w, const SquadMember& m) {
                 if (m.growthCurve.AgeAtPhv)
                     w.value(*m.growthCurve.AgeAtPhv);
                 else
                     w.null();
             }},
            {u"observedPhvStatus"_s,
             [](JsonWriter& w, const SquadMember& m) {
                 w.value(GrowthCurveStatusKey(m.growthCurve.Status));
             }},
        };
        for (const JsonMember<HistoryAssessment>& of : AssessmentJsonMembers())
            members.append(
                {of.key, [write = of.write](JsonWriter& w, const SquadMember& m) { write(w, m.latest); }});
        return SortedJsonMembers(members);
    }();
    // The bands' texts are keys: in the order of a QJsonObject, not of the bands.
    static const QList<JsonMember<BandCounts>> counts = [] {
        QList<JsonMember<BandCounts>> members;
        for (const engine::BioBand band : engine::AllBioBands)
            members.append({BandText(band), [band](JsonWriter& w, const BandCounts& c) {
                                w.value(c[static_cast<std::size_t>(band)]);
                            }});
        return SortedJsonMembers(members);
    }();
    writer.beginObject();
    writer.key(u"athletes");
    writer.beginArray();
    writer.elementsInParallel(static_cast<int>(squad.members.size()), [&squad](JsonWriter& w, int i) {
        WriteJsonObject(w, member, squad.members[i]);
    });
    writer.endArray();
    writer.key(u"bandCounts");
    WriteJsonObject(writer, counts, squad.bandCounts);
    writer.key(u"predictionErrors");
    WritePredictionErrors(writer, squad.predictionErrors());
    writer.key(u"squad");
    writer.value(squad.name);
    writer.endObject();
}

} // namespace

QString SquadColumnHeader(SquadColumn column)
{
    const ColumnSource& source = Source(column);
    return source.history ? HistoryColumnHeader(*source.history) : QString::fromUtf16(source.header);
}

QString SquadColumnShortHeader(SquadColumn column)
{
    const ColumnSource& source = Source(column);
    return source.history ? HistoryColumnShortHeader(*source.history)
                          : QString::fromUtf16(source.shortHeader);
}

bool IsNumberColumn(SquadColumn column)
{
    const ColumnSource& source = Source(column);
    return source.history ? IsNumberColumn(*source.history) : false;
}

QString SquadCellText(const SquadMember& member, SquadColumn column)
{
    switch (column) {
    case SquadColumn::Surname:
        return member.surname;
    case SquadColumn::FirstName:
        return member.firstName;
    case SquadColumn::Squad:
        return SquadDisplayName(member.latest.squad);
    case SquadColumn::TestDate:
        return RecordDateText(member.latest.testDate) + (member.stale ? u" *"_s : QString());
    case SquadColumn::MethodsDisagree:
        return member.latest.methodsDisagree ? u"ja"_s : QString();
    case SquadColumn::ObservedPhv:
        return ObservedPeakCellText(member.growthCurve);
    default:
        return HistoryCellText(member.latest, *Source(column).history);
    }
}

bool IsMarkedCell(const SquadMember& member, SquadColumn column)
{
    const HistoryAssessment& a = member.latest;
    switch (column) {
    case SquadColumn::TestDate:
        return member.stale;
    case SquadColumn::AgeAtPhv:
    case SquadColumn::MooreAgeAtPhv:
    case SquadColumn::MethodsDisagree:
        return a.methodsDisagree;
    case SquadColumn::HeightVelocity:
    case SquadColumn::GrowthRate:
        return a.growth && a.growth->rate == engine::GrowthRate::Fast;
    default:
        return false;
    }
}

QString MarkText(const SquadMember& member, SquadColumn column)
{
    if (!IsMarkedCell(member, column))
        return {};
    switch (column) {
    case SquadColumn::TestDate:
        return FlagTexts({engine::DevelopmentFlag::StaleMeasurement}).constFirst();
    case SquadColumn::HeightVelocity:
    case SquadColumn::GrowthRate:
        return FlagTexts({engine::DevelopmentFlag::FastGrowth}).constFirst();
    default:
        return FlagTexts({engine::DevelopmentFlag::MethodsDisagree}).constFirst();
    }
}

QString StaleMarkNote()
{
    return u"* "_s + EngineText(engine::DevelopmentFlagText(engine::DevelopmentFlag::StaleMeasurement));
}

QString BandCountsText(const BandCounts& counts)
{
    QStringList parts;
    for (const engine::BioBand band : engine::AllBioBands)
        parts.append(BandText(band) + u' ' + QString::number(counts[static_cast<std::size_t>(band)]));
    return parts.join(u", "_s);
}

QList<BandCountLine> BandCountLines(const QList<const Squad*>& squads)
{
    QList<BandCountLine> lines;
    BandCountLine sum{u"zusammen"_s, {}, 0};
    for (const Squad* squad : squads) {
        BandCountLine line{SquadDisplayName(squad->name), squad->bandCounts, 0};
        for (std::size_t b = 0; b < line.counts.size(); ++b) {
            line.total += line.counts[b];
            sum.counts[b] += line.counts[b];
        }
        sum.total += line.total;
        lines.append(line);
    }
    if (squads.size() > 1)
        lines.append(sum);
    return lines;
}

QString AthleteCountText(qsizetype count)
{
    return u"%1 Sportler"_s.arg(count);
}

QString SquadHeading(const Squad& squad)
{
    return u"Kader "_s + SquadDisplayName(squad.name) + u" – "_s + AthleteCountText(squad.members.size());
}

QString PredictionErrorSummaryText(const Squad& squad)
{
    const PredictionErrorSummary errors = squad.predictionErrors();
    const int athletes = errors.mirwald.athletes;
    if (athletes == 0)
        return u"Vorhersagefehler: bei keinem Sportler ist der Wachstumsschub beobachtet."_s;
    QString text =
        u"Vorhersagefehler (Mittelwert ± Standardabweichung) bei %1 mit beobachtetem PHV: "
        u"Mirwald %2, Moore %3"_s.arg(athletes == 1 ? u"1 Sportler"_s : u"%1 Sportlern"_s.arg(athletes),
                                      ErrorSummaryText(errors.mirwald), ErrorSummaryText(errors.moore));
    if (errors.fransen.athletes > 0) {
        text += u", Fransen "_s + ErrorSummaryText(errors.fransen);
        if (errors.fransen.athletes != athletes)
            text += errors.fransen.athletes == 1 ? u" (1 Junge)"_s
                                                 : u" (%1 Jungen)"_s.arg(errors.fransen.athletes);
    }
    return text;
}

QStringList PredictionErrorLines(const QList<const Squad*>& squads)
{
    QStringList lines;
    for (const Squad* squad : squads)
        lines.append(squads.size() == 1 ? PredictionErrorSummaryText(*squad)
                                        : u"Kader "_s + SquadDisplayName(squad->name) + u": "_s +
                                              PredictionErrorSummaryText(*squad));
    return lines;
}

QString SquadsShownText(const SquadOverview& overview)
{
    return overview.squads.size() == 1 ? SquadDisplayName(overview.squads[0].name) : u"alle"_s;
}

QList<QStringList> SquadExportLines(const SquadOverview& overview, const QList<const SquadMember*>& rows)
{
    const QList<ExportColumn> columns = ExportColumns();
    QStringList header;
    for (const ExportColumn& column : columns)
        header.append(column.header);
    QList<QStringList> lines{{u"Stand"_s, RecordDateText(overview.day)},
                             {u"Kader"_s, SquadsShownText(overview)},
                             {QString()},
                             header};
    const auto append = [&](const SquadMember& member) {
        QStringList line;
        line.reserve(columns.size());
        for (const ExportColumn& column : columns)
            line.append(column.cell(member));
        lines.append(line);
    };
    if (!rows.isEmpty()) {
        for (const SquadMember* member : rows)
            append(*member);
    } else {
        for (const Squad& squad : overview.squads) {
            for (const SquadMember& member : squad.members)
                append(member);
        }
    }
    if (!overview.squads.isEmpty())
        lines.append({QString()});
    for (const Squad& squad : overview.squads)
        lines.append({u"Kader "_s + SquadDisplayName(squad.name), PredictionErrorSummaryText(squad)});
    return lines;
}

std::optional<FileError> SaveSquadExport(const SquadOverview& overview, const QString& path,
                                         FileReplacement::Existing existing,
                                         const QList<const SquadMember*>& rows)
{
    return SaveTextLinesToFile(SquadExportLines(overview, rows), path, existing);
}

void WriteSquadOverviewJson(JsonWriter& writer, const SquadOverview& overview)
{
    writer.beginObject();
    writer.key(u"skipped");
    WriteSkippedJson(writer, overview.skipped);
    writer.key(u"squads");
    writer.beginArray();
    for (const Squad& squad : overview.squads)
        WriteSquadJson(writer, squad);
    writer.endArray();
    writer.key(u"today");
    writer.value(RecordDateText(overview.day));
    writer.endObject();
    writer.finish();
}

QByteArray SquadOverviewJsonText(const SquadOverview& overview)
{
    QByteArray text;
    JsonWriter writer(
        [&text](std::string_view piece) { text.append(piece.data(), static_cast<qsizetype>(piece.size())); });
    WriteSquadOverviewJson(writer, overview);
    return text;
}

} // namespace tolvanix::data
