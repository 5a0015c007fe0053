#include "DatabaseEditor.h"

#include "ColumnWidthCache.h"
#include "EditorColumns.h"
#include "RecordDatabase.h"
#include "RecordTable.h"
#include "common/Appearance.h"
#include "common/Dialogs.h"
#include "common/ErrorReport.h"
#include "common/GridHeaderRow.h"
#include "common/ScreenFit.h"
#include "common/StringGrid.h"
#include "common/TextGridModel.h"
#include "ui_DatabaseEditor.h"

#include <QFontMetrics>
#include <QShowEvent>

namespace tolvanix::ui {

using namespace editor;

namespace {

// Widths are measured in the header row's font: the grid's, in bold.
ColumnWidthCache::TextWidth HeaderTextWidth(const QFont& gridFont)
{
    QFont bold = gridFont;
    bold.setBold(true);
    return [metrics = QFontMetrics(bold)](const QString& text) { return metrics.horizontalAdvance(text); };
}

QList<int> AutoSizedColumns()
{
    QList<int> columns;
    for (const AutoSizeColumn& autoSize : AutoSizeColumns)
        columns.append(autoSize.column);
    return columns;
}

QString ReadErrorText()
{
    return QStringLiteral("Fehler beim Lesen der Datei ") + data::RecordDatabase::fileName() + u'!';
}

QString UnsavedChangesText(const data::FileError& error)
{
    return ErrorReportText(error.message()) +
           QStringLiteral("\n\nDie letzten Änderungen an der Datenbank konnten nicht gespeichert werden. "
                          "Sie bleiben in der Tabelle erhalten; die Datei ") +
           data::RecordDatabase::fileName() +
           QStringLiteral(" wird deshalb nicht neu eingelesen. Beim nächsten Speichern und beim nächsten "
                          "Öffnen dieses Fensters wird erneut versucht, sie zu speichern.");
}

} // namespace

TFormBearbeiten::TFormBearbeiten(data::RecordTable& table, data::RecordDatabase& database, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormBearbeiten>()), m_table(table), m_database(database)
{
    ui->setupUi(this);
    // A window of its own even when the main window is its parent.
    setWindowFlag(Qt::Window);
    setUpControls();
    setUpGrid();
    FormCreate();
}

TFormBearbeiten::~TFormBearbeiten() = default;

QTableView* TFormBearbeiten::SGbearbeiten() const
{
    return ui->SGbearbeiten;
}

QLineEdit* TFormBearbeiten::Edit1() const
{
    return ui->Edit1;
}

TextGridModel* TFormBearbeiten::gridModel() const
{
    return m_grid->model();
}

int TFormBearbeiten::headerRowHeight() const
{
    return m_grid->header()->rowHeight();
}

void TFormBearbeiten::setUpControls()
{
    SetDesignFont(this, 11, false);
    SetBackground(this, grid::InitialWindowGreen());
    SetBackground(ui->PanelBearbeiten, Qt::white);

    for (QWidget* button : {static_cast<QWidget*>(ui->Btspeichern), static_cast<QWidget*>(ui->Btbearbeiten),
                            static_cast<QWidget*>(ui->BtDSloeschen), static_cast<QWidget*>(ui->Button3)})
        SetDesignFont(button, 13, true);
    SetDesignFont(ui->Button2, 11, false);
    QFont italic = DesignFont(16, false);
    italic.setItalic(true);
    ui->Edit1->setFont(italic);
    SetDesignFont(ui->SGbearbeiten, 12, false);

    connect(ui->Btspeichern, &QPushButton::clicked, this, &TFormBearbeiten::BtspeichernClick);
    connect(ui->Btbearbeiten, &QPushButton::clicked, this, &TFormBearbeiten::BtbearbeitenClick);
    connect(ui->BtDSloeschen, &QPushButton::clicked, this, &TFormBearbeiten::BtDSloeschenClick);
    connect(ui->Button3, &QPushButton::clicked, this, &TFormBearbeiten::Button3Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TFormBearbeiten::Button2Click);
}

void TFormBearbeiten::setUpGrid()
{
    QTableView* view = ui->SGbearbeiten;
    m_grid = new StringGrid(
        view, m_table, RecordGridPainting(), StringGrid::AppendedRow::BecomesCurrent,
        [this] { SGbearbeitenClick(); }, this);
    GridHeaderRow* header = m_grid->header();
    header->setDefaultSectionSize(InitialColumnWidth);
    header->setRowHeight(InitialHeaderRowHeight);
    header->setBeforePaint([this] { Button1Click(); });

    m_widths = new ColumnWidthCache(m_table, AutoSizedColumns(), HeaderTextWidth(view->font()), this);
    connect(m_widths, &ColumnWidthCache::changed, header->viewport(), qOverload<>(&QWidget::update));
    view->installEventFilter(this);
}

void TFormBearbeiten::reportLoadFailure(const data::FileError& error)
{
    // Only a file that cannot be opened has its own box; anything else is a fault nobody expects.
    if (error.kind == data::FileError::Kind::OpenForReading)
        Dialogs::error(isVisible() ? this : nullptr, ReadErrorText());
    else
        ReportError(error.message(), isVisible() ? this : nullptr);
}

void TFormBearbeiten::FormCreate()
{
    if (const auto error = m_database.load())
        reportLoadFailure(*error);
}

void TFormBearbeiten::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (event->spontaneous())
        return;
    if (!m_shownBefore) {
        m_shownBefore = true;
        CentreOnScreen(this);
        ui->SGbearbeiten->setFocus();
    }
    FormShow();
}

