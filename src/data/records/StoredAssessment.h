// The record that storing an assessment writes: the evaluation run's texts
// for one athlete, in the record file's column order. tolvanix-cli records
// add builds its record here, so that it stores exactly what the main window
// stores for the same entries.
#pragma once

#include "engine/Assessment.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace tolvanix::data {

// The organisation's squads (Organisation::squads; without a list of its own
// "ohne", "A", "B", "C", "D/C", "D"): the entries of the squad lists, the
// first one chosen at first, the squads a stored record may name and the
// order in which squads are shown. Records of other squads (older files)
// still load, show and count.
const QStringList& SquadNames();

// The years a date of an assessment may lie in: those the date fields offer.
inline constexpr int FirstAssessmentYear = 1900;
inline constexpr int LastAssessmentYear = 2100;
bool InAssessmentYears(const QDate& date);

// The entries of the main window as they stand when "Auswertung" is pressed.
struct AssessmentEntryTexts
{
    QDate testDate;
    QTime testTime;
    engine::Sex sex = engine::Sex::Male;
    QString surname;
    QString firstName;
    QDate birthDate;
    QString squad;
    QString sport;
    QString remark;
    QString standingHeight; // as typed
    QString sittingHeight;
    QString bodyMass;
};

// The 18 texts of one stored record, named; cells() puts them in the record
// file's column order. The main window fills them from its controls.
struct RecordTexts
{
    QString testDate; // dd.MM.yyyy
    QString testTime; // HH:mm
    QString sex;
    QString surname;
    QString firstName;
    QString birthDate; // dd.MM.yyyy
    QString squad;
    QString sport;
    QString remark;
    QString standingHeight; // as typed
    QString sittingHeight;
    QString bodyMass;
    QString bodyMassIndex; // the five results as the result fields show them
    QString ageAtPhv;
    QString adultHeight;
    QString percentOfAdultHeight;
    QString growthReserve;
    QString maturityClass;

    QStringList cells() const;
};

// Dates as dd.MM.yyyy, the time as HH:mm, the five results as the result
// fields show them (FormatFixed(value, 7, 2)) and the class text.
QStringList AssessmentRecordCells(const AssessmentEntryTexts& entry, const engine::AssessmentResult& result);

} // namespace tolvanix::data
