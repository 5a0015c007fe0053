#include "ui/history/HistoryWindow.h"

#include "data/monitoring/HistoryJson.h"
#include "data/monitoring/HistoryTexts.h"
#include "data/monitoring/SquadOverview.h"
#include "data/text/FileNames.h"
#include "data/text/TextTable.h"
#include "drawing/HistoryCharts.h"
#include "drawing/HistoryReport.h"
#include "ui/common/BackgroundWork.h"
#include "ui/common/Dialogs.h"
#include "ui/common/HistoryBuild.h"
#include "ui/history/AthleteListModel.h"
#include "ui/history/HistoryTableModel.h"
#include "ui_HistoryWindow.h"

#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

namespace {

const QString kFlagStyle = u"color: rgb(189, 15, 31); font-weight: bold;"_s;

// Replaces the view's chart; the view does not delete the one it had.
void SetChart(QChartView* view, std::unique_ptr<QChart> chart)
{
    QChart* old = view->chart();
    view->setChart(chart.release());
    delete old;
}

bool SameAthlete(const data::Athlete& a, const data::Athlete& b)
{
    return data::SameName(a.surname, b.surname) && data::SameName(a.firstName, b.firstName) &&
           a.birthDate == b.birthDate && a.sex == b.sex;
}

} // namespace

HistoryWindow::HistoryWindow(const data::TextTable& table, QWidget* parent, Clock today)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::HistoryWindow>()), m_table(table),
      m_today(std::move(today)), m_athletes(new AthleteListModel(this)),
      m_search(new AthleteSearchModel(this)), m_assessments(new HistoryTableModel(this)),
      m_follower(new TableFollower(table, this, [this] { rebuild(); })), m_squadMenu(new QMenu(this))
{
    m_ui->setupUi(this);
    setUpControls();
}

HistoryWindow::~HistoryWindow()
{
    m_athletes->setAthletes(nullptr);
    BackgroundWork::dispose(std::move(m_history));
}

void HistoryWindow::setUpControls()
{
    m_search->setSourceModel(m_athletes);
    m_ui->SGSportler->setModel(m_search);
    m_ui->SGSportler->sortByColumn(AthleteListModel::Surname, Qt::AscendingOrder);
    m_ui->SGSportler->verticalHeader()->hide();
    setUpTable();
    // Tab goes from the search to the list, the table and the buttons; the
    // charts only show.
    for (QTableView* table : {m_ui->SGSportler, m_ui->SGVerlauf})
        table->setTabKeyNavigation(false);
    for (QChartView* view : {m_ui->ChartWachstum, m_ui->ChartGeschwindigkeit}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setFocusPolicy(Qt::NoFocus);
    }
    m_ui->ScrollVerlauf->setFocusPolicy(Qt::NoFocus);
    QFont heading = m_ui->LabelSportler->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    m_ui->LabelSportler->setFont(heading);
    m_ui->LabelAnmerkung->setText(HistoryReport::notes());
    m_ui->Splitter->setStretchFactor(0, 0);
    m_ui->Splitter->setStretchFactor(1, 1);
    m_ui->Splitter->setSizes({300, 700});
    m_ui->BtKader->setMenu(m_squadMenu);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(size().boundedTo(screen->availableSize()));

    connect(m_ui->EditSuche, &QLineEdit::textChanged, this, &HistoryWindow::filterAthletes);
    connect(m_ui->SGSportler->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &HistoryWindow::showSelectedAthlete);
    connect(m_ui->SGSportler->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::showCount);
    connect(m_squadMenu, &QMenu::aboutToShow, this, &HistoryWindow::fillSquadMenu);
    connect(m_ui->BtDrucken, &QPushButton::clicked, this, &HistoryWindow::printReport);
    connect(m_ui->BtSchliessen, &QPushButton::clicked, this, &QWidget::close);
}

