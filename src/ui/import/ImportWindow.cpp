#include "ui/import/ImportWindow.h"

#include "data/import/ImportFile.h"
#include "data/records/ProgramFiles.h"
#include "data/work/TaskProgress.h"
#include "ui/common/Appearance.h"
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

} // namespace

ImportWindow::ImportWindow(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::ImportWindow>())
{
    m_ui->setupUi(this);
    // A window of its own even when the main window is its parent.
    setWindowFlag(Qt::Window);
    setUpControls();
    setUpGrid();
    setUp();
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
    if (StartShowing(this, event, m_shownBefore, m_ui->SGImport))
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
    const data::BatchOutcome outcome = evaluator.apply(std::move(prepared));
    switch (outcome.kind) {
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
    if (!Dialogs::question(this, StoringQuestion(), frameGeometry().topLeft()))
        return;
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
    m_saveFolder = QFileInfo(chosen).absolutePath();

    const QString target = WithEnding(chosen, u".csv"_s);
    const std::optional<data::FileReplacement::Existing> existing = AgreeToReplace(boxParent(), target);
    if (!existing)
        return;
    // Written off the GUI thread; a cancel leaves the target as it was.
    std::optional<data::FileError> error;
    const bool whole = BackgroundWork::run(
        boxParent(), u"Die Datei wird gespeichert …"_s, [&](data::TaskProgress& progress) {
            error = data::SaveImportGrid(m_table, target, *existing, &progress);
        });
    if (whole && error)
        ReportError(error->message(), boxParent());
}

void ImportWindow::showCurrentCell()
{
    const GridCell cell = m_grid->currentCell();
    m_ui->Edit3->setText(m_table.cell(cell.row, cell.column));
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

} // namespace tolvanix::ui
