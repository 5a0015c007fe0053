// Who a record is about, and when it was measured. Two records are of the
// same athlete when surname and first name agree after trimming, collapsing
// inner runs of blanks and full case folding ("Weiß" = "WEISS", "Müller" =
// "MÜLLER"), and birth date and sex are the same. The history, the squad
// overview, the athlete picker, the duplicate check and the slip checks all
// use this one rule, and read a record's dates and time as it does.
#pragma once

#include "engine/Assessment.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>

namespace tolvanix::data {

// A cell's text without the blanks (characters up to U+0020) at both ends.
std::string_view TrimRecordBlanks(std::string_view utf8);
// The same for a QString's text, as the squad is compared.
QString TrimmedCellText(QStringView text);

// d.M.yyyy: one or two digits for day and month, four for the year, blanks
// around ignored; the day must exist.
std::optional<QDate> ParseRecordDate(QStringView text);
std::optional<QDate> ParseRecordDate(std::string_view utf8);
// H:mm, blanks around ignored; minutes since midnight.
std::optional<int> ParseRecordTime(QStringView text);
std::optional<int> ParseRecordTime(std::string_view utf8);

// Blanks trimmed at both ends, inner runs collapsed to one.
QString NormalizedName(const QString& name);
// Full case folding of a normalised name: one code point may fold to
// several ("ß" and "ẞ" to "ss", "ﬁ" to "fi").
QString FoldedName(const QString& normalized);
// The same name by the athlete rule.
bool SameName(const QString& a, const QString& b);

struct AthleteKey
{
    QString surname;   // normalised and folded
    QString firstName; // normalised and folded
    qint64 birthDay = 0;
    engine::Sex sex = engine::Sex::Male;
    friend bool operator==(const AthleteKey&, const AthleteKey&) = default;
};
size_t qHash(const AthleteKey& key, size_t seed = 0);

// The key of the athlete with these texts as typed or stored.
AthleteKey MakeAthleteKey(const QString& surname, const QString& firstName, QDate birthDate, engine::Sex sex);

} // namespace tolvanix::data
