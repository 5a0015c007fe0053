#include "data/monitoring/SquadOverview.h"

#include "data/files/Platform.h"
#include "data/monitoring/HistoryTexts.h"
#include "data/records/StoredAssessment.h"
#include "data/text/Collation.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvanix::data {

using namespace Qt::StringLiterals;

namespace {

bool SquadBefore(const Squad& a, const Squad& b)
{
    return CompareSquadNames(a.name, b.name) < 0;
}

SquadMember MemberOf(const Athlete& athlete, int index, const HistoryAssessment& latest, QDate day)
{
    SquadMember member;
    member.athlete = index;
    member.surname = latest.surname;
    member.firstName = latest.firstName;
    member.birthDate = athlete.birthDate;
    member.sex = athlete.sex;
    member.latest = latest;
    member.stale = IsStale(latest, day);
    // Assessments after the day do not count, for the curve neither.
    const qsizetype upTo = &latest - athlete.assessments.constData() + 1;
    if (upTo == athlete.assessments.size()) {
        member.growthCurve = athlete.growthCurve;
    } else {
        member.growthCurve = FitAthleteGrowthCurve(athlete, upTo);
        ApplyGrowthCurve(member.latest, member.growthCurve);
    }
    return member;
}

ErrorSummary Summarize(const QList<double>& errors)
{
    ErrorSummary summary;
    summary.athletes = static_cast<int>(errors.size());
    if (errors.isEmpty())
        return summary;
    double sum = 0;
    for (const double e : errors)
        sum += e;
    summary.mean = sum / static_cast<double>(errors.size());
    if (errors.size() > 1) {
        double squares = 0;
        for (const double e : errors)
            squares += (e - summary.mean) * (e - summary.mean);
        summary.sd = std::sqrt(squares / static_cast<double>(errors.size() - 1));
    }
    return summary;
}

} // namespace

QString SquadMember::displayName() const
{
    return surname + u", "_s + firstName;
}

PredictionErrorSummary Squad::predictionErrors() const
{
    QList<double> mirwald, moore, fransen;
    for (const SquadMember& m : members) {
        if (const std::optional<PredictionErrors> e = m.latest.predictionError()) {
            mirwald.append(e->mirwald);
            moore.append(e->moore);
            if (e->fransen)
                fransen.append(*e->fransen);
        }
    }
    return {Summarize(mirwald), Summarize(moore), Summarize(fransen)};
}

int SquadOverview::memberCount() const
{
    int count = 0;
    for (const Squad& s : squads)
        count += static_cast<int>(s.members.size());
    return count;
}

const Squad* SquadOverview::squad(const QString& name) const
{
    const QString trimmed = TrimmedCellText(name);
    for (const Squad& s : squads) {
        if (s.name == trimmed)
            return &s;
    }
    return nullptr;
}

namespace {

// With `consumed` (the history itself) the history is used up: each
// athlete's assessments go as soon as the latest is taken, so that the
// history and the overview of a million records are not held both at once.
// The squads are found first, so that each list of members is made once.
SquadOverview Overview(const RecordHistory& history, QDate day, RecordHistory* consumed)
{
    SquadOverview overview;
    overview.day = day;
    overview.skipped = consumed ? std::move(consumed->skipped) : history.skipped;
    const qsizetype athletes = history.athletes.size();
    std::vector<const HistoryAssessment*> latest(static_cast<std::size_t>(athletes));
    std::vector<qsizetype> squadOf(static_cast<std::size_t>(athletes), -1);
    QList<qsizetype> sizes;
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < athletes; ++i) {
        const auto at = static_cast<std::size_t>(i);
        latest[at] = history.athletes[i].latestOnOrBefore(day);
        if (!latest[at])
            continue;
        const QString& name = latest[at]->squad;
        auto found = index.constFind(name);
        if (found == index.cend()) {
            found = index.insert(name, overview.squads.size());
            overview.squads.append(Squad{name, {}, {}});
            sizes.append(0);
        }
        squadOf[at] = *found;
        ++sizes[*found];
    }
    for (qsizetype s = 0; s < overview.squads.size(); ++s)
        overview.squads[s].members.reserve(sizes[s]);
    for (qsizetype i = 0; i < athletes; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!latest[at])
            continue;
        Squad& squad = overview.squads[squadOf[at]];
        squad.members.append(MemberOf(history.athletes[i], static_cast<int>(i), *latest[at], day));
        ++squad.bandCounts[static_cast<std::size_t>(latest[at]->band)];
        if (consumed) {
            consumed->athletes[i].assessments = {};
            if ((i & 0x7FFF) == 0x7FFF)
                platform::ReturnFreedMemory(); // for the members still to come
        }
    }
    std::sort(overview.squads.begin(), overview.squads.end(), SquadBefore);
    return overview;
}

} // namespace

SquadOverview BuildSquadOverview(const RecordHistory& history, QDate day)
{
    return Overview(history, day, nullptr);
}

SquadOverview BuildSquadOverview(RecordHistory&& history, QDate day)
{
    return Overview(history, day, &history);
}

SquadOverview SelectSquad(const SquadOverview& overview, const QString& name)
{
    SquadOverview selected;
    selected.day = overview.day;
    selected.skipped = overview.skipped;
    if (const Squad* squad = overview.squad(name))
        selected.squads.append(*squad);
    return selected;
}

int CompareSquadNames(const QString& a, const QString& b)
{
    if (a.isEmpty() != b.isEmpty())
        return a.isEmpty() ? 1 : -1;
    // Those of the list by their place in it, before all others.
    const auto place = [](const QString& name) {
        const qsizetype at = SquadNames().indexOf(name);
        return at < 0 ? SquadNames().size() : at;
    };
    if (const qsizetype pa = place(a), pb = place(b); pa != pb)
        return pa < pb ? -1 : 1;
    if (const int c = CompareNames(a, b))
        return c;
    return QString::compare(a, b);
}

QString SquadDisplayName(const QString& name)
{
    return name.isEmpty() ? u"ohne Angabe"_s : name;
}

} // namespace tolvanix::data
