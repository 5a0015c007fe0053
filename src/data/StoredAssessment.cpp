#include "data/StoredAssessment.h"

#include "data/AssessmentInput.h"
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
    static const QStringList names{QStringLiteral("ohne"), QStringLiteral("A"),   QStringLiteral("B"),
                                   QStringLiteral("C"),    QStringLiteral("D/C"), QStringLiteral("D")};
    return names;
}

bool InAssessmentYears(const QDate& date)
{
    return date.isValid() && date.year() >= FirstAssessmentYear && date.year() <= LastAssessmentYear;
}

QStringList AssessmentRecordCells(const AssessmentEntryTexts& entry, const engine::AssessmentResult& result)
{
    const QString date = QStringLiteral("dd.MM.yyyy");
    return {entry.testDate.toString(date),
            entry.testTime.toString(QStringLiteral("HH:mm")),
            SexName(entry.sex),
            entry.surname,
            entry.firstName,
            entry.birthDate.toString(date),
            entry.squad,
            entry.sport,
            entry.remark,
            entry.standingHeight,
            entry.sittingHeight,
            entry.bodyMass,
            Fixed(result.BodyMassIndex),
            Fixed(result.AgeAtPhv),
            Fixed(result.AdultHeight),
            Fixed(result.PercentOfAdultHeight),
            Fixed(result.GrowthReserve),
            EngineText(engine::MaturityClassText(result.MaturityClass))};
}

} // namespace tolvanix::data
