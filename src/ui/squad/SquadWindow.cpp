#include "ui/squad/SquadWindow.h"

#include "data/monitoring/SquadTexts.h"
#include "data/records/AssessmentInput.h"
#include "data/text/FileNames.h"
#include "data/text/TextTable.h"
#include "drawing/SquadChart.h"
#include "drawing/SquadReport.h"
#include "ui/common/BackgroundWork.h"
#include "ui/common/DateField.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ErrorReport.h"
#include "ui/common/HistoryBuild.h"
#include "ui/common/SaveTarget.h"
#include "ui/squad/SquadChartView.h"
#include "ui/squad/SquadTableModel.h"
#include "ui_SquadWindow.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <utility>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

namespace {

QTableWidgetItem* CountItem(int count)
{
    auto* item = new QTableWidgetItem(QString::number(count));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

SquadWindow::SquadWindow(const data::TextTable& table, QWidget* parent, Clock today)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::SquadWindow>()), m_table(table),
      m_rows(new SquadTableModel(this)), m_follower(new TableFollower(table, this, [this] { renew(); }))
{
    m_ui->setupUi(this);
    m_ui->DateStand->setDate(today ? today() : QDate::currentDate());
    setUpControls();
}

SquadWindow::~SquadWindow()
{
    m_rows->setMembers({});
    BackgroundWork::dispose(std::move(m_overview));
    BackgroundWork::dispose(std::move(m_history));
}

QString SquadWindow::allSquadsEntry()
{
    return u"alle"_s;
}

void SquadWindow::setUpControls()
{
    m_ui->SGKader->setModel(m_rows);
    m_ui->SGKader->verticalHeader()->hide();
    // Column widths from the first rows and those in view, not from all of a large file.
    m_ui->SGKader->horizontalHeader()->setResizeContentsPrecision(200);
    m_ui->SGKader->verticalHeader()->setResizeContentsPrecision(200);
    m_ui->SGKader->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ui->SGKader->horizontalHeader()->setSortIndicatorShown(true);
    // Shown as it comes (squad, then name) until a column is clicked.
    m_ui->SGKader->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);

    QTableWidget* counts = m_ui->SGBaender;
    QStringList headers{u"Kader"_s};
    for (const engine::BioBand band : engine::AllBioBands)
        headers.append(data::EngineText(engine::BioBandText(band)));
    headers.append(u"Sportler"_s);
    counts->setColumnCount(static_cast<int>(headers.size()));
    counts->setHorizontalHeaderLabels(headers);
    for (int b = 0; b < engine::BioBandCount; ++b)
        counts->horizontalHeaderItem(b + 1)->setForeground(BandColour(engine::AllBioBands[b]));
    counts->verticalHeader()->hide();
    counts->setMinimumWidth(520);
    counts->setMaximumWidth(620);

    m_ui->LabelAnmerkung->setText(SquadReport::notes());
    m_ui->Splitter->setStretchFactor(0, 0);
    m_ui->Splitter->setStretchFactor(1, 1);
    m_ui->Splitter->setSizes({300, 560});
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(size().boundedTo(screen->availableSize()));

    connect(m_ui->CBoxKader, &QComboBox::currentIndexChanged, this, &SquadWindow::showPicked);
    connect(m_ui->DateStand, &QDateTimeEdit::dateChanged, this, &SquadWindow::renew);
    connect(m_ui->SGKader, &QTableView::doubleClicked, this, &SquadWindow::showHistoryOf);
    connect(m_ui->SGKader->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SquadWindow::ringCurrentMember);
    connect(m_ui->ChartBaender, &SquadChartView::memberClicked, this, &SquadWindow::chooseMember);
    // Return on a row opens the history as the double-click does.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, m_ui->SGKader, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this] { showHistoryOf(m_ui->SGKader->currentIndex()); });
    }
    connect(m_ui->BtExportieren, &QPushButton::clicked, this, &SquadWindow::exportTable);
    connect(m_ui->BtDrucken, &QPushButton::clicked, this, &SquadWindow::printReport);
    connect(m_ui->BtSchliessen, &QPushButton::clicked, this, &QWidget::close);
}

void SquadWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_follower->stale())
        renew();
}

// A large build waits for its thread in an event loop; a change that comes
// meanwhile is taken up once the build has ended, not in the middle of it.
void SquadWindow::renew()
{
    if (m_busy) {
        m_renewAgain = true;
        return;
    }
    m_busy = true;
    bool done = true;
    do {
        m_renewAgain = false;
        done = m_follower->stale() ? rebuild() : refresh();
    } while (done && m_renewAgain);
    m_busy = false;
}

