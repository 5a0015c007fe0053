#include "ui/editor/DatabaseEditorWindow.h"

#include "data/records/RecordDatabase.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "data/work/TaskProgress.h"
#include "ui/common/Appearance.h"
#include "ui/common/BackgroundWork.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ErrorReport.h"
#include "ui/common/GridHeaderRow.h"
#include "ui/common/RecordFileText.h"
#include "ui/common/ScreenFit.h"
#include "ui/common/StringGrid.h"
#include "ui/common/TextGridModel.h"
#include "ui/editor/ColumnWidthCache.h"
#include "ui/editor/EditorColumns.h"
#include "ui_DatabaseEditorWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QShowEvent>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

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

QString KeptChangeText(const data::FileError& error)
{
    return ErrorReportText(error.message()) +
           QStringLiteral("\n\nDie Änderung bleibt in der Tabelle erhalten und wird beim nächsten Speichern "
                          "erneut in die Datei geschrieben.");
}

QString ConflictText()
{
    return QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Programm geändert oder gelöscht. "
                          "Ihre Änderung wurde deshalb nicht gespeichert.\n\nDie Tabelle zeigt jetzt den "
                          "aktuellen Inhalt der Datei ") +
           data::RecordDatabase::fileName() +
           QStringLiteral("; ein eingegebener Text steht weiter im Eingabefeld.");
}

QString UnsavedOnCloseText()
{
    return QStringLiteral(
        "Die letzten Änderungen an der Datenbank sind noch nicht gespeichert; beim Schließen "
        "gingen sie verloren.\n\nSollen sie jetzt gespeichert werden?");
}

// What a lossy line holds beyond its row: "die Felder 19 bis 20 („Ski“, „alpin“)".
QString LostPartText(const data::LineLoss& loss)
{
    QStringList parts;
    const int extra = loss.fieldCount - data::ColumnCount;
    if (extra > 0) {
        QStringList quoted;
        for (const QString& field : loss.extraFields.mid(0, 5))
            quoted.append(u"„"_s + field + u"“"_s);
        if (loss.extraFields.size() > 5)
            quoted.append(u"…"_s);
        parts.append((extra == 1 ? u"das Feld 19"_s : u"die Felder 19 bis %1"_s.arg(loss.fieldCount)) +
                     u" ("_s + quoted.join(u", "_s) + u')');
    }
    if (loss.brokenBytes)
        parts.append(u"Bytes, die keine gültigen Zeichen sind (die Tabelle zeigt „\uFFFD“)"_s);
    return parts.join(u" sowie "_s);
}

QString LossyLinesText(const data::RecordTable& table, const QList<int>& rows)
{
    constexpr int kListed = 10;
    QString text = rows.size() == 1
                       ? u"In der Datei %1 lässt sich 1 Zeile nicht als 18 Felder lesen:\n"_s.arg(
                             data::RecordDatabase::fileName())
                       : u"In der Datei %1 lassen sich %2 Zeilen nicht als 18 Felder lesen:\n"_s
                             .arg(data::RecordDatabase::fileName())
                             .arg(rows.size());
    for (const int row : rows.mid(0, kListed))
        text += u"Zeile %1: %2\n"_s.arg(row + 1).arg(LostPartText(*data::LossOfRow(table, row)));
    if (rows.size() > kListed)
        text += u"… und %1 weitere\n"_s.arg(rows.size() - kListed);
    return text +
           u"\nDie Tabelle zeigt sie rot hinterlegt. Beim Speichern bleiben sie in der Datei unverändert, "
           u"solange ihr Datensatz nicht geändert oder gelöscht wird."_s;
}

QString RecordsKeptText(int count)
{
    return (count == 1 ? QStringLiteral("Ein Datensatz, den ein anderes Programm inzwischen gespeichert hat, "
                                        "wurde nicht gelöscht.")
                       : QStringLiteral("%1 Datensätze, die ein anderes Programm inzwischen gespeichert hat, "
                                        "wurden nicht gelöscht.")
                             .arg(count));
}

} // namespace

DatabaseEditorWindow::DatabaseEditorWindow(data::RecordTable& table, data::RecordDatabase& database,
                                           QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::DatabaseEditorWindow>()), m_table(table),
      m_database(database)
{
    m_ui->setupUi(this);
    // A window of its own even when the main window is its parent.
    setWindowFlag(Qt::Window);
    setUpControls();
    setUpGrid();
    setUp();
}

