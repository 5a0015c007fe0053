#include "ui/mainform/MainWindowTexts.h"

#include "ui_MainWindow.h"

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

QString DateText(const QDate& date)
{
    return date.toString(u"dd.MM.yyyy"_s);
}

QString TimeText(const QTime& time)
{
    return time.toString(u"HH:mm"_s);
}

MainWindowTexts ReadMainWindowTexts(const Ui::MainWindow& ui)
{
    MainWindowTexts texts;
    texts.testDate = DateText(ui.DateTimePickerDate->date());
    texts.testTime = TimeText(ui.DateTimePickerTime->time());
    texts.sex = ui.CBoxGeschlecht->currentText();
    texts.surname = ui.editName->text();
    texts.firstName = ui.editVorname->text();
    texts.birthDate = DateText(ui.DateTimePickerGeb->date());
    texts.squad = ui.CBoxKader->currentText();
    texts.sport = ui.EditSport->text();
    texts.remark = ui.MemoAnmerkung->toPlainText();
    texts.standingHeight = ui.EditHoSt->text();
    texts.sittingHeight = ui.EditHoSi->text();
    texts.bodyMass = ui.EditMasse->text();
    texts.bodyMassIndex = ui.LabelBMI2->text();
    texts.ageAtPhv = ui.EditWaSchub->text();
    texts.adultHeight = ui.EditGeschEH->text();
    texts.percentOfAdultHeight = ui.EditProzEH->text();
    texts.growthReserve = ui.EditWaReserve->text();
    texts.maturityClass = ui.LabelReife->text();
    texts.maturityDescription = ui.LabelReifeText->text();
    return texts;
}

} // namespace tolvanix::ui
