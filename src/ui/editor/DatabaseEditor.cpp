#include "DatabaseEditor.h"

#include "ColumnWidthCache.h"
#include "EditorColumns.h"
#include "RecordDatabase.h"
#include "RecordGridDelegate.h"
#include "RecordGridHeader.h"
#include "RecordTable.h"
#include "RecordTableModel.h"
#include "common/Dialogs.h"
#include "common/ErrorReport.h"
#include "common/ScreenFit.h"
#include "ui_DatabaseEditor.h"

#include <QFontMetrics>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

namespace tolvanix::ui {

using namespace editor;

namespace {

QFont PixelFont(int pixels, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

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

RecordTableModel* TFormBearbeiten::gridModel() const
{
    return m_model;
}

int TFormBearbeiten::headerRowHeight() const
{
    return m_header->rowHeight();
}

void TFormBearbeiten::setUpControls()
{
    setFont(PixelFont(11));
    setBackground(InitialWindowGreen());

    QPalette white = ui->PanelBearbeiten->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui->PanelBearbeiten->setPalette(white);
    ui->PanelBearbeiten->setAutoFillBackground(true);

    for (QWidget* button : {static_cast<QWidget*>(ui->Btspeichern), static_cast<QWidget*>(ui->Btbearbeiten),
                            static_cast<QWidget*>(ui->BtDSloeschen), static_cast<QWidget*>(ui->Button3)})
        button->setFont(PixelFont(13, true));
    ui->Button2->setFont(PixelFont(11));
    ui->Edit1->setFont(PixelFont(16, false, true));
    ui->SGbearbeiten->setFont(PixelFont(12));

    connect(ui->Btspeichern, &QPushButton::clicked, this, &TFormBearbeiten::BtspeichernClick);
    connect(ui->Btbearbeiten, &QPushButton::clicked, this, &TFormBearbeiten::BtbearbeitenClick);
    connect(ui->BtDSloeschen, &QPushButton::clicked, this, &TFormBearbeiten::BtDSloeschenClick);
    connect(ui->Button3, &QPushButton::clicked, this, &TFormBearbeiten::Button3Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TFormBearbeiten::Button2Click);
}

void TFormBearbeiten::setUpGrid()
{
    QTableView* grid = ui->SGbearbeiten;
    m_header = new RecordGridHeader(grid);
    grid->setHorizontalHeader(m_header);
    m_header->setDefaultSectionSize(InitialColumnWidth);
    m_header->setRowHeight(InitialHeaderRowHeight);
    m_header->setBeforePaint([this] { Button1Click(); });

    QHeaderView* rows = grid->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(0);
    rows->setDefaultSectionSize(RowHeight);

    grid->setItemDelegate(new RecordGridDelegate(grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(false);
    grid->setCornerButtonEnabled(false);
    grid->setWordWrap(false);

    m_model = new RecordTableModel(m_table, this);
    // The current cell is noted before the view and its selection move it
    // (connected ahead of them), and put back after they are done.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &TFormBearbeiten::keepCurrentCell);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TFormBearbeiten::keepCurrentCell);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, &TFormBearbeiten::keepCurrentCell);
    grid->setModel(m_model);
    // Row 0 is the header row: the horizontal header shows it, the cell rows start at 1.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        ui->SGbearbeiten->setRowHidden(0, true);
        restoreCurrentCell();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TFormBearbeiten::restoreCurrentCell);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormBearbeiten::onCurrentChanged);
    // A click on the cell that is already current reads it again, as any click does.
    connect(grid, &QAbstractItemView::pressed, this, &TFormBearbeiten::onCurrentChanged);

    m_widths = new ColumnWidthCache(m_table, AutoSizedColumns(), HeaderTextWidth(grid->font()), this);
    connect(m_widths, &ColumnWidthCache::changed, m_header->viewport(), qOverload<>(&QWidget::update));
    grid->installEventFilter(this);

    grid->setRowHidden(0, true);
    moveCurrentCell(Cell{});
}

void TFormBearbeiten::setBackground(const QColor& colour)
{
    QPalette background = palette();
    background.setColor(QPalette::Window, colour);
    setPalette(background);
    setAutoFillBackground(true);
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
        if (const QScreen* screen = this->screen())
            move(screen->geometry().center() - QRect(QPoint(), frameGeometry().size()).center());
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
    setBackground(WindowGreen());
    BtanpassenClick();
}

void TFormBearbeiten::BtanpassenClick()
{
    // The header row's colour is the delegate's own.
    m_header->setRowHeight(HeaderRowHeight);
    for (int column = 0; column < GridColumnCount; ++column)
        ui->SGbearbeiten->setColumnWidth(column, DisplayColumnWidths[size_t(column)]);
    for (int column = 0; column < GridColumnCount; ++column) {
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
    const Cell cell = currentCell();
    if (cell.row == m_table.rowCount() - 1)
        ui->Edit1->clear();
    else
        ui->Edit1->setText(m_table.cell(cell.row, cell.column));
}

void TFormBearbeiten::BtbearbeitenClick()
{
    const Cell cell = currentCell();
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
    const Cell cell = currentCell();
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
    for (const ColumnWidth& fit : FitColumnWidths)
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

TFormBearbeiten::Cell TFormBearbeiten::currentCell() const
{
    const QModelIndex current = ui->SGbearbeiten->currentIndex();
    if (!current.isValid() || current.row() < 1)
        return Cell{};
    return Cell{current.row(), current.column()};
}

void TFormBearbeiten::moveCurrentCell(Cell cell)
{
    const QModelIndex index = m_model->index(cell.row, cell.column);
    if (!index.isValid())
        return;
    ++m_quiet;
    ui->SGbearbeiten->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    --m_quiet;
}

void TFormBearbeiten::keepCurrentCell()
{
    m_keptCell = currentCell();
    ++m_quiet;
}

// After the rows changed the current cell keeps its place; only when that
// place is gone does it move into the grid, which counts as a new current cell.
void TFormBearbeiten::restoreCurrentCell()
{
    --m_quiet;
    const Cell kept = m_keptCell;
    const Cell cell{std::clamp(kept.row, 1, m_table.rowCount() - 1),
                    std::clamp(kept.column, 0, GridColumnCount - 1)};
    moveCurrentCell(cell);
    if (cell.row != kept.row || cell.column != kept.column)
        SGbearbeitenClick();
}

void TFormBearbeiten::onRowsInserted(int first, int last)
{
    Q_UNUSED(first);
    if (last != m_table.rowCount() - 1) {
        restoreCurrentCell();
        return;
    }
    // A row appended to the table (a stored record) becomes current in the
    // same column, as AppendGridRow makes it.
    --m_quiet;
    const Cell appended{last, m_keptCell.column};
    moveCurrentCell(appended);
    ui->SGbearbeiten->scrollTo(m_model->index(appended.row, appended.column));
    SGbearbeitenClick();
}

void TFormBearbeiten::onCurrentChanged()
{
    if (m_quiet == 0)
        SGbearbeitenClick();
}

} // namespace tolvanix::ui
