// The window "Kaderübersicht" (object name TFormKader): where every athlete
// of a squad stands on one day. A squad picker ("alle" and every squad of
// the day) and the date on top; the band counts of the squads shown and the
// scatter of age against percent of adult height; the table of the athletes,
// sortable by any column; a double-click or Return on a row opens the
// athlete's "Verlauf". A dot of the scatter names its athlete under the
// pointer and chooses the athlete's row when clicked; the current row's dot
// is ringed.
// "Exportieren …" writes the overview for a spreadsheet, rows in the table's
// order, "Drucken oder PDF erstellen" asks for the printer choice, which
// prints the SquadReport. The window follows the record table: a change
// rebuilds the overview the next time the event loop runs.
//
// The form's handlers and what serves them here: CBoxKaderChange →
// showPicked, DateStandChange → renew, SGKaderDblClick → showHistoryOf,
// BtExportierenClick → exportTable, BtDruckenClick → printReport.
#pragma once

#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/SquadOverview.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace Ui {
class SquadWindow;
}

namespace tolvanix::data {
class TextTable;
}

namespace tolvanix::ui {

class DateField;
class SquadChartView;
class TableFollower;
class SquadReport;
class SquadTableModel;

class SquadWindow : public QWidget
{
    Q_OBJECT

public:
    // The date the window starts with; without a clock the system date.
    using Clock = std::function<QDate()>;

    explicit SquadWindow(const data::TextTable& table, QWidget* parent = nullptr, Clock today = {});
    ~SquadWindow() override;

    // The squad picker's first entry, which shows every squad.
    static QString allSquadsEntry();

    // The day of the overview and every squad on it.
    const data::SquadOverview& overview() const { return m_overview; }
    // The squads shown: the one picked, or all.
    data::SquadOverview shownOverview() const;
    // The printed overview of the squads shown, rows in the table's order.
    SquadReport currentReport() const;
    // "Kaderbericht_A_2026-12-14.pdf", "Kaderbericht_alle_2026-12-14.pdf".
    QString reportFileName() const;
    // Picks the squad of this name; false when the day has no such squad.
    bool showSquad(const QString& name);
    void showAllSquads();

    QComboBox* CBoxKader() const;
    DateField* DateStand() const;
    QTableView* SGKader() const;
    QTableWidget* SGBaender() const;
    SquadChartView* ChartBaender() const;
    QLabel* LabelAnzahl() const;
    QPushButton* BtExportieren() const;
    QPushButton* BtDrucken() const;

    // Handlers of the window's controls.
    void showHistoryOf(const QModelIndex& index);
    void exportTable();
    void printReport();

Q_SIGNALS:
    // The athlete's "Verlauf", by the record-table row of the latest assessment shown.
    void historyRequested(int row);
    // The printer choice should print currentReport().
    void printRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setUpControls();
    void renew();
    bool rebuild();
    bool refresh();
    void showOverview(data::SquadOverview overview);
    void fillSquadList();
    void showPicked();
    void fillCounts();
    void ringCurrentMember();
    void chooseMember(const data::SquadMember* member);
    const data::Squad* pickedSquad() const;
    bool anyShown() const;

    std::unique_ptr<Ui::SquadWindow> m_ui;
    const data::TextTable& m_table;
    data::RecordHistory m_history;
    data::SquadOverview m_overview;
    bool m_busy = false;       // a build waits for its thread
    bool m_renewAgain = false; // something changed meanwhile
    SquadTableModel* m_rows;
    TableFollower* m_follower;
    QString m_exportFolder;
};

} // namespace tolvanix::ui
