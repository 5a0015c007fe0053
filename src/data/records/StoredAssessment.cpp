#include "data/records/StoredAssessment.h"

#include "data/records/AssessmentInput.h"
#include "data/records/AthleteRecord.h"
#include "data/records/Organisation.h"
#include "data/text/TextRows.h"
#include "engine/NumberText.h"

namespace tolvanix::data {

namespace {

QString Fixed(double value)
{
    return QString::fromStdString(engine::FormatFixed(value, 7, 2));
}

} // namespace

const QStringList& SquadNames()
{
    return OrganisationSettings().squads;
}

bool InAssessmentYears(const QDate& date)
{
    return date.isValid() && date.year() >= FirstAssessmentYear && date.year() <= LastAssessmentYear;
}

QStringList RecordTexts::cells() const
{
    QStringList cells(ColumnCount);
    cells[RecordColumn::TestDate] = testDate;
    cells[RecordColumn::TestTime] = testTime;
    cells[RecordColumn::Sex] = sex;
    cells[RecordColumn::Surname] = surname;
    cells[RecordColumn::FirstName] = firstName;
    cells[RecordColumn::BirthDate] = birthDate;
    cells[RecordColumn::Squad] = squad;
    cells[RecordColumn::Sport] = sport;
    cells[RecordColumn::Remark] = remark;
    cells[RecordColumn::StandingHeight] = standingHeight;
    cells[RecordColumn::SittingHeight] = sittingHeight;
    cells[RecordColumn::BodyMass] = bodyMass;
    cells[RecordColumn::BodyMassIndex] = bodyMassIndex;
    cells[RecordColumn::AgeAtPhv] = ageAtPhv;
    cells[RecordColumn::AdultHeight] = adultHeight;
    cells[RecordColumn::PercentOfAdultHeight] = percentOfAdultHeight;
    cells[RecordColumn::GrowthReserve] = growthReserve;
    cells[RecordColumn::ResultText] = maturityClass;
    return cells;
}

QStringList AssessmentRecordCells(const AssessmentEntryTexts& entry, const engine::AssessmentResult& result)
{
    const QString date = QStringLiteral("dd.MM.yyyy");
    RecordTexts texts;
    texts.testDate = entry.testDate.toString(date);
    texts.testTime = entry.testTime.toString(QStringLiteral("HH:mm"));
    texts.sex = SexName(entry.sex);
    texts.surname = entry.surname;
    texts.firstName = entry.firstName;
    texts.birthDate = entry.birthDate.toString(date);
    texts.squad = entry.squad;
    texts.sport = entry.sport;
    texts.remark = entry.remark;
    texts.standingHeight = entry.standingHeight;
    texts.sittingHeight = entry.sittingHeight;
    texts.bodyMass = entry.bodyMass;
    texts.bodyMassIndex = Fixed(result.BodyMassIndex);
    texts.ageAtPhv = Fixed(result.AgeAtPhv);
    texts.adultHeight = Fixed(result.AdultHeight);
    texts.percentOfAdultHeight = Fixed(result.PercentOfAdultHeight);
    texts.growthReserve = Fixed(result.GrowthReserve);
    texts.maturityClass = EngineText(engine::MaturityClassText(result.MaturityClass));
    return texts.cells();
}

} // namespace tolvanix::data
