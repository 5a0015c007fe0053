// The import grid taken into the record file ("In Datenbank übernehmen" of
// the import window, tolvanix-cli records import). Every data row becomes a
// record exactly as the main window stores one: the same 18 cells from the
// same engine run, the same checks (measurements, name, first name, sport)
// and a squad of the organisation's list. A row whose athlete already has a
// record with the same test date and time, in the file or in a row above, is
// a duplicate and skipped; measuring slips against the athlete's latest
// earlier assessment are named. A single fault blocks everything: the rows
// are stored all or none (RecordDatabase::storeAll).
//
// The grid's cells are read as the import file gives them: dates by the
// import date rule (a two-digit year near `today`), an empty time as 00:00,
// the texts without the blanks around them (an empty field of the file is a
// single blank).
#pragma once

#include "data/records/AthleteIdentity.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tolvanix::data {

class AthleteIndex;
class TextTable;

struct TakeOverNote
{
    int row = 0;     // of the grid; its line is row + 1
    int column = -1; // the cell it is about, -1 for the whole row
    QString text;    // without the line
};

struct TakeOverPlan
{
    QList<QStringList> records; // to store, in the grid's order
    QList<int> recordRows;      // the grid row of each
    QList<int> duplicateRows;   // skipped
    QList<TakeOverNote> faults; // each blocks everything
    QList<TakeOverNote> slips;  // asked about once for all
    int athleteCount = 0;       // of the records to store

    bool canStore() const { return faults.isEmpty() && !records.isEmpty(); }
    // "40 Messungen von 40 Sportlern werden in Datenbank_Tolvanix.csv
    // übernommen. 2 sind bereits gespeichert und werden übersprungen
    // (Zeilen 12, 31)."
    QString summary(const QString& recordFileName) const;
};

// "Zeile 12: ..." for each note.
QStringList NoteLines(const QList<TakeOverNote>& notes);

TakeOverPlan PlanTakeOver(const TextTable& grid, const AthleteIndex& records, const QStringList& squads,
                          QDate today);

// Whose measurement a grid row is, read as the take-over reads it; none when
// the names, the dates, the time or the sex cannot be read.
struct RowAthlete
{
    AthleteKey key;
    QDate testDate;
    QString testTime; // HH:mm
};
std::optional<RowAthlete> ReadRowAthlete(const TextTable& grid, int row, QDate today);

} // namespace tolvanix::data