// Five rows stay in view however low the window; the notes of an
// assessment wrap in a column that takes the width left over.
void HistoryWindow::setUpTable()
{
    QTableView* table = m_ui->SGVerlauf;
    table->setModel(m_assessments);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setWordWrap(true);
    constexpr int kRowsInView = 5;
    const int header = 2 * table->fontMetrics().height() + 8; // the headers have two lines
    table->setMinimumHeight(header + kRowsInView * table->verticalHeader()->defaultSectionSize() +
                            table->horizontalScrollBar()->sizeHint().height() + 2 * table->frameWidth());
}

QDate HistoryWindow::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

void HistoryWindow::rebuild()
{
    std::optional<data::Athlete> shown;
    if (const data::Athlete* athlete = currentAthlete())
        shown = *athlete;
    // A cancelled build keeps what the window shows.
    std::optional<data::RecordHistory> history = BuildHistoryShowingProgress(this, m_table);
    if (!history)
        return;
    BackgroundWork::dispose(std::exchange(m_history, std::move(*history)));
    m_follower->setStale(false);
    m_athletes->setAthletes(&m_history.athletes);
    m_current = -1;
    if (shown) {
        for (qsizetype i = 0; i < m_history.athletes.size(); ++i) {
            if (SameAthlete(m_history.athletes[i], *shown))
                m_current = static_cast<int>(i);
        }
    }
    m_ui->SGSportler->resizeColumnsToContents();
    selectInList(m_current);
    showCurrent();
}

// The counts of the list, and how many are chosen when that is several.
void HistoryWindow::showCount()
{
    const qsizetype skipped = m_history.skipped.size();
    QString text = u"%1 Sportler, %2 Messungen, %3"_s.arg(m_history.athletes.size())
                       .arg(m_history.assessmentCount())
                       .arg(skipped == 1 ? u"1 nicht ausgewertete Zeile"_s
                                         : u"%1 nicht ausgewertete Zeilen"_s.arg(skipped));
    const qsizetype chosen = m_ui->SGSportler->selectionModel()->selectedRows().size();
    if (chosen > 1)
        text += u"; %1 ausgewählt"_s.arg(chosen);
    m_ui->LabelAnzahl->setText(text);
}

void HistoryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_follower->stale())
        rebuild();
    else
        showCurrent(); // the stale flag may have changed with the date
}

const data::Athlete* HistoryWindow::currentAthlete() const
{
    return m_current >= 0 && m_current < m_history.athletes.size() ? &m_history.athletes[m_current] : nullptr;
}

HistoryReport HistoryWindow::currentReport() const
{
    const data::Athlete& athlete = *currentAthlete();
    return HistoryReport(athlete, m_history.skippedOf(athlete), today());
}

void HistoryWindow::showAthleteOfRow(int row)
{
    if (m_follower->stale())
        rebuild();
    const data::RecordEvaluation evaluation = data::EvaluateRecordRow(m_table, row);
    if (const auto* skipped = std::get_if<data::SkippedRecord>(&evaluation)) {
        m_ui->EditSuche->setText(skipped->surname + u' ' + skipped->firstName);
        return;
    }
    if (!std::holds_alternative<data::HistoryAssessment>(evaluation))
        return;
    for (qsizetype i = 0; i < m_history.athletes.size(); ++i) {
        for (const data::HistoryAssessment& a : m_history.athletes[i].assessments) {
            if (a.line == row + 1) {
                m_ui->EditSuche->clear();
                showAthlete(static_cast<int>(i));
                return;
            }
        }
    }
}

void HistoryWindow::showAthlete(int index)
{
    if (m_follower->stale())
        rebuild();
    m_current = index >= 0 && index < m_history.athletes.size() ? index : -1;
    selectInList(m_current);
    showCurrent();
}

