// One evaluation of the main window ("Auswertung"): checks the entries in a
// fixed order, computes and shows the results and offers to store them as a
// record of the record database.
#pragma once

class QWidget;

namespace Ui {
class MainWindow;
}

namespace tolvanix::data {
class RecordDatabase;
}

namespace tolvanix::ui {

class EvaluationRun
{
public:
    EvaluationRun(Ui::MainWindow& ui, QWidget& window, data::RecordDatabase& database);

    // True when the run got as far as showing its results.
    bool run();

private:
    enum class Checks
    {
        Passed,
        Failed,     // a message was shown; the run ends
        Unreadable, // a measurement is no number; the conversion stage reports it
    };

    Checks checkEntries();
    bool computeAndShow();
    void offerToStore();

    Ui::MainWindow& m_ui;
    QWidget& m_window;
    data::RecordDatabase& m_database;
};

} // namespace tolvanix::ui
