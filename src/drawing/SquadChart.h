// The squad overview's scatter, built with Qt Charts for the window and the
// printed overview alike: chronological age at the latest assessment (x)
// against percent of predicted adult height (y), one series and colour per
// bio-band, and lines at 85, 90 and 95 %, where the bands meet, each named
// at its line. Athletes whose markers would cover one another exactly share
// one. A ring marks the athlete chosen in the window's table; on paper each
// dot carries the athlete's number in the printed table.
#pragma once

#include "data/monitoring/SquadOverview.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>

class QChart;

namespace tolvanix::ui {

// The band's series is named by the band's text ("präpubertär"); the lines
// by their percent, at the line.
QString BandLineName(double percent); // "85 %"
QColor BandColour(engine::BioBand band);

// Dots numbered on paper up to this many athletes; more would only blot.
inline constexpr int MostNumberedAthletes = 150;

// With `numbered` (and no more than MostNumberedAthletes members) each dot
// carries its member's place in `members`, from 1.
std::unique_ptr<QChart> MakeSquadChart(const QList<const data::SquadMember*>& members, bool numbered = false);

// Rings the dot of `member`; null takes the ring away.
void RingSquadMember(QChart& chart, const data::SquadMember* member);
// The athlete as a dot's tip says it: "Muster, Max – 13,45 Jahre, 91,23 %
// der Erwachsenenhöhe, mittpubertär".
QString SquadChartTip(const data::SquadMember& member);
// The member whose dot is nearest to `position` (the chart's own
// coordinates), within `radius` pixels; null when there is none.
const data::SquadMember* SquadMemberAt(QChart& chart, const QList<const data::SquadMember*>& members,
                                       QPointF position, double radius = 8);

} // namespace tolvanix::ui
