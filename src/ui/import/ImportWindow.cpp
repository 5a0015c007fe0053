#include "ui/import/ImportWindow.h"

#include "data/import/ImportFile.h"
#include "data/import/MeasuringDay.h"
#include "data/import/TakeOver.h"
#include "data/records/AthleteRecord.h"
#include "data/records/ProgramFiles.h"
#include "data/records/RecordDatabase.h"
#include "data/records/StoredAssessment.h"
#include "data/text/FileNames.h"
#include "data/work/TaskProgress.h"
#include "drawing/MeasuringSheet.h"
#include "ui/common/Appearance.h"
#include "ui/common/AthletePicker.h"
#include "ui/common/BackgroundWork.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ErrorReport.h"
#include "ui/common/GridHeaderRow.h"
#include "ui/common/SaveTarget.h"
#include "ui/common/ScreenFit.h"
#include "ui/common/StringGrid.h"
#include "ui/common/TextGridModel.h"
#include "ui/import/ImportColumns.h"
#include "ui_ImportWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>

namespace tolvanix::ui {

using namespace import;
using namespace Qt::StringLiterals;

namespace {

// In German; the dialog lists KADER.CSV as well (ui/common/Dialogs.h).
const QString OpenFilter = u"CSV-Dateien (*.csv)"_s;
const QString SaveFilter = u"CSV-Dateien (*.csv)"_s;

// Distances of the panel's and the grid's bottom edges from their parents'
// bottom edges, at the panel's designed width.
constexpr int PanelDesignWidth = 1249;
constexpr int PanelBottomMargin = 5;
constexpr int GridBottomMargin = 244;

QString StoringQuestion()
{
    return u"Soll der Datensatz übernommen und gespeichert werden?"_s;
}

using data::RecordColumn::BodyMass;
using data::RecordColumn::SittingHeight;
using data::RecordColumn::StandingHeight;

// Where Return in the correction field goes: along an athlete's identity
// (name, first name, birth date, sex, squad, sport, remark), then standing,
// sitting, mass, and on to the next athlete's standing height.
GridCell NextCell(GridCell cell)
{
    using namespace data::RecordColumn;
    switch (cell.column) {
    case BirthDate:
        return {cell.row, Sex};
    case Sex:
        return {cell.row, Squad};
    case BodyMass:
    case BodyMassIndex:
    case AgeAtPhv:
    case AdultHeight:
    case PercentOfAdultHeight:
    case GrowthReserve:
    case ResultText:
        return {cell.row + 1, StandingHeight};
    default:
        return {cell.row, cell.column + 1};
    }
}

QString TakeOverQuestion(const data::TakeOverPlan& plan)
{
    QString text = plan.summary(data::RecordDatabase::fileName());
    if (!plan.slips.isEmpty()) {
        text += u"\n\nAuffällige Werte:\n"_s + data::NoteLines(plan.slips).join(u'\n') +
                u"\n\nTrotzdem übernehmen?"_s;
    }
    return text;
}

QString FaultsText(const data::TakeOverPlan& plan)
{
    return u"Es wurde nichts übernommen. Bitte diese Zeilen bearbeiten:\n\n"_s +
           data::NoteLines(plan.faults).join(u'\n');
}

QString TimeText(const QTime& time)
{
    return time.toString(u"HH:mm"_s);
}

} // namespace

ImportWindow::ImportWindow(QWidget* parent, data::RecordDatabase* database)
    : QWidget(parent), m_ui(std::make_unique<Ui::ImportWindow>()), m_database(database)
{
    m_ui->setupUi(this);
    // A window of its own even when the main window is its parent.
    setWindowFlag(Qt::Window);
    setUpControls();
    setUpGrid();
    setUp();
    setUpTestDay();
}

ImportWindow::~ImportWindow()
{
    // The grid reads the import table while the window closes; the table is a
    // member and goes before the widget base, so close while it still exists.
    hide();
}

QTableView* ImportWindow::SGImport() const
{
    return m_ui->SGImport;
}

QLineEdit* ImportWindow::Edit3() const
{
    return m_ui->Edit3;
}

QLabel* ImportWindow::Label1() const
{
    return m_ui->Label1;
}

QPushButton* ImportWindow::Button1() const
{
    return m_ui->Button1;
}

QPushButton* ImportWindow::Button2() const
{
    return m_ui->Button2;
}

QPushButton* ImportWindow::btDbanpassen() const
{
    return m_ui->btDbanpassen;
}

QWidget* ImportWindow::panel() const
{
    return m_ui->Panel1;
}

QPushButton* ImportWindow::BtUebernehmen() const
{
    return m_ui->BtUebernehmen;
}

QLabel* ImportWindow::LabelZuletzt() const
{
    return m_ui->LabelZuletzt;
}

QLineEdit* ImportWindow::EditSportler() const
{
    return m_ui->EditSportler;
}

int ImportWindow::headerRowHeight() const
{
    return m_grid->header()->rowHeight();
}

void ImportWindow::setUpControls()
{
    ApplyGridWindowLook(this, m_ui->Panel1);

    SetDesignFont(m_ui->Label1, 16, true);
    m_ui->Label1->adjustSize();
    SetDesignFont(m_ui->SGImport, 13, false);
    SetDesignFont(m_ui->Button1, 16, true);
    SetDesignFont(m_ui->Edit3, 13, false);
    SetDesignFont(m_ui->Button2, 16, true);
    SetDesignFont(m_ui->btDbanpassen, 11, false);

    connect(m_ui->Button1, &QPushButton::clicked, this, &ImportWindow::evaluate);
    connect(m_ui->Button2, &QPushButton::clicked, this, &ImportWindow::takeOverCorrection);
    connect(m_ui->btDbanpassen, &QPushButton::clicked, this, &ImportWindow::fitToScreen);
}

void ImportWindow::setUpGrid()
{
    m_grid = new StringGrid(
        m_ui->SGImport, m_table, ImportGridPainting(), StringGrid::AppendedRow::KeepsCurrentCell,
        [this] { showCurrentCell(); }, this);
    // Row numbers are the lines of the file: the header line is line 1, so
    // the first data row is 2, as a spreadsheet shows it and as a report names it.
    QHeaderView* rowNumbers = m_ui->SGImport->verticalHeader();
    rowNumbers->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowNumbers->show();
}

void ImportWindow::setUp()
{
    QTableView* view = m_ui->SGImport;
    QPalette cells = view->palette();
    cells.setColor(QPalette::Base, grid::WindowGreen());
    cells.setColor(QPalette::Text, Qt::black);
    view->setPalette(cells);

    m_grid->header()->setRowHeight(grid::HeaderRowHeight);
    for (int column = 0; column < grid::ColumnCount; ++column)
        view->setColumnWidth(column, CreationColumnWidths[size_t(column)]);
    // The import table starts with the header texts; the working table has its own.
    m_table.setRow(0, data::ImportGridHeaderTexts());
}

void ImportWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!StartShowing(this, event, m_shownBefore, m_ui->SGImport))
        return;
    if (m_skipNextLoad) {
        // A test day: the grid is filled, the typing starts in the correction field.
        m_skipNextLoad = false;
        m_ui->Edit3->setFocus();
        m_ui->Edit3->selectAll();
        return;
    }
    FormShow();
}

