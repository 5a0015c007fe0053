#include "data/records/AssessmentInput.h"

#include "engine/NumberText.h"

namespace tolvanix::data {

namespace {

std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

double DayCount(const QDateTime& dateTime)
{
    return static_cast<double>(dateTime.date().toJulianDay()) +
           dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

QString EngineText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString SexName(engine::Sex sex)
{
    return EngineText(engine::SexText(sex));
}

std::optional<engine::Sex> ReadSex(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return engine::SexFromText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<double> ReadDecimal(const QString& text)
{
    return engine::TryParseDecimal(View(text));
}

engine::MeasurementCheck CheckMeasurementTexts(const QString& bodyMass, const QString& sittingHeight,
                                               const QString& standingHeight)
{
    return engine::CheckMeasurements({View(bodyMass), View(sittingHeight), View(standingHeight)});
}

QString MissingTextMessage(RequiredText text)
{
    switch (text) {
    case RequiredText::Surname:
        return QStringLiteral("Keine Dateneingabe! Bitte Namen eingeben!");
    case RequiredText::FirstName:
        return QStringLiteral("Keine Dateneingabe! Bitte Vornamen eingeben!");
    case RequiredText::Sport:
        return QStringLiteral("Keine Dateneingabe! Bitte Sportart eingeben!");
    }
    return {};
}

QDate PlaceholderBirthDate()
{
    return {2001, 1, 1};
}

QString PlaceholderBirthDateQuestion()
{
    return QStringLiteral("Hat der Sportler/in wirklich am %1 Geburtstag?")
        .arg(PlaceholderBirthDate().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace tolvanix::data
