// The squad overview as the user reads it: the columns of its table with
// their German headers and cell texts (those it shares with the history are
// the history's), the band counts, the export file and the JSON object. The
// window "Kaderübersicht", its printed pages and tolvanix-cli squad all use
// these texts.
#pragma once

#include "data/files/FileError.h"
#include "data/files/FileReplacement.h"
#include "data/monitoring/SquadOverview.h"
#include "data/text/JsonWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tolvanix::data {

enum class SquadColumn
{
    Surname,
    FirstName,
    Squad,
    Age,
    TestDate, // marked when stale
    PercentOfAdultHeight,
    AdultHeight,
    Band,
    PhvPhase,
    HeightVelocity,
    GrowthRate,
    AgeAtPhv,
    MooreAgeAtPhv,
    MethodsDisagree,
    MaturityClass,
};
inline constexpr int SquadColumnCount = static_cast<int>(SquadColumn::MaturityClass) + 1;

// "Name", "Alter [Jahre]", ...
QString SquadColumnHeader(SquadColumn column);
// The same, short enough for a narrow printed column; may hold a line break.
QString SquadColumnShortHeader(SquadColumn column);
// Empty where there is no value (a velocity without an earlier assessment).
QString SquadCellText(const SquadMember& member, SquadColumn column);
// True for the columns of numbers, which are aligned to the right.
bool IsNumberColumn(SquadColumn column);
// The cells shown marked: a stale date, both ages at PHV and the flag when
// the methods disagree, velocity and rate of fast growth.
bool IsMarkedCell(const SquadMember& member, SquadColumn column);
// What a marked cell's mark means ("letzte Messung älter als 6 Monate"); empty for others.
QString MarkText(const SquadMember& member, SquadColumn column);

// "* letzte Messung älter als 6 Monate": what the mark behind a stale date means.
QString StaleMarkNote();

// "präpubertär 2, frühpubertär 1, mittpubertär 0, spätpubertär 3".
QString BandCountsText(const BandCounts& counts);

// A line of the band table as the window and the printed overview show it:
// the squad's display name (or "zusammen"), its counts and their total.
struct BandCountLine
{
    QString name;
    BandCounts counts{};
    int total = 0;
};
// One line per squad, and "zusammen" over all of them when there are several.
QList<BandCountLine> BandCountLines(const QList<const Squad*>& squads);
// "6 Sportler".
QString AthleteCountText(qsizetype count);
// "Kader A – 6 Sportler", "Kader ohne Angabe – 1 Sportler".
QString SquadHeading(const Squad& squad);

// "A" when the overview holds one squad (its display name), else "alle".
QString SquadsShownText(const SquadOverview& overview);

// The export, as the printed overview begins: the day ("Stand;01.03.2018")
// and the squads shown ("Kader;A"), an empty line, the header line, then one
// line per athlete as a spreadsheet reads them (decimal comma, "ja"/"nein"):
// those of `rows` in their order (the window's table as sorted), or without
// rows every member of every squad of the overview in turn.
QList<QStringList> SquadExportLines(const SquadOverview& overview,
                                    const QList<const SquadMember*>& rows = {});
// Written by the record file's rules (see SerializeTextLines).
std::optional<FileError> SaveSquadExport(const SquadOverview& overview, const QString& path,
                                         FileReplacement::Existing existing,
                                         const QList<const SquadMember*>& rows = {});

// {"today": ..., "squads": [{"squad", "bandCounts", "athletes"}], "skipped": [...]};
// each athlete is the identity, "stale" and every field of its latest
// assessment. Written an athlete at a time, as the history's JSON is.
void WriteSquadOverviewJson(JsonWriter& writer, const SquadOverview& overview);
// The same text whole, for small overviews.
QByteArray SquadOverviewJsonText(const SquadOverview& overview);

} // namespace tolvanix::data
