// The scatter of "Kaderübersicht" on screen: the pointer over a dot shows
// the athlete (name, age, percent of adult height, band) as a tip, a click
// on a dot chooses the athlete, and the chosen athlete's dot is ringed.
#pragma once

#include "data/monitoring/SquadOverview.h"

#include <QChartView>
#include <QList>
#include <memory>

namespace tolvanix::ui {

class SquadChartView : public QChartView
{
    Q_OBJECT

public:
    explicit SquadChartView(QWidget* parent = nullptr);

    // The athletes shown, each a dot of MakeSquadChart; the ring goes.
    void showMembers(const QList<const data::SquadMember*>& members);
    // Rings the athlete's dot; null takes the ring away.
    void ring(const data::SquadMember* member);
    // The athlete whose dot is under `position` (the view's pixels), or null.
    const data::SquadMember* memberAt(QPoint position) const;

Q_SIGNALS:
    void memberClicked(const data::SquadMember* member);

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<const data::SquadMember*> m_members;
};

} // namespace tolvanix::ui
