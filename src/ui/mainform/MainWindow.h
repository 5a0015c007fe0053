// The main window "Tolvanix 3.4" (object name TStartfenster): start screen, entry form for one athlete,
// result display, and the hub from which every other window is opened. The
// controls are the state; other windows read them through displayedTexts().
//
// The form's handlers and what serves them here: FormCreate → setUp,
// ffnen1Click → showEntry, Button1Click → quickStart, Beenden1Click → quit,
// Daten1Click → enableNewEntryItem, NeueEingabe1Click/ButtonNeuClick →
// clearEntry, LabelBMI2Click → explainBodyMassIndex, LabelAnmerkungClick →
// shrinkRemark, MemoAnmerkungChange → remarkChanged, Button2Click →
// fitToScreen, FormResize → setLogoSize, Image1Click/BtInternetClick →
// openWebAddress, BtAuswertungClick → evaluate; the handlers that open
// another window emit its request signal. Typing into "Name" offers the
// athletes of the record table (AthletePicker); choosing one fills the
// athlete's fields (fillFromAthlete).
#pragma once

#include "ui/mainform/MainWindowTexts.h"

#include <QMainWindow>
#include <memory>

namespace Ui {
class MainWindow;
}

namespace tolvanix::data {
class RecordDatabase;
}

namespace tolvanix::ui {

class AthletePicker;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The evaluation run stores its records in `database`.
    explicit MainWindow(data::RecordDatabase& database, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Entries and results exactly as shown.
    MainWindowTexts displayedTexts() const;
    // The offers of the athletes under "Name".
    AthletePicker& athletePicker() { return *m_picker; }

Q_SIGNALS:
    // The window asks for another window to be shown (or the info box).
    void editorRequested();
    void importRequested();
    void measuringDayRequested(); // "Daten" → "Messtag …"
    void historyRequested();      // "Daten" → "Verlauf …"
    void squadRequested();        // "Daten" → "Kaderübersicht"
    void printoutRequested();     // the printout sheet, then the printer choice on top
    void manualRequested();
    void helpRequested();
    void infoRequested();
    // The results and entries on show were replaced: by an evaluation, or
    // emptied for a new entry.
    void shownAssessmentChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    void applyDesignFonts();
    void applyDesignColours();
    void connectHandlers();
    void clearEntry();
    void fitLabelsToText();
    void setLogoSize();
    void centrePanelMain();
    void replaceTabsInRemark();
    bool isEntryField(const QWidget* widget) const;

    void showEntry();
    void quickStart();
    void quit();
    void enableNewEntryItem();
    void openWebAddress();
    void explainBodyMassIndex();
    void shrinkRemark();
    void remarkChanged();
    void fitToScreen();
    void evaluate();
    void fillFromAthlete(int athlete);

    std::unique_ptr<Ui::MainWindow> m_ui;
    data::RecordDatabase& m_database;
    AthletePicker* m_picker = nullptr;
    bool m_clearing = false;
};

} // namespace tolvanix::ui
