#include "ui/import/MeasuringDayWindow.h"

#include "data/records/StoredAssessment.h"
#include "ui/common/Appearance.h"
#include "ui/common/TypedDateTimeEdit.h"
#include "ui_MeasuringDayWindow.h"

#include <QShowEvent>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

MeasuringDayWindow::MeasuringDayWindow(const data::TextTable& records, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::MeasuringDayWindow>()), m_records(records)
{
    m_ui->setupUi(this);
    setFont(ArialFont(13));
    m_ui->CBoxKader->addItems(data::SquadNames());
    connect(m_ui->BtAnlegen, &QPushButton::clicked, this, &MeasuringDayWindow::choose);
    connect(m_ui->BtAbbrechen, &QPushButton::clicked, this, &MeasuringDayWindow::hide);
    connect(m_ui->CBoxKader, &QComboBox::currentIndexChanged, this, &MeasuringDayWindow::countMembers);
}

MeasuringDayWindow::~MeasuringDayWindow() = default;

QComboBox* MeasuringDayWindow::CBoxKader() const
{
    return m_ui->CBoxKader;
}

QDateTimeEdit* MeasuringDayWindow::DateTimePickerDate() const
{
    return m_ui->DateTimePickerDate;
}

QDateTimeEdit* MeasuringDayWindow::DateTimePickerTime() const
{
    return m_ui->DateTimePickerTime;
}

QLabel* MeasuringDayWindow::LabelAnzahl() const
{
    return m_ui->LabelAnzahl;
}

// Every showing starts from today and now, and counts the athletes anew.
void MeasuringDayWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    m_ui->DateTimePickerDate->setDate(now.date());
    m_ui->DateTimePickerTime->setTime(QTime(now.time().hour(), now.time().minute()));
    m_athletes.rebuild(m_records);
    countMembers();
    m_ui->CBoxKader->setFocus();
}

void MeasuringDayWindow::countMembers()
{
    const QString squad = m_ui->CBoxKader->currentText();
    const qsizetype count = m_athletes.squadMembers(squad).size();
    m_ui->LabelAnzahl->setText(count == 1 ? u"1 Sportler im Kader %1"_s.arg(squad)
                                          : u"%1 Sportler im Kader %2"_s.arg(count).arg(squad));
}

void MeasuringDayWindow::choose()
{
    // A date or time typed but not yet read is read now; a refused one keeps the window open.
    for (auto* field : {static_cast<TypedDateTimeEdit*>(m_ui->DateTimePickerDate),
                        static_cast<TypedDateTimeEdit*>(m_ui->DateTimePickerTime)}) {
        if (!field->takeTypedText())
            return;
    }
    hide();
    Q_EMIT chosen(m_ui->CBoxKader->currentText(), m_ui->DateTimePickerDate->date(),
                  m_ui->DateTimePickerTime->time());
}

} // namespace tolvanix::ui