void ImportWindow::FormShow()
{
    // The first choice starts where the sample import file lies.
    if (m_importFolder.isEmpty()) {
        const QString sample = data::FindProgramFile(data::SampleImportFileName());
        m_importFolder = sample.isEmpty() ? QDir::homePath() : QFileInfo(sample).absolutePath();
    }
    QString path = Dialogs::openFileName(this, m_importFolder, OpenFilter);
    if (path.isEmpty()) {
        Dialogs::notice(this, u"Keine Datei ausgewählt!"_s);
        path = Dialogs::openFileName(this, m_importFolder, OpenFilter);
        if (path.isEmpty())
            return;
    }
    const QFileInfo file(path);
    m_importFolder = file.absolutePath();
    const QString oldTitle = windowTitle();
    setWindowTitle(u"Import: "_s + file.fileName());
    // A large file is read off the GUI thread; a cancelled read changes nothing.
    data::detail::TextRows rows;
    std::optional<data::FileError> error;
    const bool read =
        BackgroundWork::run(this, u"Die Importdatei wird gelesen …"_s, [&](data::TaskProgress& progress) {
            error = data::ReadImportFileRows(path, m_table.rows(), rows, nullptr, &progress);
        });
    if (!read) {
        setWindowTitle(oldTitle);
        return;
    }
    if (error)
        ReportError(error->message(), this);
    else
        m_table.replaceRows(std::move(rows));
    // The correction field shows the new file's text, never the last file's.
    showCurrentCell();
}

void ImportWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followBottomEdge();
}