void HistoryWindow::selectInList(int index)
{
    const QModelIndex proxy =
        index < 0 ? QModelIndex() : m_search->mapFromSource(m_athletes->index(index, 0));
    const QSignalBlocker blocker(m_ui->SGSportler->selectionModel());
    if (proxy.isValid()) {
        m_ui->SGSportler->selectionModel()->setCurrentIndex(proxy, QItemSelectionModel::ClearAndSelect |
                                                                       QItemSelectionModel::Rows);
        m_ui->SGSportler->scrollTo(proxy);
    } else {
        m_ui->SGSportler->selectionModel()->clear();
    }
    // The view repaints the selection it was not told about.
    m_ui->SGSportler->viewport()->update();
    showCount();
}

void HistoryWindow::showCurrent()
{
    const data::Athlete* athlete = currentAthlete();
    m_assessments->setAthlete(athlete ? std::optional<data::Athlete>(*athlete) : std::nullopt);
    QTableView* table = m_ui->SGVerlauf;
    table->resizeColumnsToContents();
    // The notes wrap rather than push the table wide.
    constexpr int kNotesWidth = 220;
    const int notes = data::HistoryColumnCount - 1;
    table->setColumnWidth(notes, std::min(table->columnWidth(notes), kNotesWidth));
    m_ui->BtDrucken->setEnabled(athlete != nullptr);
    if (!athlete) {
        m_ui->LabelSportler->setText(m_history.athletes.isEmpty()
                                         ? u"Keine auswertbaren Messungen vorhanden."_s
                                         : u"Bitte einen Sportler auswählen."_s);
        m_ui->LabelHinweise->clear();
        m_ui->LabelUebersprungen->clear();
        SetChart(m_ui->ChartWachstum, std::make_unique<QChart>());
        SetChart(m_ui->ChartGeschwindigkeit, std::make_unique<QChart>());
        return;
    }
    const HistoryReport report = currentReport();
    m_ui->LabelSportler->setText(report.heading());
    const QStringList flags = data::FlagTexts(data::CurrentFlags(*athlete, today()));
    m_ui->LabelHinweise->setText(
        u"Hinweise zur letzten Messung (%1): %2"_s.arg(data::RecordDateText(athlete->latest().testDate),
                                                       flags.isEmpty() ? u"keine"_s : flags.join(u"; "_s)));
    m_ui->LabelHinweise->setStyleSheet(flags.isEmpty() ? QString() : kFlagStyle);
    const QStringList skipped = report.skippedLines();
    m_ui->LabelUebersprungen->setText(skipped.isEmpty() ? QString()
                                                        : u"Nicht ausgewertete Zeilen mit diesem Namen: "_s +
                                                              skipped.join(u"; "_s));
    m_ui->LabelUebersprungen->setVisible(!skipped.isEmpty());
    const HistoryCharts charts(*athlete);
    SetChart(m_ui->ChartWachstum, charts.growthChart());
    SetChart(m_ui->ChartGeschwindigkeit, charts.velocityChart());
}

void HistoryWindow::filterAthletes()
{
    m_search->setSearchText(m_ui->EditSuche->text());
    const QModelIndex current =
        m_current < 0 ? QModelIndex() : m_search->mapFromSource(m_athletes->index(m_current, 0));
    if (!current.isValid() && m_search->rowCount() > 0)
        showAthlete(m_search->mapToSource(m_search->index(0, 0)).row());
    else
        selectInList(m_current);
}

void HistoryWindow::showSelectedAthlete()
{
    const QModelIndex proxy = m_ui->SGSportler->selectionModel()->currentIndex();
    if (!proxy.isValid())
        return;
    m_current = m_search->mapToSource(proxy).row();
    showCurrent();
}

void HistoryWindow::printReport()
{
    if (chosenAthletes().isEmpty()) {
        Dialogs::notice(this, u"Bitte zuerst einen Sportler auswählen."_s);
        return;
    }
    Q_EMIT printRequested();
}

QList<const data::Athlete*> HistoryWindow::chosenAthletes() const
{
    QModelIndexList rows = m_ui->SGSportler->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<const data::Athlete*> chosen;
    for (const QModelIndex& row : rows) {
        if (const data::Athlete* athlete = m_athletes->athlete(m_search->mapToSource(row).row()))
            chosen.append(athlete);
    }
    if (chosen.isEmpty() && currentAthlete())
        chosen.append(currentAthlete());
    return chosen;
}

