// The squad overview: where every athlete of the record table stands on one
// day (the "Stand"), read from the athlete history. Only assessments on or
// before the day count, and an athlete without one is left out. An athlete's
// row is the latest of them, with its velocity against the earlier ones as in
// the history; the athlete's squad is that assessment's squad text (trimmed),
// and an empty text is a squad of its own. The window "Kaderübersicht", its
// printed pages and tolvanix-cli squad all read these objects.
#pragma once

#include "data/monitoring/AthleteHistory.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace tolvanix::data {

struct SquadMember
{
    int athlete = -1; // index into RecordHistory::athletes
    // As the latest assessment up to the day spells them.
    QString surname;
    QString firstName;
    QDate birthDate;
    engine::Sex sex = engine::Sex::Male;
    HistoryAssessment latest; // the latest assessment on or before the day
    bool stale = false;       // latest more than half a year before the day

    // "Name, Vorname".
    QString displayName() const;
};

// How many athletes are in each bio-band, by engine::BioBand.
using BandCounts = std::array<int, engine::BioBandCount>;

struct Squad
{
    QString name;               // trimmed; empty when the records give none
    QList<SquadMember> members; // in the history's order of athletes
    BandCounts bandCounts{};
};

struct SquadOverview
{
    QDate day;
    QList<Squad> squads;          // in the order of CompareSquadNames
    QList<SkippedRecord> skipped; // every skipped record of the file

    int memberCount() const;
    // The squad of exactly this trimmed name, or null.
    const Squad* squad(const QString& name) const;
};

SquadOverview BuildSquadOverview(const RecordHistory& history, QDate day);
// The same from a history that is not wanted afterwards (tolvanix-cli): its
// assessments are freed as the overview takes what it needs.
SquadOverview BuildSquadOverview(RecordHistory&& history, QDate day);

// The overview of the squad of this name (exact after trimming) alone; no
// squad when there is none of that name. The skipped records stay.
SquadOverview SelectSquad(const SquadOverview& overview, const QString& name);

// The order of squads: those of the organisation's list (SquadNames()) in
// its order, then the others in the German order of names, the squad without
// a name last. Negative, zero or positive as `a` comes before, with or after `b`.
int CompareSquadNames(const QString& a, const QString& b);

// The squad's name as shown: "ohne Angabe" for the squad without a name.
QString SquadDisplayName(const QString& name);

} // namespace tolvanix::data