// The grid's bottom edge follows the window's (and so does the panel that
// carries it). The margins grow with the screen fit, read off the panel's width.
void ImportWindow::followBottomEdge()
{
    QWidget* panel = m_ui->Panel1;
    const int scaledWidth = panel->width();
    const int panelMargin = ScaleByMulDiv(PanelBottomMargin, scaledWidth, PanelDesignWidth);
    const int gridMargin = ScaleByMulDiv(GridBottomMargin, scaledWidth, PanelDesignWidth);
    const QRect panelRect = panel->geometry();
    panel->resize(panelRect.width(), std::max(0, height() - panelRect.top() - panelMargin));
    QTableView* view = m_ui->SGImport;
    view->resize(view->width(), std::max(0, panel->height() - view->y() - gridMargin));
}

QWidget* ImportWindow::boxParent()
{
    // Once the save step has hidden the window, its boxes belong to the main window.
    return isVisible() ? this : parentWidget();
}

void ImportWindow::evaluate()
{
    data::BatchEvaluator evaluator(m_table, &m_working, m_today);
    // The rows are evaluated off the GUI thread and written only when no one cancelled.
    data::PreparedBatch prepared;
    if (!BackgroundWork::run(this, u"Berechnung läuft …"_s,
                             [&](data::TaskProgress& progress) { prepared = evaluator.prepare(&progress); }))
        return;
    // The grid's cells change as the results are written; that is no edit.
    m_applyingRun = true;
    data::BatchOutcome outcome;
    const bool applied =
        BackgroundWork::runHere(this, [&] { outcome = evaluator.apply(std::move(prepared)); });
    m_applyingRun = false;
    if (!applied)
        return;
    switch (outcome.kind) {
    case data::BatchOutcome::Kind::NotApplied: // only after a cancel, which returned above
        return;
    case data::BatchOutcome::Kind::FaultyCell:
        moveToFaultyCell(outcome.row, outcome.column);
        Dialogs::notice(this, data::BatchEvaluator::FaultyCellMessage());
        return;
    case data::BatchOutcome::Kind::Error:
        // The cursor goes to the cell the fault is about, and the report names it.
        moveToFaultyCell(outcome.row, outcome.column);
        ReportError(data::BatchEvaluator::FaultPlace(outcome.row, outcome.column) + u": "_s +
                        outcome.errorText,
                    this);
        return;
    case data::BatchOutcome::Kind::Complete:
        break;
    }
    m_runComplete = true;
    m_ui->BtUebernehmen->setEnabled(m_database != nullptr);
    if (!Dialogs::question(this, StoringQuestion(), frameGeometry().topLeft())) {
        // The way on for a test day, by the keyboard too.
        if (m_ui->BtUebernehmen->isEnabled())
            m_ui->BtUebernehmen->setFocus();
        return;
    }
    data::TakeOverHeader(m_table);
    saveResult();
}

void ImportWindow::moveToFaultyCell(int row, int column)
{
    // First the row, then the column, as the grid's cursor moves.
    m_grid->moveCurrentCell(GridCell{row, m_grid->currentCell().column}, false);
    m_grid->moveCurrentCell(GridCell{row, column}, false);
    m_ui->SGImport->scrollTo(m_grid->model()->index(row, column));
}

void ImportWindow::saveResult()
{
    if (m_saveFolder.isEmpty())
        m_saveFolder = m_importFolder.isEmpty() ? QDir::homePath() : m_importFolder;
    const QString chosen = Dialogs::saveFileName(this, m_saveFolder, SaveFilter);
    if (chosen.isEmpty())
        return;
    hide();
    writeGridTo(chosen, boxParent());
}

// The grid in the import file's form: the result of a run, or a test day to
// be filled in elsewhere and imported later.
bool ImportWindow::writeGridTo(const QString& chosen, QWidget* parentOfBoxes)
{
    m_saveFolder = QFileInfo(chosen).absolutePath();
    const QString target = WithEnding(chosen, u".csv"_s);
    const std::optional<data::FileReplacement::Existing> existing = AgreeToReplace(parentOfBoxes, target);
    if (!existing)
        return false;
    // Written off the GUI thread; a cancel leaves the target as it was.
    std::optional<data::FileError> error;
    const bool whole = BackgroundWork::run(
        parentOfBoxes, u"Die Datei wird gespeichert …"_s, [&](data::TaskProgress& progress) {
            error = data::SaveImportGrid(m_table, target, *existing, &progress);
        });
    if (whole && error)
        ReportError(error->message(), parentOfBoxes);
    return whole && !error;
}

