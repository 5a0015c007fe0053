// The choice of a test day "Messtag" (object name TFormMesstag): a squad of
// the organisation, the test date and the time. "Messtag anlegen" hands them
// on (chosen) and closes; the import window then shows the squad's grid.
// Non-modal, like every window of the program; Return chooses, Escape closes.
//
// The form's handlers and what serves them here: BtAnlegenClick → choose,
// BtAbbrechenClick → hide, CBoxKaderChange → countMembers.
#pragma once

#include "data/records/AthleteIndex.h"

#include <QDate>
#include <QDialog>
#include <QTime>
#include <memory>

class QComboBox;
class QDateTimeEdit;
class QLabel;

namespace Ui {
class MeasuringDayWindow;
}

namespace tolvanix::data {
class TextTable;
}

namespace tolvanix::ui {

class MeasuringDayWindow : public QDialog
{
    Q_OBJECT

public:
    // The squads are the organisation's; `records` tells how many athletes each has.
    explicit MeasuringDayWindow(const data::TextTable& records, QWidget* parent = nullptr);
    ~MeasuringDayWindow() override;

    QComboBox* CBoxKader() const;
    QDateTimeEdit* DateTimePickerDate() const;
    QDateTimeEdit* DateTimePickerTime() const;
    QLabel* LabelAnzahl() const;

    void choose();
    void countMembers();

Q_SIGNALS:
    void chosen(const QString& squad, const QDate& testDate, const QTime& testTime);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::MeasuringDayWindow> m_ui;
    const data::TextTable& m_records;
    data::AthleteIndex m_athletes;
};

} // namespace tolvanix::ui