DatabaseEditorWindow::~DatabaseEditorWindow() = default;

QTableView* DatabaseEditorWindow::SGbearbeiten() const
{
    return m_ui->SGbearbeiten;
}

QLineEdit* DatabaseEditorWindow::Edit1() const
{
    return m_ui->Edit1;
}

int DatabaseEditorWindow::headerRowHeight() const
{
    return m_grid->header()->rowHeight();
}

void DatabaseEditorWindow::setUpControls()
{
    ApplyGridWindowLook(this, m_ui->PanelBearbeiten);

    for (QWidget* button :
         {static_cast<QWidget*>(m_ui->Btspeichern), static_cast<QWidget*>(m_ui->Btbearbeiten),
          static_cast<QWidget*>(m_ui->BtDSloeschen), static_cast<QWidget*>(m_ui->Button3)})
        SetDesignFont(button, 13, true);
    SetDesignFont(m_ui->Button2, 11, false);
    QFont italic = ArialFont(16);
    italic.setItalic(true);
    m_ui->Edit1->setFont(italic);
    SetDesignFont(m_ui->SGbearbeiten, GridFontPixelSize, false);

    connect(m_ui->Btspeichern, &QPushButton::clicked, this, &DatabaseEditorWindow::goBack);
    connect(m_ui->Btbearbeiten, &QPushButton::clicked, this, &DatabaseEditorWindow::changeCurrentCell);
    connect(m_ui->BtDSloeschen, &QPushButton::clicked, this, &DatabaseEditorWindow::deleteCurrentRecord);
    connect(m_ui->Button3, &QPushButton::clicked, this, &DatabaseEditorWindow::deleteAllRecords);
    connect(m_ui->Button2, &QPushButton::clicked, this, &DatabaseEditorWindow::fitToScreen);
    SetDesignFont(m_ui->BtVerlauf, 13, true);
    connect(m_ui->BtVerlauf, &QPushButton::clicked, this, &DatabaseEditorWindow::requestHistory);
}

void DatabaseEditorWindow::setUpGrid()
{
    QTableView* view = m_ui->SGbearbeiten;
    m_grid = new StringGrid(
        view, m_table, RecordGridPainting(), StringGrid::AppendedRow::BecomesCurrent,
        [this] { showCurrentCell(); }, this);
    GridHeaderRow* header = m_grid->header();
    header->setDefaultSectionSize(InitialColumnWidth);
    header->setRowHeight(InitialHeaderRowHeight);
    header->setBeforePaint([this] { autoSizeColumns(); });

    m_widths = new ColumnWidthCache(m_table, AutoSizedColumns(), HeaderTextWidth(view->font()), this);
    connect(m_widths, &ColumnWidthCache::changed, header->viewport(), qOverload<>(&QWidget::update));
    view->installEventFilter(this);
}

void DatabaseEditorWindow::reportLoadFailure(const data::FileError& error)
{
    // Only a file that cannot be opened has its own box; anything else is a fault nobody expects.
    if (error.kind == data::FileError::Kind::OpenForReading)
        Dialogs::error(isVisible() ? this : nullptr, ReadErrorText());
    else
        ReportError(error.message(), isVisible() ? this : nullptr);
}

std::optional<data::RecordDatabase::LoadedFile> DatabaseEditorWindow::readRecordFile(QWidget* dialogParent)
{
    // A file of fewer than about 80,000 records is read in well under half a second.
    constexpr qint64 kQuickFileSize = 8 << 20;
    if (QFileInfo(m_database.filePath()).size() < kQuickFileSize)
        return m_database.readFile();
    std::optional<data::RecordDatabase::LoadedFile> file;
    if (!BackgroundWork::run(dialogParent, QStringLiteral("Die Datenbank wird gelesen …"),
                             [&](data::TaskProgress& progress) { file = m_database.readFile(&progress); }))
        return std::nullopt;
    return file;
}

void DatabaseEditorWindow::setUp()
{
    // A cancelled read leaves the table empty; the file is then read again before a save.
    std::optional<data::RecordDatabase::LoadedFile> file = readRecordFile(nullptr);
    if (!file)
        return;
    if (const auto error = m_database.adopt(std::move(*file)))
        reportLoadFailure(*error);
    else
        reportLossyLines();
}

void DatabaseEditorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (StartShowing(this, event, m_shownBefore, m_ui->SGbearbeiten))
        FormShow();
}