QList<HistoryReport> HistoryWindow::chosenReports() const
{
    QList<HistoryReport> reports;
    for (const data::Athlete* athlete : chosenAthletes())
        reports.append(HistoryReport(*athlete, m_history.skippedOf(*athlete), today()));
    return reports;
}

QString HistoryWindow::chosenFileName() const
{
    const QList<const data::Athlete*> chosen = chosenAthletes();
    if (chosen.size() == 1)
        return data::SuggestedFileName({u"Verlauf"_s, chosen[0]->surname, chosen[0]->firstName}, today(),
                                       u".pdf"_s);
    const QString squad = chosen.isEmpty() ? QString() : chosen[0]->latest().squad;
    const bool oneSquad = std::all_of(chosen.cbegin(), chosen.cend(), [&squad](const data::Athlete* a) {
        return a->latest().squad == squad;
    });
    return data::SuggestedFileName(oneSquad && !chosen.isEmpty()
                                       ? QStringList{u"Verlauf"_s, u"Kader"_s, data::SquadDisplayName(squad)}
                                       : QStringList{u"Verlauf"_s, u"%1 Sportler"_s.arg(chosen.size())},
                                   today(), u".pdf"_s);
}

// The squads of the athletes' latest assessments, in the organisation's order.
void HistoryWindow::fillSquadMenu()
{
    QStringList squads;
    for (const data::Athlete& athlete : m_history.athletes) {
        if (!squads.contains(athlete.latest().squad))
            squads.append(athlete.latest().squad);
    }
    std::sort(squads.begin(), squads.end(),
              [](const QString& a, const QString& b) { return data::CompareSquadNames(a, b) < 0; });
    m_squadMenu->clear();
    for (const QString& squad : squads) {
        QAction* action = m_squadMenu->addAction(data::SquadDisplayName(squad));
        connect(action, &QAction::triggered, this, [this, squad] { chooseSquad(squad); });
    }
}

bool HistoryWindow::chooseSquad(const QString& squad)
{
    m_ui->EditSuche->clear();
    QItemSelection selection;
    int first = -1;
    for (int row = 0; row < m_search->rowCount(); ++row) {
        const QModelIndex index = m_search->index(row, 0);
        const data::Athlete* athlete = m_athletes->athlete(m_search->mapToSource(index).row());
        if (!athlete || athlete->latest().squad != squad)
            continue;
        selection.select(index, index);
        if (first < 0)
            first = row;
    }
    if (first < 0)
        return false;
    QItemSelectionModel* model = m_ui->SGSportler->selectionModel();
    model->setCurrentIndex(m_search->index(first, 0), QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_ui->SGSportler->scrollTo(m_search->index(first, 0));
    showSelectedAthlete();
    return true;
}

QLineEdit* HistoryWindow::EditSuche() const
{
    return m_ui->EditSuche;
}

QTableView* HistoryWindow::SGSportler() const
{
    return m_ui->SGSportler;
}

QTableView* HistoryWindow::SGVerlauf() const
{
    return m_ui->SGVerlauf;
}

QChartView* HistoryWindow::ChartWachstum() const
{
    return m_ui->ChartWachstum;
}

QChartView* HistoryWindow::ChartGeschwindigkeit() const
{
    return m_ui->ChartGeschwindigkeit;
}

QLabel* HistoryWindow::LabelSportler() const
{
    return m_ui->LabelSportler;
}

QLabel* HistoryWindow::LabelHinweise() const
{
    return m_ui->LabelHinweise;
}

QLabel* HistoryWindow::LabelUebersprungen() const
{
    return m_ui->LabelUebersprungen;
}

QPushButton* HistoryWindow::BtKader() const
{
    return m_ui->BtKader;
}

QPushButton* HistoryWindow::BtDrucken() const
{
    return m_ui->BtDrucken;
}

} // namespace tolvanix::ui