void ImportWindow::showCurrentCell()
{
    const GridCell cell = m_grid->currentCell();
    m_ui->Edit3->setText(m_table.cell(cell.row, cell.column));
    showPreviousMeasurement();
}

void ImportWindow::takeOverCorrection()
{
    const GridCell cell = m_grid->currentCell();
    if (!Dialogs::question(this, u"Daten Übernehmen?"_s))
        return;
    m_table.setCell(cell.row, cell.column, m_ui->Edit3->text());
}

void ImportWindow::fitToScreen()
{
    MaximizeAndScale(this);
    // Cell sizes are not touched by the scaling.
    for (const grid::ColumnWidth& fitted : FittedColumnWidths)
        m_ui->SGImport->setColumnWidth(fitted.column, fitted.width);
}

void ImportWindow::setUpTestDay()
{
    SetDesignFont(m_ui->BtUebernehmen, 16, true);
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->LabelZuletzt), static_cast<QWidget*>(m_ui->BtMesstag),
          static_cast<QWidget*>(m_ui->EditSportler), static_cast<QWidget*>(m_ui->BtEntfernen),
          static_cast<QWidget*>(m_ui->BtImportdatei), static_cast<QWidget*>(m_ui->BtMessbogen)})
        SetDesignFont(control, 13, false);
    connect(m_ui->BtUebernehmen, &QPushButton::clicked, this, &ImportWindow::takeOverIntoDatabase);
    connect(m_ui->Edit3, &QLineEdit::returnPressed, this, &ImportWindow::storeTypedAndMoveOn);
    connect(m_ui->BtEntfernen, &QPushButton::clicked, this, &ImportWindow::removeCurrentRow);
    connect(m_ui->BtImportdatei, &QPushButton::clicked, this, &ImportWindow::saveAsImportFile);
    connect(m_ui->BtMesstag, &QPushButton::clicked, this, &ImportWindow::measuringDayRequested);
    connect(m_ui->BtMessbogen, &QPushButton::clicked, this, &ImportWindow::measuringSheetRequested);

    // A change of the grid's cells after a run needs another run before a take-over.
    connect(&m_table, &data::TextTable::rowsChanged, this, [this](int first, int last) {
        if (last > 0 || first > 0)
            gridChanged();
    });
    connect(&m_table, &data::TextTable::cellChanged, this, [this](int row) {
        if (row > 0)
            gridChanged();
    });
    connect(&m_table, &data::TextTable::resetDone, this, &ImportWindow::gridChanged);
    connect(&m_table, &data::TextTable::rowsRemoved, this, &ImportWindow::gridChanged);
    connect(&m_table, &data::TextTable::rowsInserted, this, &ImportWindow::gridChanged);

    if (!m_database) {
        for (QWidget* control :
             {static_cast<QWidget*>(m_ui->BtUebernehmen), static_cast<QWidget*>(m_ui->BtMesstag),
              static_cast<QWidget*>(m_ui->EditSportler), static_cast<QWidget*>(m_ui->BtMessbogen)})
            control->hide();
        return;
    }
    m_picker = new AthletePicker(m_ui->EditSportler, m_database->table(), this);
    connect(m_picker, &AthletePicker::picked, this, &ImportWindow::addAthlete);
    connect(m_ui->EditSportler, &QLineEdit::returnPressed, this, &ImportWindow::addTypedAthlete);
    static_cast<import::ImportGridView*>(m_ui->SGImport)->setRowToolTip([this](int row) {
        return previousMeasurementText(row);
    });
}

void ImportWindow::gridChanged()
{
    if (m_applyingRun)
        return;
    m_runComplete = false;
    m_ui->BtUebernehmen->setEnabled(false);
}

QDate ImportWindow::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

QString ImportWindow::previousMeasurementText(int row) const
{
    if (!m_picker || row < 1)
        return {};
    const std::optional<data::PreviousMeasurement> previous =
        data::PreviousMeasurementOf(m_picker->index(), m_table, row, today());
    return previous ? data::PreviousMeasurementText(*previous) : QString();
}

void ImportWindow::showPreviousMeasurement()
{
    if (!m_picker)
        return;
    const int row = m_grid->currentCell().row;
    const QString previous = previousMeasurementText(row);
    const bool named = !m_table.cell(row, data::RecordColumn::Surname).trimmed().isEmpty();
    m_ui->LabelZuletzt->setText(previous.isEmpty() && named ? u"keine frühere Messung"_s : previous);
}