void DatabaseEditorWindow::FormShow()
{
    // A change that could not be saved is written first and never dropped by the reload.
    const QString typed = m_ui->Edit1->text();
    const data::RecordDatabase::ReloadResult reload =
        m_database.reload([this] { return readRecordFile(this); });
    if (reload.error) {
        if (reload.keptUnsaved)
            Dialogs::error(this, UnsavedChangesText(*reload.error));
        else
            reportLoadFailure(*reload.error);
    } else {
        reportLossyLines();
    }
    setWindowTitle(DatabaseCaption(m_database.filePath()));
    SetBackground(this, grid::WindowGreen());
    applyDesignColumnWidths();
    // The file may hold other texts now; the edit box shows what is on screen,
    // unless it holds the text of a change that could not be made.
    if (reload.conflict) {
        m_ui->Edit1->setText(typed);
        Dialogs::notice(this, ConflictText());
    } else {
        showCurrentCell();
    }
}

void DatabaseEditorWindow::applyDesignColumnWidths()
{
    // The header row's colour is the delegate's own.
    m_grid->header()->setRowHeight(scaledToFont(grid::HeaderRowHeight));
    for (int column = 0; column < grid::ColumnCount; ++column)
        m_ui->SGbearbeiten->setColumnWidth(column, scaledToFont(DisplayColumnWidths[size_t(column)]));
    for (int column = 0; column < grid::ColumnCount; ++column) {
        const QString header = DisplayHeaderText(column);
        if (m_table.cell(0, column) != header)
            m_table.setCell(0, column, header);
    }
}

int DatabaseEditorWindow::scaledToFont(int designSize) const
{
    // The design sizes suit the design font; after the screen fit the font is
    // larger, and the sizes grow with it so that no number or header is cut.
    return ScaleByMulDiv(designSize, m_ui->SGbearbeiten->font().pixelSize(), GridFontPixelSize);
}

bool DatabaseEditorWindow::saveRecordTable()
{
    data::RecordDatabase::SaveResult result;
    result.error = m_database.save();
    return saved(result);
}

bool DatabaseEditorWindow::saved(const data::RecordDatabase::SaveResult& result, const QString& typed)
{
    if (result.error) {
        showCurrentCell();
        Dialogs::error(this, KeptChangeText(*result.error));
        return false;
    }
    if (result.conflict) {
        // The table is the file's content again; what the user typed is not lost.
        m_ui->Edit1->setText(typed);
        applyDesignColumnWidths();
        Dialogs::notice(this, ConflictText());
        return false;
    }
    // The current cell may hold another text now (a row moved up, a reload).
    showCurrentCell();
    return true;
}

void DatabaseEditorWindow::reportLossyLines()
{
    QList<int> rows;
    const data::detail::TextRows& all = m_table.rows();
    for (int r = 1; r < all.size(); ++r) {
        if (all.flags(r) & data::detail::RowLineLossy)
            rows.append(r);
    }
    if (rows == m_reportedLossyRows)
        return;
    m_reportedLossyRows = rows;
    if (!rows.isEmpty())
        Dialogs::notice(isVisible() ? this : nullptr, LossyLinesText(m_table, rows));
}

bool DatabaseEditorWindow::acceptLoss(int row)
{
    const std::optional<data::LineLoss> loss = data::LossOfRow(m_table, row);
    if (!loss)
        return true;
    return Dialogs::question(this, u"Zeile %1 der Datei enthält mehr, als die Tabelle zeigt: %2. Wird der "
                                   u"Datensatz geändert, schreibt das Programm die Zeile neu, und das geht "
                                   u"verloren.\n\nSoll der Datensatz trotzdem geändert werden?"_s.arg(row + 1)
                                       .arg(LostPartText(*loss)));
}

void DatabaseEditorWindow::goBack()
{
    if (mayClose())
        hide();
}

bool DatabaseEditorWindow::mayClose()
{
    if (!m_database.hasUnsavedChanges())
        return true;
    QWidget* parent = isVisible() ? this : parentWidget();
    switch (Dialogs::message(parent, BoxIcon::Warning, UnsavedOnCloseText(), BoxButtons::SaveDiscardCancel)) {
    case BoxAnswer::Save:
        return saveRecordTable();
    case BoxAnswer::Discard:
        if (const std::optional<data::FileError> error = m_database.discardUnsavedChanges())
            reportLoadFailure(*error);
        return true;
    default:
        return false;
    }
}