// The athletes and the overview of the date in the field, both off the GUI
// thread for a large table. A cancelled build keeps what the window shows.
bool SquadWindow::rebuild()
{
    const QDate day = m_ui->DateStand->date();
    m_follower->setStale(false); // a change from now on needs another build
    data::SquadOverview overview;
    std::optional<data::RecordHistory> history =
        BuildHistoryShowingProgress(this, m_table, [&overview, day](const data::RecordHistory& built) {
            overview = data::BuildSquadOverview(built, day);
        });
    if (!history) {
        m_follower->setStale(true);
        BackgroundWork::dispose(std::move(overview));
        return false;
    }
    m_rows->setMembers({}); // lets go of the old members before they go
    BackgroundWork::dispose(std::exchange(m_history, std::move(*history)));
    showOverview(std::move(overview));
    return true;
}

// The overview of the date in the field from the athletes at hand. A
// cancelled build puts the overview's date back into the field.
bool SquadWindow::refresh()
{
    const QDate day = m_ui->DateStand->date();
    data::SquadOverview overview;
    const auto build = [this, &overview, day] { overview = data::BuildSquadOverview(m_history, day); };
    // Below this the overview takes a few hundredths of a second.
    constexpr qsizetype kQuickAthletes = 20000;
    if (m_history.athletes.size() < kQuickAthletes) {
        build();
    } else if (!BackgroundWork::run(this, u"Die Kaderübersicht wird erstellt …"_s,
                                    [&build](data::TaskProgress&) { build(); })) {
        BackgroundWork::dispose(std::move(overview));
        const QSignalBlocker blocker(m_ui->DateStand);
        m_ui->DateStand->setDate(m_overview.day);
        return false;
    }
    showOverview(std::move(overview));
    return true;
}

// The picked squad is kept where the day still has it.
void SquadWindow::showOverview(data::SquadOverview overview)
{
    m_rows->setMembers({}); // lets go of the old members before they go
    BackgroundWork::dispose(std::exchange(m_overview, std::move(overview)));
    fillSquadList();
    showPicked();
}

void SquadWindow::fillSquadList()
{
    QComboBox* box = m_ui->CBoxKader;
    const QVariant picked = box->currentData();
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(allSquadsEntry());
    for (const data::Squad& squad : m_overview.squads)
        box->addItem(data::SquadDisplayName(squad.name), squad.name);
    const int index = picked.isValid() ? box->findData(picked) : 0;
    box->setCurrentIndex(std::max(0, index));
}

const data::Squad* SquadWindow::pickedSquad() const
{
    const QVariant picked = m_ui->CBoxKader->currentData();
    return picked.isValid() ? m_overview.squad(picked.toString()) : nullptr;
}

data::SquadOverview SquadWindow::shownOverview() const
{
    if (const data::Squad* squad = pickedSquad())
        return data::SelectSquad(m_overview, squad->name);
    return m_overview;
}

bool SquadWindow::anyShown() const
{
    const data::Squad* squad = pickedSquad();
    return squad ? !squad->members.isEmpty() : m_overview.memberCount() > 0;
}

void SquadWindow::showPicked()
{
    QList<const data::SquadMember*> members;
    int stale = 0;
    const data::Squad* picked = pickedSquad();
    for (const data::Squad& squad : m_overview.squads) {
        if (picked && &squad != picked)
            continue;
        for (const data::SquadMember& member : squad.members) {
            members.append(&member);
            stale += member.stale ? 1 : 0;
        }
    }
    m_rows->setMembers(members);
    m_ui->SGKader->setColumnHidden(static_cast<int>(data::SquadColumn::Squad), picked != nullptr);
    m_ui->SGKader->resizeColumnsToContents();
    fillCounts();
    m_ui->ChartBaender->showMembers(members);
    ringCurrentMember();

    const qsizetype skipped = m_overview.skipped.size();
    QString count = data::AthleteCountText(members.size());
    if (stale > 0)
        count += u", davon %1 mit letzter Messung älter als 6 Monate"_s.arg(stale);
    if (skipped > 0)
        count += skipped == 1 ? u"; 1 nicht ausgewertete Zeile"_s
                              : u"; %1 nicht ausgewertete Zeilen"_s.arg(skipped);
    m_ui->LabelAnzahl->setText(count);
    m_ui->BtExportieren->setEnabled(!members.isEmpty());
    m_ui->BtDrucken->setEnabled(!members.isEmpty());
}

