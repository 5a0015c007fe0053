#include "ui/mainform/EvaluationRun.h"

#include "data/RecordDatabase.h"
#include "data/RecordTable.h"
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

std::optional<double> ReadDecimal(const QString& text)
{
    return engine::TryParseDecimal(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

QString Text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString Fixed(double value)
{
    return QString::fromStdString(engine::FormatFixed(value, 7, 2));
}

} // namespace

double DayCount(const QDateTime& dateTime)
{
    return double(dateTime.date().toJulianDay()) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

EvaluationRun::EvaluationRun(Ui::MainWindow& ui, QWidget& window, data::RecordDatabase& database)
    : m_ui(ui), m_window(window), m_database(database)
{}

void EvaluationRun::run()
{
    if (checkEntries() == Checks::Failed)
        return;
    if (!computeAndShow())
        return;
    offerToStore();
}

EvaluationRun::Checks EvaluationRun::checkRange(const QString& text, double above, double below,
                                                const QString& message)
{
    const std::optional<double> value = ReadDecimal(text);
    if (!value)
        return Checks::Unreadable;
    if (!(*value > above) || !(*value < below)) {
        Dialogs::warning(&m_window, message);
        return Checks::Failed;
    }
    return Checks::Passed;
}

EvaluationRun::Checks EvaluationRun::checkEntries()
{
    const auto missing = [this](const QLineEdit* edit, const QString& message) {
        if (!edit->text().isEmpty())
            return false;
        Dialogs::warning(&m_window, message);
        return true;
    };

    if (missing(m_ui.EditMasse, u"Keine Dateneingabe! Bitte Körpermasse eingeben!"_s) ||
        missing(m_ui.EditHoSi, u"Keine Dateneingabe! Bitte Körperhöhe sitzend eingeben!"_s) ||
        missing(m_ui.EditHoSt, u"Keine Dateneingabe! Bitte Körperhöhe stehend eingeben!"_s))
        return Checks::Failed;

    struct Range
    {
        const QLineEdit* edit;
        double above;
        double below;
        QString message;
    };
    const Range ranges[] = {
        {m_ui.EditMasse, 20, 200, u"Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!"_s},
        {m_ui.EditHoSi, 40, 120, u"Falsche Dateneingabe! Bitte Eingabe Körperhöhe sitzend überprüfen!"_s},
        {m_ui.EditHoSt, 70, 260, u"Falsche Dateneingabe! Bitte Eingabe Körperhöhe stehend überprüfen!"_s},
    };
    for (const Range& range : ranges) {
        const Checks result = checkRange(range.edit->text(), range.above, range.below, range.message);
        if (result != Checks::Passed)
            return result; // an unreadable number skips the remaining checks
    }

    if (missing(m_ui.editName, u"Keine Dateneingabe! Bitte Namen eingeben!"_s) ||
        missing(m_ui.editVorname, u"Keine Dateneingabe! Bitte Vornamen eingeben!"_s))
        return Checks::Failed;

    if (m_ui.DateTimePickerGeb->date() == QDate(2001, 1, 1) &&
        !Dialogs::question(&m_window, u"Hat der Sportler/in wirklich am 01.01.2001 Geburtstag?"_s))
        return Checks::Failed;

    if (missing(m_ui.EditSport, u"Keine Dateneingabe! Bitte Sportart eingeben!"_s))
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
        Dialogs::notice(&m_window, u"Falsche Dateneingabe! Bitte die Daten bearbeiten!"_s);
        return false;
    }

    m_ui.LabelBMI2->setText(Fixed(engine::ComputeBodyMassIndex(*bodyMass, *standingHeight)));
    m_ui.PanelAuswertung->show();

    const engine::Sex sex =
        m_ui.CBoxGeschlecht->currentIndex() == 1 ? engine::Sex::Female : engine::Sex::Male;
    m_ui.Label27->setText(Text(engine::HeightAccuracyNote(sex)));
    m_ui.Label27->adjustSize();
    m_ui.Label1->setText(Text(engine::AgeAccuracyNote()));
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
    m_ui.LabelReife->setText(Text(engine::MaturityClassText(maturityClass)));
    m_ui.LabelReifeText->setText(Text(engine::ClassDescription(sex, maturityClass)));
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

    data::RecordTable& table = m_database.table();
    const QStringList cells = ReadMainWindowTexts(m_ui).recordCells();
    // The new-record row takes the record; a fresh one follows it.
    table.appendRow();
    table.setRow(table.rowCount() - 2, cells);
    if (const std::optional<data::FileError> error = m_database.save())
        ReportError(error->message(), &m_window);
}

} // namespace tolvanix::ui
