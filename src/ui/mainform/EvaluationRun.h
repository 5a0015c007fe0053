// One evaluation of the main window ("Auswertung"): checks the entries in a
// fixed order, computes and shows the results and offers to store them as a
// record of the record database. Before it stores, it asks about a record of
// the same athlete with the same test date and time, and about each measuring
// slip against the athlete's latest earlier assessment (No the default).
#pragma once

class QWidget;

namespace Ui {
class MainWindow;
}

namespace tolvanix::data {
class AthleteIndex;
class RecordDatabase;
} // namespace tolvanix::data

namespace tolvanix::ui {

class EvaluationRun
{
public:
    // `athletes` are those of the database's table, for the questions before storing.
    EvaluationRun(Ui::MainWindow& ui, QWidget& window, data::RecordDatabase& database,
                  const data::AthleteIndex& athletes);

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
    bool agreedToDuplicateAndSlips();

    Ui::MainWindow& m_ui;
    QWidget& m_window;
    data::RecordDatabase& m_database;
    const data::AthleteIndex& m_athletes;
};

} // namespace tolvanix::ui
