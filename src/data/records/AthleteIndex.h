// The athletes of the record table, read from its cells by the athlete rule
// (AthleteIdentity.h): for picking an athlete while typing a name, for the
// identity of a squad's athletes on a test day, and for what a new
// measurement is compared with (a duplicate, a measuring slip). A record
// counts when it has a surname, a readable birth date and a sex; its test
// date, time and measurements serve the comparisons.
//
// Offers: every word typed (split at blanks and commas) must begin a word of
// the surname or the first name (split at blanks and hyphens), after full
// case folding: "mü jo", "MÜLLER, J" and "jonas" all offer Müller, Jonas.
// The words are kept sorted, so an offer costs a binary search and the walk
// over the athletes whose word begins so, not a pass over every record.
#pragma once

#include "data/records/AthleteIdentity.h"
#include "data/text/Collation.h"
#include "engine/Development.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tolvanix::data {

class TextTable;

class AthleteIndex
{
public:
    struct Record
    {
        int row = 0;
        QDate testDate;      // invalid when unreadable
        int testMinutes = 0; // 0:00 when the time is missing or unreadable
        QString testTime;    // the cell's trimmed text
        // The three measurements when each is a number within the limits of
        // typed measurements (the engine's), else none.
        std::optional<engine::GrowthMeasurements> measurements;
    };

    struct Athlete
    {
        AthleteKey key;
        std::vector<Record> records; // by test date, time and row; never empty
        // Of the latest record: names with blanks normalised, squad and
        // sport trimmed.
        QString surname;
        QString firstName;
        QDate birthDate;
        engine::Sex sex = engine::Sex::Male;
        QString squad;
        QString sport;
        // The folded words of both names that a typed word may begin.
        QStringList words;

        const Record& latest() const { return records.back(); }
        QString displayName() const; // "Müller, Jonas"
        // "Müller, Jonas · 12.03.2011 · männlich · U15 · Fußball"; empty
        // squad or sport left out.
        QString offerText() const;
    };

    AthleteIndex() = default;
    explicit AthleteIndex(const TextTable& table) { rebuild(table); }

    // The record rows 1 .. n-1 of the table (a trailing empty row is no record).
    void rebuild(const TextTable& table);
    // Rows first .. last appended behind those already read (a stored record).
    void addRows(const TextTable& table, int first, int last);

    int athleteCount() const { return static_cast<int>(m_athletes.size()); }
    const Athlete& athlete(int index) const { return m_athletes[static_cast<std::size_t>(index)]; }
    std::optional<int> find(const AthleteKey& key) const;

    // The athletes whose names the typed words begin, in the order of their
    // names (German collation), birth date and sex; at most `limit`.
    QList<int> offers(const QString& typed, int limit) const;

    // The athletes whose latest record names this squad (trimmed), in the
    // order of offers().
    QList<int> squadMembers(const QString& squad) const;

    // The row of the athlete's record with this test date and time, if any.
    std::optional<int> duplicateRow(const AthleteKey& key, QDate testDate, const QString& testTime) const;

    // The athlete's latest record before this test date and time whose
    // measurements can be compared; none when there is no such record.
    const Record* earlierAssessment(const AthleteKey& key, QDate testDate, const QString& testTime) const;

private:
    struct Word
    {
        QString text; // folded
        int athlete;
    };
    void addRow(const TextTable& table, int row);
    // FoldedName(NormalizedName(name)), each name once: an athlete's
    // records spell it alike.
    const QString& folded(const QString& name);
    void finish(int known);
    void sortWords();

    std::vector<Athlete> m_athletes;
    QHash<AthleteKey, int> m_byKey;
    std::vector<Word> m_words;           // sorted by text
    std::vector<int> m_rank;             // the athlete's place in the order of offers
    std::vector<NameSortKey> m_sortKeys; // of each athlete's "surname, first name"
    std::vector<int> m_renamed;          // athletes whose latest record spells the names anew
    QHash<QString, QString> m_folded;
};

// The athlete a record's cells name; none without a surname, a readable
// birth date or a sex.
std::optional<AthleteKey> RecordAthleteKey(const QStringList& cells);

// Minutes since midnight of a record's time: its H:mm, else 0:00.
int RecordMinutes(const QString& testTime);

} // namespace tolvanix::data
