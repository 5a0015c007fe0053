// The window "Verlauf" (object name TFormVerlauf): every assessment of one
// athlete over time. On the left a searchable list of the athletes of the
// record table, where several can be chosen (Ctrl, Shift, or "alle des
// Kaders …" for every athlete whose latest assessment names that squad); on
// the right the current athlete's table, flags, skipped lines and two charts,
// scrolled when the window is too low for them. "Drucken oder PDF erstellen"
// asks for the printer choice, which prints the one-page HistoryReport of
// each athlete chosen, in the list's order. The window follows the record
// table: a change rebuilds the history the next time the event loop runs.
//
// The form's handlers and what serves them here: EditSucheChange →
// filterAthletes, SGSportlerSelect → showSelectedAthlete, BtKaderClick →
// chooseSquad, BtDruckenClick → printReport.
#pragma once

#include "data/monitoring/AthleteHistory.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QChartView;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace Ui {
class HistoryWindow;
}

namespace tolvanix::data {
class TextTable;
}

namespace tolvanix::ui {

class AthleteListModel;
class TableFollower;
class AthleteSearchModel;
class HistoryReport;
class HistoryTableModel;

class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    // "Today" for the stale flag; without a clock the system date.
    using Clock = std::function<QDate()>;

    explicit HistoryWindow(const data::TextTable& table, QWidget* parent = nullptr, Clock today = {});
    ~HistoryWindow() override;

    // The athlete whose record is in `row` of the table (the editor's current
    // row). A record that cannot be evaluated puts its name into the search.
    void showAthleteOfRow(int row);
    // The athlete at this position of the history's order.
    void showAthlete(int index);

    const data::RecordHistory& history() const { return m_history; }
    // The athlete shown, or null.
    const data::Athlete* currentAthlete() const;
    // The report of the athlete shown; call only with an athlete shown.
    HistoryReport currentReport() const;
    // The athletes chosen in the list, in its order; the one shown when the
    // list has no selection.
    QList<const data::Athlete*> chosenAthletes() const;
    QList<HistoryReport> chosenReports() const;
    // "Verlauf_Mueller_Jonas_2026-12-14.pdf", "Verlauf_Kader_A_2026-12-14.pdf"
    // for a squad's athletes, else "Verlauf_3_Sportler_2026-12-14.pdf".
    QString chosenFileName() const;
    // "alle des Kaders …": every athlete whose latest assessment names the
    // squad, the search emptied; false when there is none.
    bool chooseSquad(const QString& squad);
    QDate today() const;

    QLineEdit* EditSuche() const;
    QTableView* SGSportler() const;
    QTableView* SGVerlauf() const;
    QChartView* ChartWachstum() const;
    QChartView* ChartGeschwindigkeit() const;
    QLabel* LabelSportler() const;
    QLabel* LabelHinweise() const;
    QLabel* LabelUebersprungen() const;
    QPushButton* BtKader() const;
    QPushButton* BtDrucken() const;

    // Handlers of the window's controls.
    void filterAthletes();
    void showSelectedAthlete();
    void printReport();

Q_SIGNALS:
    // The printer choice should print currentReport().
    void printRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setUpControls();
    void setUpTable();
    void rebuild();
    void showCurrent();
    void selectInList(int index);
    void fillSquadMenu();
    void showCount();

    std::unique_ptr<Ui::HistoryWindow> m_ui;
    const data::TextTable& m_table;
    Clock m_today;
    data::RecordHistory m_history;
    int m_current = -1; // index into m_history.athletes
    AthleteListModel* m_athletes;
    AthleteSearchModel* m_search;
    HistoryTableModel* m_assessments;
    TableFollower* m_follower;
    QMenu* m_squadMenu;
};

} // namespace tolvanix::ui
