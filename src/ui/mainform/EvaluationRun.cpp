#include "ui/mainform/EvaluationRun.h"

#include "data/records/AssessmentInput.h"
#include "data/records/MeasurementReview.h"
#include "data/records/RecordDatabase.h"
#include "engine/Assessment.h"
#include "engine/NumberText.h"
#include "engine/ResultTexts.h"
#include "ui/common/Appearance.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ErrorReport.h"
#include "ui/mainform/MainWindowTexts.h"
#include "ui_MainWindow.h"

#include <optional>
#include <string>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;
namespace engine = tolvanix::engine;

namespace {

using data::DayCount;
using data::EngineText;
using data::ReadDecimal;

QString Fixed(double value)
{
    return QString::fromStdString(engine::FormatFixed(value, 7, 2));
}

} // namespace

EvaluationRun::EvaluationRun(Ui::MainWindow& ui, QWidget& window, data::RecordDatabase& database,
                             const data::AthleteIndex& athletes)
    : m_ui(ui), m_window(window), m_database(database), m_athletes(athletes)
{}

bool EvaluationRun::run()
{
    // A date or time typed but not yet read is read now; a refused one ends the run.
    for (TypedDateTimeEdit* field : {static_cast<TypedDateTimeEdit*>(m_ui.DateTimePickerGeb),
                                     static_cast<TypedDateTimeEdit*>(m_ui.DateTimePickerDate),
                                     static_cast<TypedDateTimeEdit*>(m_ui.DateTimePickerTime)}) {
        if (!field->takeTypedText())
            return false;
    }
    if (checkEntries() == Checks::Failed)
        return false;
    if (!computeAndShow())
        return false;
    offerToStore();
    return true;
}

EvaluationRun::Checks EvaluationRun::checkEntries()
{
    const auto missing = [this](const QLineEdit* edit, const QString& message) {
        if (!edit->text().isEmpty())
            return false;
        Dialogs::warning(&m_window, message);
        return true;
    };

    using Outcome = engine::MeasurementCheck::Outcome;
    const engine::MeasurementCheck measurements =
        data::CheckMeasurementTexts(m_ui.EditMasse->text(), m_ui.EditHoSi->text(), m_ui.EditHoSt->text());
    if (measurements.Result == Outcome::Unreadable)
        return Checks::Unreadable; // the conversion stage reports it
    if (measurements.Result != Outcome::Passed) {
        Dialogs::warning(&m_window, EngineText(measurements.Message));
        return Checks::Failed;
    }

    using data::RequiredText;
    if (missing(m_ui.editName, data::MissingTextMessage(RequiredText::Surname)) ||
        missing(m_ui.editVorname, data::MissingTextMessage(RequiredText::FirstName)))
        return Checks::Failed;

    if (m_ui.DateTimePickerGeb->date() == data::PlaceholderBirthDate() &&
        !Dialogs::question(&m_window, data::PlaceholderBirthDateQuestion()))
        return Checks::Failed;

    if (missing(m_ui.EditSport, data::MissingTextMessage(RequiredText::Sport)))
        return Checks::Failed;
    return Checks::Passed;
}

