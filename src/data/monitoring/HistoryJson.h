// The history's objects as JSON, for tolvanix-cli: numbers as doubles that
// read back to the same value, missing values as null, texts in German. The
// text is written an athlete at a time (JsonWriter), so that a file of a
// million records never becomes one document in memory; its layout is that
// of QJsonDocument::toJson(Indented), keys sorted as a QJsonObject keeps
// them.
//
// Each object is a list of members, a key and how its value is written; a
// new field of an athlete or an assessment is one more member.
#pragma once

#include "data/monitoring/AthleteHistory.h"
#include "data/text/JsonWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace tolvanix::data {

// "dd.MM.yyyy".
QString RecordDateText(QDate date);

template <typename T> struct JsonMember
{
    QString key;
    std::function<void(JsonWriter&, const T&)> write;
};

// The members sorted by key, as a QJsonObject orders them.
template <typename T> QList<JsonMember<T>> SortedJsonMembers(QList<JsonMember<T>> members)
{
    std::sort(members.begin(), members.end(),
              [](const JsonMember<T>& a, const JsonMember<T>& b) { return a.key < b.key; });
    return members;
}

// One object of sorted members.
template <typename T>
void WriteJsonObject(JsonWriter& writer, const QList<JsonMember<T>>& members, const T& of)
{
    writer.beginObject();
    for (const JsonMember<T>& member : members) {
        writer.key(member.key);
        member.write(writer, of);
    }
    writer.endObject();
}

// line, testDate, testTime, squad, ageYears, ..., velocityFromLine, growthRate (unsorted).
QList<JsonMember<HistoryAssessment>> AssessmentJsonMembers();
// [{"line": ..., "reason": ...}, ...].
void WriteSkippedJson(JsonWriter& writer, const QList<SkippedRecord>& records);

// {"athletes": [{surname, firstName, birthDate, sex, assessments}], "skipped": [...]}.
void WriteHistoryJson(JsonWriter& writer, const RecordHistory& history);
// The same text whole, for small histories.
QByteArray HistoryJsonText(const RecordHistory& history);

} // namespace tolvanix::data
