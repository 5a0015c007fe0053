// The database editor "Bearbeiten" (object name TFormBearbeiten): shows the record table in its grid
// SGbearbeiten and lets the user change single cells, delete one record or
// all of them; the file is rewritten after each change. The window is created
// once at program start (which loads the table) and only hidden and shown
// afterwards; every showing reloads the table from the file.
//
// The form's handlers and what serves them here: FormCreate → setUp,
// SGbearbeitenClick → showCurrentCell, BtbearbeitenClick → changeCurrentCell,
// BtDSloeschenClick → deleteCurrentRecord, Button3Click → deleteAllRecords,
// BtVerlaufClick → requestHistory, BtspeichernClick → goBack, Button2Click →
// fitToScreen.
//
// A change that could not be saved stays in the table; closing the window or
// the program then asks whether to save it, drop it or stay (mayClose).
// Records whose file line holds more than the grid shows (more than 18
// fields, broken characters) are marked; a load names them once, and
// changing or deleting one asks first, naming what would be lost.
#pragma once

#include "data/records/RecordDatabase.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QTableView;

namespace Ui {
class DatabaseEditorWindow;
}

namespace tolvanix::data {
struct FileError;
class RecordTable;
} // namespace tolvanix::data

namespace tolvanix::ui {

class StringGrid;

namespace editor {
class ColumnWidthCache;
}

class DatabaseEditorWindow : public QWidget
{
    Q_OBJECT

public:
    // Loads the table from the file (setUp); a failure shows the read error box.
    DatabaseEditorWindow(data::RecordTable& table, data::RecordDatabase& database, QWidget* parent = nullptr);
    ~DatabaseEditorWindow() override;

    QTableView* SGbearbeiten() const;
    QLineEdit* Edit1() const;
    editor::ColumnWidthCache* columnWidths() const { return m_widths; }
    int headerRowHeight() const;

    // Internal operations: the design column widths, the rewrite of the file
    // with the changes not yet saved (false when it could not be written) and
    // the column auto-size.
    void applyDesignColumnWidths();
    bool saveRecordTable();
    void autoSizeColumns();

    // The edit box holds a text the user typed and has not yet written into
    // the table: a reload of the file waits for it.
    bool hasTypedCellText() const;

    // Handlers of the window's controls.
    void showCurrentCell();
    void changeCurrentCell();
    void deleteCurrentRecord();
    void deleteAllRecords();
    void requestHistory();
    void fitToScreen();
    void goBack();

    // While a change is not saved: asks "Speichern", "Verwerfen" or
    // "Abbrechen"; true when the window or the program may close now.
    bool mayClose();

Q_SIGNALS:
    // "Verlauf": the history of the athlete in this table row (-1: none current).
    void historyRequested(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    void FormShow();
    void setUpControls();
    void setUpGrid();
    void reportLoadFailure(const data::FileError& error);
    // Reads the record file off the GUI thread, with a progress dialog when it
    // takes a while; nothing when the user cancelled.
    std::optional<data::RecordDatabase::LoadedFile> readRecordFile(QWidget* dialogParent);
    int scaledToFont(int designSize) const;
    // Reports a failed save (the change is kept) or a record that another
    // program changed meanwhile (the table was reloaded, `typed` stays in the
    // edit box); true when the change is in the file.
    bool saved(const data::RecordDatabase::SaveResult& result, const QString& typed = QString());
    // Names the lossy lines of the file, when they are not those named last.
    void reportLossyLines();
    // For a lossy record: asks whether to change (or delete) it all the same.
    bool acceptLoss(int row);

    std::unique_ptr<Ui::DatabaseEditorWindow> m_ui;
    data::RecordTable& m_table;
    data::RecordDatabase& m_database;
    StringGrid* m_grid = nullptr;
    editor::ColumnWidthCache* m_widths = nullptr;
    bool m_shownBefore = false;
    QList<int> m_reportedLossyRows;
};

} // namespace tolvanix::ui