bool EvaluationRun::computeAndShow()
{
    m_ui.ShapeBMI->setBrushColor(FromColourValue(MidGreyValue));

    const std::optional<double> bodyMass = ReadDecimal(m_ui.EditMasse->text());
    const std::optional<double> standingHeight = ReadDecimal(m_ui.EditHoSt->text());
    const std::optional<double> sittingHeight = ReadDecimal(m_ui.EditHoSi->text());
    if (!bodyMass || !standingHeight || !sittingHeight) {
        Dialogs::notice(&m_window, EngineText(engine::UnreadableMeasurementMessage()));
        return false;
    }

    m_ui.LabelBMI2->setText(Fixed(engine::ComputeBodyMassIndex(*bodyMass, *standingHeight)));
    m_ui.PanelAuswertung->show();

    const engine::Sex sex =
        m_ui.CBoxGeschlecht->currentIndex() == 1 ? engine::Sex::Female : engine::Sex::Male;
    m_ui.Label27->setText(EngineText(engine::HeightAccuracyNote(sex)));
    m_ui.Label27->adjustSize();
    m_ui.Label1->setText(EngineText(engine::AgeAccuracyNote()));
    m_ui.Label1->adjustSize();

    engine::MeasurementInput input;
    input.Sex = sex;
    input.BirthDate = DayCount(m_ui.DateTimePickerGeb->dateTime());
    input.TestDate = DayCount(m_ui.DateTimePickerDate->dateTime());
    const QTime testTime = m_ui.DateTimePickerTime->time();
    input.TestTime = engine::TimeOfDay{testTime.hour(), testTime.minute()};
    input.BodyMass = *bodyMass;
    input.StandingHeight = *standingHeight;
    input.SittingHeight = *sittingHeight;
    const engine::AssessmentResult maturity = engine::ComputeMaturity(input);

    const engine::MaturityClass maturityClass = engine::ClassifyMaturity(sex, maturity.AgeAtPhv);
    m_ui.LabelReife->setText(EngineText(engine::MaturityClassText(maturityClass)));
    m_ui.LabelReifeText->setText(EngineText(engine::ClassDescription(sex, maturityClass)));
    SetBackground(m_ui.Panel3, FromColourValue(engine::ClassColour(maturityClass)));

    const double growthReserve = engine::LookUpGrowthReserve(sex, maturityClass, maturity.MaturityOffset);
    const engine::AdultHeightPrognosis prognosis = engine::PredictAdultHeight(*standingHeight, growthReserve);

    m_ui.EditWaSchub->setText(Fixed(maturity.AgeAtPhv));
    m_ui.EditGeschEH->setText(Fixed(prognosis.AdultHeight));
    m_ui.EditProzEH->setText(Fixed(prognosis.PercentOfAdultHeight));
    m_ui.EditWaReserve->setText(Fixed(growthReserve));
    return true;
}

void EvaluationRun::offerToStore()
{
    if (!Dialogs::question(&m_window, u"Soll der Datensatz übernommen und gespeichert werden?"_s,
                           m_window.frameGeometry().topLeft()))
        return;
    if (!agreedToDuplicateAndSlips())
        return;

    // The record goes behind those now in the file, also those another program stored.
    const data::RecordDatabase::SaveResult saved = m_database.store(ReadMainWindowTexts(m_ui).cells());
    if (saved.error) {
        Dialogs::error(&m_window, ErrorReportText(saved.error->message()) +
                                      u"\n\nDer Datensatz bleibt erhalten und wird beim nächsten Speichern "
                                      u"erneut in die Datei geschrieben."_s);
    }
}

bool EvaluationRun::agreedToDuplicateAndSlips()
{
    const engine::Sex sex =
        m_ui.CBoxGeschlecht->currentIndex() == 1 ? engine::Sex::Female : engine::Sex::Male;
    const QString surname = m_ui.editName->text();
    const QString firstName = m_ui.editVorname->text();
    data::NewMeasurement measured;
    measured.key = data::MakeAthleteKey(surname, firstName, m_ui.DateTimePickerGeb->date(), sex);
    measured.testDate = m_ui.DateTimePickerDate->date();
    measured.testTime = TimeText(m_ui.DateTimePickerTime->time());
    // The run has read the three numbers already.
    measured.values = {ReadDecimal(m_ui.EditHoSt->text()).value_or(0),
                       ReadDecimal(m_ui.EditHoSi->text()).value_or(0),
                       ReadDecimal(m_ui.EditMasse->text()).value_or(0)};
    const data::MeasurementReview review = data::ReviewMeasurement(m_athletes, measured);
    if (review.duplicateRow) {
        const QString name = data::NormalizedName(surname) + u", "_s + data::NormalizedName(firstName);
        if (!Dialogs::cautiousQuestion(&m_window,
                                       data::DuplicateText(name, measured.testDate, measured.testTime) +
                                           data::StoreAnywayText()))
            return false;
    }
    for (const engine::MeasuringSlip& slip : review.slips) {
        if (!Dialogs::cautiousQuestion(&m_window,
                                       data::SlipText(slip, review.earlierDate) + data::StoreAnywayText()))
            return false;
    }
    return true;
}

} // namespace tolvanix::ui
