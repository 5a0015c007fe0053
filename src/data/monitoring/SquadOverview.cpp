#include "data/monitoring/SquadOverview.h"

#include "data/monitoring/HistoryTexts.h"
#include "data/records/StoredAssessment.h"
#include "data/text/Collation.h"

#include <QHash>
#include <algorithm>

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
    return member;
}

} // namespace

QString SquadMember::displayName() const
{
    return surname + u", "_s + firstName;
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
SquadOverview Overview(const RecordHistory& history, QDate day, RecordHistory* consumed)
{
    SquadOverview overview;
    overview.day = day;
    overview.skipped = consumed ? std::move(consumed->skipped) : history.skipped;
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < history.athletes.size(); ++i) {
        const Athlete& athlete = history.athletes[i];
        const HistoryAssessment* latest = athlete.latestOnOrBefore(day);
        if (!latest)
            continue;
        auto found = index.constFind(latest->squad);
        if (found == index.cend()) {
            found = index.insert(latest->squad, overview.squads.size());
            overview.squads.append(Squad{latest->squad, {}, {}});
        }
        Squad& squad = overview.squads[*found];
        SquadMember member = MemberOf(athlete, static_cast<int>(i), *latest, day);
        ++squad.bandCounts[static_cast<std::size_t>(latest->band)];
        if (consumed)
            consumed->athletes[i].assessments = {};
        squad.members.append(std::move(member));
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