void ImportWindow::takeOverIntoDatabase()
{
    if (!m_database || !m_runComplete)
        return;
    const data::TakeOverPlan plan =
        data::PlanTakeOver(m_table, m_picker->index(), data::SquadNames(), today());
    QSet<QPoint> marked;
    for (const QList<data::TakeOverNote>* notes : {&plan.faults, &plan.slips}) {
        for (const data::TakeOverNote& note : *notes)
            marked.insert(QPoint(note.column, note.row));
    }
    static_cast<import::ImportGridView*>(m_ui->SGImport)->setMarkedCells(marked);
    if (!plan.faults.isEmpty()) {
        moveToFaultyCell(plan.faults.constFirst().row, std::max(0, plan.faults.constFirst().column));
        Dialogs::warning(this, FaultsText(plan));
        return;
    }
    if (plan.records.isEmpty()) {
        Dialogs::notice(this, plan.summary(data::RecordDatabase::fileName()));
        return;
    }
    const QString question = TakeOverQuestion(plan);
    if (!(plan.slips.isEmpty() ? Dialogs::question(this, question)
                               : Dialogs::cautiousQuestion(this, question)))
        return;
    const data::RecordDatabase::SaveResult saved = m_database->storeAll(plan.records);
    if (saved.error) {
        Dialogs::error(this, ErrorReportText(saved.error->message()) + u"\n\nEs wurde nichts übernommen."_s);
        return;
    }
    if (saved.conflict) {
        Dialogs::notice(
            this, u"Ein anderes Programm hat inzwischen eine dieser Messungen gespeichert; es wurde "
                  u"nichts übernommen. Beim nächsten „In Datenbank übernehmen“ wird sie übersprungen."_s);
        return;
    }
    // Taken over once: again, every row would be a duplicate.
    m_runComplete = false;
    m_ui->BtUebernehmen->setEnabled(false);
    m_ui->LabelZuletzt->setText(u"%1 in %2 gespeichert."_s.arg(
        plan.records.size() == 1 ? u"1 Messung"_s : u"%1 Messungen"_s.arg(plan.records.size()),
        data::RecordDatabase::fileName()));
}

void ImportWindow::storeTypedAndMoveOn()
{
    const GridCell cell = m_grid->currentCell();
    m_table.setCell(cell.row, cell.column, m_ui->Edit3->text());
    const GridCell next = NextCell(cell);
    if (next.row >= m_table.rowCount()) {
        // The last athlete's mass: the evaluation is next.
        m_ui->Button1->setFocus();
        return;
    }
    m_grid->moveCurrentCell(next, false);
    m_ui->SGImport->scrollTo(m_grid->model()->index(next.row, next.column));
    m_ui->Edit3->selectAll();
}

// Into the first row that is empty, else behind the last one.
int ImportWindow::appendRow(const QStringList& cells)
{
    int row = 1;
    while (row < m_table.rowCount() && !m_table.row(row).join(QString()).trimmed().isEmpty())
        ++row;
    if (row == m_table.rowCount())
        m_table.setRowCount(row + 1);
    m_table.setRow(row, cells);
    return row;
}

void ImportWindow::addAthlete(int athlete)
{
    const data::AthleteIndex::Athlete& a = m_picker->index().athlete(athlete);
    const int row = m_measuringDay
                        ? appendRow(data::MeasuringDayRow(a, m_measuringDay->squad, m_measuringDay->testDate,
                                                          m_measuringDay->testTime))
                        : appendRow(data::MeasuringDayRow(a, a.squad, today(), QTime::currentTime()));
    m_ui->EditSportler->clear();
    m_grid->moveCurrentCell(GridCell{row, StandingHeight}, false);
    m_ui->SGImport->scrollTo(m_grid->model()->index(row, StandingHeight));
    m_ui->Edit3->setFocus();
    m_ui->Edit3->selectAll();
}

// A name that matches nobody in the record file: a row with the name, the
// rest typed in through the correction field.
void ImportWindow::addTypedAthlete()
{
    const QString typed = m_ui->EditSportler->text().trimmed();
    if (typed.isEmpty() || (m_picker && m_picker->offerChosen()))
        return;
    QStringList cells(data::ColumnCount);
    const qsizetype comma = typed.indexOf(u',');
    cells[data::RecordColumn::Surname] = comma < 0 ? typed : typed.left(comma).trimmed();
    cells[data::RecordColumn::FirstName] = comma < 0 ? QString() : typed.mid(comma + 1).trimmed();
    cells[data::RecordColumn::TestDate] =
        (m_measuringDay ? m_measuringDay->testDate : today()).toString(u"dd.MM.yyyy"_s);
    cells[data::RecordColumn::TestTime] =
        TimeText(m_measuringDay ? m_measuringDay->testTime : QTime::currentTime());
    cells[data::RecordColumn::Squad] =
        m_measuringDay ? m_measuringDay->squad : data::SquadNames().constFirst();
    const int row = appendRow(cells);
    m_ui->EditSportler->clear();
    const int column = comma < 0 ? data::RecordColumn::FirstName : data::RecordColumn::BirthDate;
    m_grid->moveCurrentCell(GridCell{row, column}, false);
    m_ui->Edit3->setFocus();
    m_ui->Edit3->selectAll();
}

