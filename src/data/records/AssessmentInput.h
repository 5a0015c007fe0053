// The engine's rules for typed input and its texts, for callers that hold
// QStrings: the main window's evaluation run, tolvanix-cli and the record
// readers use these instead of spelling a rule or a text again.
#pragma once

#include "engine/Assessment.h"
#include "engine/MeasurementLimits.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>

namespace tolvanix::data {

// A date-time as the engine counts it: days, the fraction the time of day.
double DayCount(const QDateTime& dateTime);

// One of the engine's UTF-8 texts.
QString EngineText(std::string_view utf8);

// "männlich" or "weiblich".
QString SexName(engine::Sex sex);
// The sex whose name the text is exactly; anything else is none.
std::optional<engine::Sex> ReadSex(const QString& text);

// A decimal text by the rule of engine::ParseDecimal.
std::optional<double> ReadDecimal(const QString& text);

// engine::CheckMeasurements on the three typed texts.
engine::MeasurementCheck CheckMeasurementTexts(const QString& bodyMass, const QString& sittingHeight,
                                               const QString& standingHeight);

// The athlete's texts an assessment to be stored needs, in the order the
// evaluation run asks for them (the birth-date question comes between the
// first name and the sport).
enum class RequiredText
{
    Surname,
    FirstName,
    Sport,
};
// "Keine Dateneingabe! Bitte Namen eingeben!" and the like.
QString MissingTextMessage(RequiredText text);

// The birth-date pickers start at this date, so a record with it is asked
// about before it is stored.
QDate PlaceholderBirthDate();
// "Hat der Sportler/in wirklich am 01.01.2001 Geburtstag?"
QString PlaceholderBirthDateQuestion();

} // namespace tolvanix::data
