// The main window's entries and results as they stand on screen. The
// evaluation run stores them as one record; the printout sheet shows them.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace Ui {
class MainWindow;
}

namespace tolvanix::ui {

struct MainWindowTexts
{
    QString testDate;             // DateTimePickerDate, "dd.MM.yyyy"
    QString testTime;             // DateTimePickerTime, "HH:mm"
    QString sex;                  // CBoxGeschlecht: "männlich" or "weiblich"
    QString surname;              // editName
    QString firstName;            // editVorname
    QString birthDate;            // DateTimePickerGeb, "dd.MM.yyyy"
    QString squad;                // CBoxKader
    QString sport;                // EditSport
    QString remark;               // MemoAnmerkung, line breaks as "\n"
    QString standingHeight;       // EditHoSt as typed
    QString sittingHeight;        // EditHoSi as typed
    QString bodyMass;             // EditMasse as typed
    QString bodyMassIndex;        // LabelBMI2
    QString ageAtPhv;             // EditWaSchub
    QString adultHeight;          // EditGeschEH
    QString percentOfAdultHeight; // EditProzEH
    QString growthReserve;        // EditWaReserve
    QString maturityClass;        // LabelReife
    QString maturityDescription;  // LabelReifeText

    // The 18 cells of one record, in the record database's column order.
    QStringList recordCells() const;
};

QString DateText(const QDate& date); // 13.05.2016
QString TimeText(const QTime& time); // 09:05

MainWindowTexts ReadMainWindowTexts(const Ui::MainWindow& ui);

} // namespace tolvanix::ui
