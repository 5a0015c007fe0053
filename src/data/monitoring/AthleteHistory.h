// Every stored assessment of the record table, grouped by athlete and put in
// order, each evaluated anew from its raw cells with the engine as the main
// window's run does; records that cannot be evaluated are listed with their
// line and a reason. The history window, tolvanix-cli history and the squad
// overview all read these objects.
//
// Athlete: the rule of records/AthleteIdentity.h (names after trimming,
// collapsing blanks and full case folding, birth date, sex). Order: test
// date, test time, line.
//
// Each athlete's own growth curve is fitted to his standing heights over age
// (engine/GrowthCurve.h) where the athletes are finished. Where it shows the
// peak, every assessment gets the errors of its single-visit predictions of
// the age at PHV and its phase from the observed peak instead of the
// Mirwald offset.
#pragma once

#include "data/records/AthleteIdentity.h"
#include "data/text/TextRows.h"
#include "engine/Assessment.h"
#include "engine/Development.h"
#include "engine/GrowthCurve.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <variant>

namespace tolvanix::data {

class TextTable;
struct TaskProgress;

// The growth since an earlier assessment of the same athlete: the latest one
// at least 90 days before.
struct GrowthSince
{
    int fromLine = 0;
    int days = 0;
    double middleAgeYears = 0; // halfway between the two ages
    engine::GrowthVelocities velocities;
    engine::GrowthRate rate = engine::GrowthRate::Slow;
};

// Predicted minus observed age at PHV, in years: positive where the equation
// put the peak too late. Fransen's only for boys.
struct PredictionErrors
{
    double mirwald = 0;
    double moore = 0;
    std::optional<double> fransen;
};

struct HistoryAssessment
{
    int line = 0;        // in the file, the header being line 1
    int testMinutes = 0; // for the order; a missing or unreadable time is 0:00
    QString surname;     // as this record spells it, blanks normalised
    QString firstName;
    QDate testDate;
    QString testTime; // "HH:mm"; the cell's trimmed text when it is no time
    QString squad;    // trimmed
    engine::MeasurementInput input;
    engine::AssessmentResult result; // as the main window computes it
    engine::MooreEstimate moore;
    std::optional<engine::FransenEstimate> fransen; // none for girls
    std::optional<GrowthSince> growth;
    // The age at PHV of the athlete's own curve, where it shows the peak. The
    // prediction errors follow from it rather than being kept: a history of a
    // million assessments holds every byte of them.
    std::optional<double> observedAgeAtPhv;
    engine::BioBand band = engine::BioBand::Prepubertal;
    // From the observed peak where there is one, else from the Mirwald offset.
    engine::PhvPhase phvPhase = engine::PhvPhase::Before;
    bool methodsDisagree = false;
    bool outsideValidRange = false;
    // A height lower than at the assessment before (engine::HeightDecreased).
    bool heightDecreased = false;

    bool phvPhaseObserved() const { return observedAgeAtPhv.has_value(); }
    // Only where the athlete's peak is observed.
    std::optional<PredictionErrors> predictionError() const;
};

struct Athlete
{
    // Of the latest record, with blanks normalised.
    QString surname;
    QString firstName;
    QDate birthDate;
    engine::Sex sex = engine::Sex::Male;
    QList<HistoryAssessment> assessments; // in order, never empty
    engine::GrowthCurve growthCurve;      // fitted to all of them

    const HistoryAssessment& latest() const { return assessments.constLast(); }
    // The latest assessment tested on or before `day`; null when there is none.
    const HistoryAssessment* latestOnOrBefore(QDate day) const;
    // "Name, Vorname".
    QString displayName() const;
};

// The growth curve of the athlete's first `count` assessments.
engine::GrowthCurve FitAthleteGrowthCurve(const Athlete& athlete, qsizetype count);
// The assessment's prediction errors and phase from the curve: from its
// observed peak where there is one, else none and the Mirwald phase.
void ApplyGrowthCurve(HistoryAssessment& assessment, const engine::GrowthCurve& curve);

struct SkippedRecord
{
    int line = 0;
    QString reason; // German
    // As far as the record holds them, to list it beside an athlete of that name.
    QString surname;
    QString firstName;
    std::optional<QDate> birthDate;
};

// One record row evaluated on its own: an assessment (without growth, which
// needs the athlete's other assessments) or the reason it is skipped.
// Rows whose cells are all empty are no record (std::monostate).
using RecordEvaluation = std::variant<std::monostate, HistoryAssessment, SkippedRecord>;
RecordEvaluation EvaluateRecordRow(const TextTable& table, int row);

struct RecordHistory
{
    // In the German order of surname and first name (data/text/Collation.h),
    // then by birth date and sex.
    QList<Athlete> athletes;
    QList<SkippedRecord> skipped; // by line

    // The skipped records that carry the athlete's name.
    QList<SkippedRecord> skippedOf(const Athlete& athlete) const;
    int assessmentCount() const;
};

// Rows 1 .. n-1 of a record table (row r is line r + 1). With `progress` it
// counts the rows done; after a cancel it stops soon and returns an empty
// history, which the caller drops.
RecordHistory BuildRecordHistory(const TextTable& table, TaskProgress* progress = nullptr);
// The same from the rows of a table that is not wanted afterwards
// (TextTable::takeRows, tolvanix-cli): the rows give their memory back as
// they are grouped, so that the table and the history are never held whole
// at once.
RecordHistory BuildRecordHistory(detail::TextRows rows, TaskProgress* progress = nullptr);

// Athletes chosen by name ("Name, Vorname" as tolvanix-cli takes it) and,
// when two share it, by birth date.
struct AthleteSelection
{
    QString surname;
    QString firstName;
    std::optional<QDate> birthDate;

    // "Muster, Max": the part before the first comma is the surname; without
    // a comma, or with an empty surname, there is no selection.
    static std::optional<AthleteSelection> fromText(const QString& text);

    bool matches(const Athlete& athlete) const;
    // By name; a readable birth date must match as well.
    bool matches(const SkippedRecord& record) const;
};

RecordHistory SelectAthletes(const RecordHistory& history, const AthleteSelection& selection);

} // namespace tolvanix::data