void TFormBearbeiten::FormShow()
{
    // A change that could not be saved is written first and never dropped by the reload.
    const data::RecordDatabase::ReloadResult reload = m_database.reload();
    if (reload.error) {
        if (reload.keptUnsaved)
            Dialogs::error(this, UnsavedChangesText(*reload.error));
        else
            reportLoadFailure(*reload.error);
    }
    setWindowTitle(QStringLiteral("Datenbank: ") + data::RecordDatabase::fileName());
    SetBackground(this, grid::WindowGreen());
    BtanpassenClick();
}

void TFormBearbeiten::BtanpassenClick()
{
    // The header row's colour is the delegate's own.
    m_grid->header()->setRowHeight(grid::HeaderRowHeight);
    for (int column = 0; column < grid::ColumnCount; ++column)
        ui->SGbearbeiten->setColumnWidth(column, DisplayColumnWidths[size_t(column)]);
    for (int column = 0; column < grid::ColumnCount; ++column) {
        const QString header = DisplayHeaderText(column);
        if (m_table.cell(0, column) != header)
            m_table.setCell(0, column, header);
    }
}

bool TFormBearbeiten::BtcloseClick()
{
    if (const auto error = m_database.save()) {
        ReportError(error->message(), this);
        return false;
    }
    return true;
}

void TFormBearbeiten::Button1Click()
{
    for (const AutoSizeColumn& autoSize : AutoSizeColumns) {
        const int width = m_widths->widestText(autoSize.column) + autoSize.margin;
        if (ui->SGbearbeiten->columnWidth(autoSize.column) != width)
            ui->SGbearbeiten->setColumnWidth(autoSize.column, width);
    }
}

void TFormBearbeiten::SGbearbeitenClick()
{
    const GridCell cell = m_grid->currentCell();
    if (cell.row == m_table.rowCount() - 1)
        ui->Edit1->clear();
    else
        ui->Edit1->setText(m_table.cell(cell.row, cell.column));
}

void TFormBearbeiten::BtbearbeitenClick()
{
    const GridCell cell = m_grid->currentCell();
    if (m_table.rowCount() == 2) {
        Dialogs::notice(this, QStringLiteral("In diese Zeile können keine Daten eingefügt werden"));
        return;
    }
    m_table.setCell(cell.row, cell.column, ui->Edit1->text());
    // Text typed into the new-record row makes it a record: a fresh empty row
    // behind it keeps the next stored assessment from overwriting it.
    if (cell.row == m_table.rowCount() - 1)
        m_table.appendRow();
    if (!BtcloseClick())
        return;
    BtanpassenClick();
}

void TFormBearbeiten::BtDSloeschenClick()
{
    if (m_table.rowCount() == 2) {
        Dialogs::notice(this, QStringLiteral("Es ist kein Datensatz vorhanden."));
        return;
    }
    const GridCell cell = m_grid->currentCell();
    if (cell.row == m_table.rowCount() - 1) {
        Dialogs::notice(this, QStringLiteral("Die letzte Zeile kann nicht gelöscht werden."));
        return;
    }
    if (!Dialogs::question(this, QStringLiteral("Soll der Datensatz wirklich gelöscht werden?\r\n"
                                                "Er wird auch aus der Datenbankdatei gelöscht!")))
        return;
    m_table.deleteRow(cell.row);
    if (!BtcloseClick())
        return;
    BtanpassenClick();
}

void TFormBearbeiten::Button3Click()
{
    if (!Dialogs::question(this, QStringLiteral("Sollen wirklich alle Daten gelöscht werden?\r\n"
                                                "Die Daten werden auch aus der Datenbankdatei gelöscht!")))
        return;
    m_table.clearRecords();
    if (!BtcloseClick())
        return;
    close();
}

void TFormBearbeiten::BtspeichernClick()
{
    hide();
}

void TFormBearbeiten::Button2Click()
{
    MaximizeAndScale(this);
    // Cell sizes are not touched by the scaling.
    for (const grid::ColumnWidth& fit : FitColumnWidths)
        ui->SGbearbeiten->setColumnWidth(fit.column, fit.width);
    MaximizeAndScale(this);
}

bool TFormBearbeiten::eventFilter(QObject* watched, QEvent* event)
{
    // A new grid font (the screen fit scales it) changes every text width.
    if (watched == ui->SGbearbeiten && event->type() == QEvent::FontChange)
        m_widths->setTextWidth(HeaderTextWidth(ui->SGbearbeiten->font()));
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvanix::ui