void ImportWindow::removeCurrentRow()
{
    const int row = m_grid->currentCell().row;
    const QString name = QStringList{m_table.cell(row, data::RecordColumn::Surname).trimmed(),
                                     m_table.cell(row, data::RecordColumn::FirstName).trimmed()}
                             .join(u", "_s);
    if (!Dialogs::question(this, u"Soll die Zeile %1 (%2) entfernt werden?"_s.arg(row + 1).arg(name)))
        return;
    m_table.deleteRow(row);
    showCurrentCell();
}

void ImportWindow::saveAsImportFile()
{
    if (m_saveFolder.isEmpty())
        m_saveFolder = m_importFolder.isEmpty() ? QDir::homePath() : m_importFolder;
    const QString chosen = Dialogs::saveFileName(this, m_saveFolder, SaveFilter);
    if (!chosen.isEmpty())
        writeGridTo(chosen, this);
}

void ImportWindow::startMeasuringDay(const QString& squad, const QDate& testDate, const QTime& testTime)
{
    if (!m_picker)
        return;
    m_measuringDay = MeasuringDay{squad, testDate, testTime};
    const int athletes = data::FillMeasuringDay(m_table, m_picker->index(), squad, testDate, testTime);
    static_cast<import::ImportGridView*>(m_ui->SGImport)->setMarkedCells({});
    setWindowTitle(
        u"Import: Messtag %1 – %2 %3"_s.arg(squad, testDate.toString(u"dd.MM.yyyy"_s), TimeText(testTime)));
    m_grid->moveCurrentCell(GridCell{1, StandingHeight}, false);
    if (athletes == 0) {
        m_ui->LabelZuletzt->setText(
            u"Im Kader %1 ist noch kein Sportler gespeichert; „Sportler hinzufügen …“ trägt einen ein."_s.arg(
                squad));
    }
    if (isVisible()) {
        m_ui->Edit3->setFocus();
        m_ui->Edit3->selectAll();
    } else {
        m_skipNextLoad = true;
    }
}

MeasuringSheet ImportWindow::measuringSheet() const
{
    QList<MeasuringSheetLine> lines;
    for (int row = 1; row < m_table.rowCount(); ++row) {
        const QString surname = m_table.cell(row, data::RecordColumn::Surname).trimmed();
        if (surname.isEmpty())
            continue;
        MeasuringSheetLine line;
        line.name = surname + u", "_s + m_table.cell(row, data::RecordColumn::FirstName).trimmed();
        line.birthDate = m_table.cell(row, data::RecordColumn::BirthDate).trimmed();
        if (m_picker) {
            if (const auto previous = data::PreviousMeasurementOf(m_picker->index(), m_table, row, today())) {
                line.previousDate = previous->date.toString(u"dd.MM.yyyy"_s);
                line.previous[0] = data::MeasurementText(previous->values.StandingHeight);
                line.previous[1] = data::MeasurementText(previous->values.SittingHeight);
                line.previous[2] = data::MeasurementText(previous->values.BodyMass);
            }
        }
        lines.append(line);
    }
    const QString title =
        m_measuringDay ? u"Messtag %1 – %2 %3"_s.arg(m_measuringDay->squad,
                                                     m_measuringDay->testDate.toString(u"dd.MM.yyyy"_s),
                                                     TimeText(m_measuringDay->testTime))
                       : windowTitle().section(u": "_s, 1);
    return MeasuringSheet(title, lines);
}

QString ImportWindow::measuringSheetFileName() const
{
    if (!m_measuringDay)
        return data::SuggestedFileName({u"Messbogen"_s}, today(), u".pdf"_s);
    return data::SuggestedFileName({u"Messbogen"_s, m_measuringDay->squad}, m_measuringDay->testDate,
                                   u".pdf"_s);
}

} // namespace tolvanix::ui
