// The batch import window "Import" (object name TFormImport): loads an import file into its grid
// SGImport each time it goes from hidden to shown, evaluates every row
// ("Berechnung"), lets the user correct single cells through Edit3 and
// "Bearbeiten", and after a complete run saves the grid, taken over into the
// record database's header texts, to a file of the user's choice. Created
// once at program start, then only shown and hidden.
//
// The form's handlers and what serves them here: FormCreate → setUp,
// Button1Click → evaluate (and saveResult), SGImportClick → showCurrentCell,
// Button2Click → takeOverCorrection, btDbanpassenClick → fitToScreen.
//
// With the record database (the program's windows; not in tests of the grid
// alone) it also serves a test day: "In Datenbank übernehmen" →
// takeOverIntoDatabase after a run without faults; "Messtag …" asks for the
// choice (measuringDayRequested), which startMeasuringDay fills in; Return in
// Edit3 → storeTypedAndMoveOn (standing, sitting, mass, the next athlete's
// standing); EditSportler offers the record file's athletes → addAthlete;
// "Zeile entfernen" → removeCurrentRow; "Als Importdatei speichern …" →
// saveAsImportFile; "Messbogen drucken …" → measuringSheetRequested. The
// status line LabelZuletzt and each row's tooltip show the athlete's
// previous measurement.
#pragma once

#include "data/import/BatchEvaluation.h"
#include "data/import/ImportTable.h"

#include <QDate>
#include <QTime>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class ImportWindow;
}

namespace tolvanix::data {
class RecordDatabase;
}

namespace tolvanix::ui {

class AthletePicker;
class MeasuringSheet;
class StringGrid;

class ImportWindow : public QWidget
{
    Q_OBJECT

public:
    // Without `database` the window only loads, evaluates and saves files.
    explicit ImportWindow(QWidget* parent = nullptr, data::RecordDatabase* database = nullptr);
    ~ImportWindow() override;

    QTableView* SGImport() const;
    QLineEdit* Edit3() const;
    QLabel* Label1() const;
    QPushButton* Button1() const;
    QPushButton* Button2() const;
    QPushButton* btDbanpassen() const;
    QWidget* panel() const;
    QPushButton* BtUebernehmen() const;
    QLabel* LabelZuletzt() const;
    QLineEdit* EditSportler() const;
    AthletePicker* athletePicker() const { return m_picker; }

    data::ImportTable& importTable() { return m_table; }
    const data::WorkingTable& StringGrid2() const { return m_working; }
    int headerRowHeight() const;

    // "Today" for the dates of the run; the system date when not set.
    void setToday(data::BatchEvaluator::Clock today) { m_today = std::move(today); }

    // Handlers of the window's controls.
    void evaluate();
    void saveResult();
    void showCurrentCell();
    void takeOverCorrection();
    void fitToScreen();
    void takeOverIntoDatabase();
    void storeTypedAndMoveOn();
    void addAthlete(int athlete);
    void addTypedAthlete();
    void removeCurrentRow();
    void saveAsImportFile();

    // The grid becomes the squad's test day; the window then shows without
    // asking for a file, the cursor on the first standing height.
    void startMeasuringDay(const QString& squad, const QDate& testDate, const QTime& testTime);
    // The grid's athletes as a measuring sheet.
    MeasuringSheet measuringSheet() const;
    // The name the PDF file's dialog offers ("Messbogen_U15_2026-12-14.pdf").
    QString measuringSheetFileName() const;

Q_SIGNALS:
    void measuringDayRequested();
    void measuringSheetRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUp();
    void FormShow();
    void setUpControls();
    void setUpGrid();
    void followBottomEdge();
    void moveToFaultyCell(int row, int column);
    QWidget* boxParent();
    void setUpTestDay();
    bool writeGridTo(const QString& chosen, QWidget* boxParent);
    void showPreviousMeasurement();
    QString previousMeasurementText(int row) const;
    QDate today() const;
    int appendRow(const QStringList& cells);
    void gridChanged();

    std::unique_ptr<Ui::ImportWindow> m_ui;
    data::ImportTable m_table;
    data::WorkingTable m_working; // StringGrid2, never shown
    data::BatchEvaluator::Clock m_today;
    StringGrid* m_grid = nullptr;
    QString m_importFolder; // where the open dialog starts: the folder of the last import
    QString m_saveFolder;   // where the save dialog starts
    bool m_shownBefore = false;
    data::RecordDatabase* m_database = nullptr;
    AthletePicker* m_picker = nullptr;
    bool m_skipNextLoad = false; // the grid was filled for this showing
    bool m_runComplete = false;  // the last run had no fault and nothing changed since
    bool m_applyingRun = false;
    // The test day the grid was filled for.
    struct MeasuringDay
    {
        QString squad;
        QDate testDate;
        QTime testTime;
    };
    std::optional<MeasuringDay> m_measuringDay;
};

} // namespace tolvanix::ui
