// The options that describe one assessment: --sex --birth --test --mass
// --sitting --standing. `assess` reads them; a command that stores an
// assessment adds them to its own options and reads them the same way, so
// both accept and refuse the same input with the same messages.
#pragma once

#include "cli/CommandLine.h"
#include "engine/Assessment.h"

#include <QDate>
#include <QTime>

namespace tolvanix::cli {

// ", ein Jahr von 1900 bis 2100": what a date option's message adds.
QString YearRangeText();

// The options, and the same added to a command line (in this order).
QList<CommandOption> AssessmentCommandOptions();
void AddAssessmentOptions(CommandLine& line);

// The assessment as typed and as the engine takes it.
struct AssessmentEntry
{
    QString sexText;
    QDate birthDate;
    QDate testDate;
    QTime testTime; // 00:00 when --test has no time
    QString bodyMassText;
    QString sittingHeightText;
    QString standingHeightText;
    engine::MeasurementInput input;
};

// A missing option, an unknown sex or an impossible date (also one outside
// the years 1900 to 2100) is a usage error (exit 2). Then the measurements are checked as the main window
// checks them: empty texts, the limits, numbers; a failure prints that message (exit 1).
OrExit<AssessmentEntry> ReadAssessmentEntry(const CommandLine& line);

} // namespace tolvanix::cli