void DatabaseEditorWindow::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void DatabaseEditorWindow::autoSizeColumns()
{
    for (const AutoSizeColumn& autoSize : AutoSizeColumns) {
        const int width = m_widths->widestText(autoSize.column) + autoSize.margin;
        if (m_ui->SGbearbeiten->columnWidth(autoSize.column) != width)
            m_ui->SGbearbeiten->setColumnWidth(autoSize.column, width);
    }
}

bool DatabaseEditorWindow::hasTypedCellText() const
{
    return m_ui->Edit1->isModified();
}

void DatabaseEditorWindow::showCurrentCell()
{
    const GridCell cell = m_grid->currentCell();
    if (cell.row == m_table.rowCount() - 1)
        m_ui->Edit1->clear();
    else
        m_ui->Edit1->setText(m_table.cell(cell.row, cell.column));
}

void DatabaseEditorWindow::changeCurrentCell()
{
    const GridCell cell = m_grid->currentCell();
    if (m_table.rowCount() == 2) {
        Dialogs::notice(this, QStringLiteral("In diese Zeile können keine Daten eingefügt werden"));
        return;
    }
    if (!acceptLoss(cell.row))
        return;
    // Text typed into the new-record row makes it a record with a fresh
    // empty row behind it, so that the next stored assessment cannot overwrite it.
    const QString typed = m_ui->Edit1->text();
    if (!saved(m_database.changeCell(cell.row, cell.column, typed), typed))
        return;
    applyDesignColumnWidths();
}

void DatabaseEditorWindow::deleteCurrentRecord()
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
    QString question = QStringLiteral("Soll der Datensatz wirklich gelöscht werden?\r\n"
                                      "Er wird auch aus der Datenbankdatei gelöscht!");
    if (const std::optional<data::LineLoss> loss = data::LossOfRow(m_table, cell.row)) {
        question += u"\r\n\r\nZeile %1 der Datei enthält mehr, als die Tabelle zeigt: %2. Das geht mit dem "
                    u"Datensatz verloren."_s.arg(cell.row + 1)
                        .arg(LostPartText(*loss));
    }
    if (!Dialogs::question(this, question))
        return;
    const QString typed = m_ui->Edit1->text();
    if (!saved(m_database.deleteRecord(cell.row), typed))
        return;
    applyDesignColumnWidths();
}

void DatabaseEditorWindow::requestHistory()
{
    Q_EMIT historyRequested(m_ui->SGbearbeiten->currentIndex().row());
}

void DatabaseEditorWindow::deleteAllRecords()
{
    QString question = QStringLiteral("Sollen wirklich alle Daten gelöscht werden?\r\n"
                                      "Die Daten werden auch aus der Datenbankdatei gelöscht!");
    int lossy = 0;
    for (int r = 1; r < m_table.rowCount() - 1; ++r)
        lossy += (m_table.rows().flags(r) & data::detail::RowLineLossy) != 0;
    if (lossy > 0) {
        question += lossy == 1
                        ? u"\r\n\r\nEine Zeile der Datei enthält mehr, als die Tabelle zeigt; auch das "
                          u"geht verloren."_s
                        : u"\r\n\r\n%1 Zeilen der Datei enthalten mehr, als die Tabelle zeigt; auch das "
                          u"geht verloren."_s.arg(lossy);
    }
    if (!Dialogs::question(this, question))
        return;
    const QString typed = m_ui->Edit1->text();
    const data::RecordDatabase::SaveResult result = m_database.deleteAll();
    if (!saved(result, typed))
        return;
    if (result.recordsKept > 0) {
        applyDesignColumnWidths();
        Dialogs::notice(this, RecordsKeptText(result.recordsKept));
    }
    close();
}

void DatabaseEditorWindow::fitToScreen()
{
    MaximizeAndScale(this);
    // Cell sizes are not touched by the scaling.
    for (const grid::ColumnWidth& fit : FitColumnWidths)
        m_ui->SGbearbeiten->setColumnWidth(fit.column, fit.width);
    MaximizeAndScale(this);
    m_grid->header()->setRowHeight(scaledToFont(grid::HeaderRowHeight));
}

bool DatabaseEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A new grid font (the screen fit scales it) changes every text width.
    if (watched == m_ui->SGbearbeiten && event->type() == QEvent::FontChange)
        m_widths->setTextWidth(HeaderTextWidth(m_ui->SGbearbeiten->font()));
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvanix::ui