// One row per squad shown, and their sum when there are several.
void SquadWindow::fillCounts()
{
    QList<const data::Squad*> squads;
    const data::Squad* picked = pickedSquad();
    for (const data::Squad& squad : m_overview.squads) {
        if (!picked || &squad == picked)
            squads.append(&squad);
    }
    QTableWidget* counts = m_ui->SGBaender;
    const QList<data::BandCountLine> lines = data::BandCountLines(squads);
    counts->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const data::BandCountLine& line = lines.at(row);
        counts->setItem(row, 0, new QTableWidgetItem(line.name));
        for (std::size_t b = 0; b < line.counts.size(); ++b)
            counts->setItem(row, static_cast<int>(b) + 1, CountItem(line.counts[b]));
        counts->setItem(row, engine::BioBandCount + 1, CountItem(line.total));
    }
    counts->resizeColumnsToContents();
}

SquadReport SquadWindow::currentReport() const
{
    QList<data::SquadMember> rows;
    for (const data::SquadMember* member : m_rows->members())
        rows.append(*member);
    return SquadReport(shownOverview(), rows);
}

bool SquadWindow::showSquad(const QString& name)
{
    const int index = m_ui->CBoxKader->findData(data::TrimmedCellText(name));
    if (index < 0)
        return false;
    m_ui->CBoxKader->setCurrentIndex(index);
    return true;
}

void SquadWindow::showAllSquads()
{
    m_ui->CBoxKader->setCurrentIndex(0);
}

void SquadWindow::showHistoryOf(const QModelIndex& index)
{
    if (const data::SquadMember* member = m_rows->member(index.row()))
        Q_EMIT historyRequested(member->latest.line - 1);
}

void SquadWindow::ringCurrentMember()
{
    m_ui->ChartBaender->ring(m_rows->member(m_ui->SGKader->currentIndex().row()));
}

void SquadWindow::chooseMember(const data::SquadMember* member)
{
    const int row = m_rows->rowOf(member);
    if (row < 0)
        return;
    const QModelIndex index = m_rows->index(row, static_cast<int>(data::SquadColumn::Surname));
    m_ui->SGKader->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
    m_ui->SGKader->scrollTo(index);
}

void SquadWindow::exportTable()
{
    if (!anyShown()) {
        Dialogs::notice(this, u"Keine Sportler zum Exportieren."_s);
        return;
    }
    if (m_exportFolder.isEmpty()) {
        m_exportFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (m_exportFolder.isEmpty() || !QDir(m_exportFolder).exists())
            m_exportFolder = QDir::homePath();
    }
    const data::SquadOverview shown = shownOverview();
    const QString chosen = Dialogs::saveFileName(
        this, m_exportFolder, u"CSV-Dateien (*.csv)"_s,
        data::SuggestedFileName({u"Kader"_s, data::SquadsShownText(shown)}, shown.day, u".csv"_s));
    if (chosen.isEmpty())
        return;
    m_exportFolder = QFileInfo(chosen).absolutePath();
    const QString target = WithEnding(chosen, u".csv"_s);
    const std::optional<data::FileReplacement::Existing> existing = AgreeToReplace(this, target);
    if (!existing)
        return;
    // The rows in the table's order, as the print has them.
    if (const std::optional<data::FileError> error =
            data::SaveSquadExport(shown, target, *existing, m_rows->members()))
        ReportError(error->message(), this);
}

QString SquadWindow::reportFileName() const
{
    const data::SquadOverview shown = shownOverview();
    return data::SuggestedFileName({u"Kaderbericht"_s, data::SquadsShownText(shown)}, shown.day, u".pdf"_s);
}

void SquadWindow::printReport()
{
    if (!anyShown()) {
        Dialogs::notice(this, u"Keine Sportler zum Drucken."_s);
        return;
    }
    Q_EMIT printRequested();
}

QComboBox* SquadWindow::CBoxKader() const
{
    return m_ui->CBoxKader;
}

DateField* SquadWindow::DateStand() const
{
    return m_ui->DateStand;
}

QTableView* SquadWindow::SGKader() const
{
    return m_ui->SGKader;
}

QTableWidget* SquadWindow::SGBaender() const
{
    return m_ui->SGBaender;
}

SquadChartView* SquadWindow::ChartBaender() const
{
    return m_ui->ChartBaender;
}

QLabel* SquadWindow::LabelAnzahl() const
{
    return m_ui->LabelAnzahl;
}

QPushButton* SquadWindow::BtExportieren() const
{
    return m_ui->BtExportieren;
}

QPushButton* SquadWindow::BtDrucken() const
{
    return m_ui->BtDrucken;
}

} // namespace tolvanix::ui
