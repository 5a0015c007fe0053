#include "data/records/AthleteIndex.h"

#include "data/records/AssessmentInput.h"
#include "data/records/AthleteRecord.h"
#include "data/text/TextTable.h"
#include "engine/MeasurementLimits.h"
#include "engine/NumberText.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace tolvanix::data {

using namespace Qt::StringLiterals;

namespace {

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<double> Measurement(engine::Measurement measurement, std::string_view cell)
{
    const std::optional<double> value = engine::TryParseDecimal(cell);
    if (!value || !engine::IsWithinLimits(measurement, *value))
        return std::nullopt;
    return value;
}

std::optional<engine::GrowthMeasurements> Measurements(const std::string_view (&cells)[ColumnCount])
{
    const auto standing =
        Measurement(engine::Measurement::StandingHeight, cells[RecordColumn::StandingHeight]);
    const auto sitting = Measurement(engine::Measurement::SittingHeight, cells[RecordColumn::SittingHeight]);
    const auto mass = Measurement(engine::Measurement::BodyMass, cells[RecordColumn::BodyMass]);
    if (!standing || !sitting || !mass)
        return std::nullopt;
    return engine::GrowthMeasurements{*standing, *sitting, *mass};
}

// The words a typed word may begin: those between blanks, and the parts of a
// double name between its hyphens.
QStringList NameWords(const QString& folded)
{
    QStringList words;
    for (const QString& word : folded.split(u' ', Qt::SkipEmptyParts)) {
        words.append(word);
        if (word.contains(u'-')) {
            for (const QString& part : word.split(u'-', Qt::SkipEmptyParts))
                words.append(part);
        }
    }
    return words;
}

QStringList TypedWords(const QString& typed)
{
    static const QRegularExpression separators(u"[\\s,]+"_s);
    const QString folded = FoldedName(NormalizedName(typed));
    return folded.split(separators, Qt::SkipEmptyParts);
}

bool RecordBefore(const AthleteIndex::Record& a, const AthleteIndex::Record& b)
{
    if (a.testDate != b.testDate)
        return a.testDate < b.testDate;
    if (a.testMinutes != b.testMinutes)
        return a.testMinutes < b.testMinutes;
    return a.row < b.row;
}

bool SameTime(const AthleteIndex::Record& record, const QString& testTime)
{
    const std::optional<int> a = ParseRecordTime(record.testTime);
    const std::optional<int> b = ParseRecordTime(testTime);
    if (a && b)
        return *a == *b;
    return record.testTime == TrimmedCellText(testTime);
}

} // namespace

std::optional<AthleteKey> RecordAthleteKey(const QStringList& cells)
{
    const QString surname = NormalizedName(cells.value(RecordColumn::Surname));
    const std::optional<QDate> birthDate = ParseRecordDate(cells.value(RecordColumn::BirthDate));
    const std::optional<engine::Sex> sex = ReadSex(TrimmedCellText(cells.value(RecordColumn::Sex)));
    if (surname.isEmpty() || !birthDate || !sex)
        return std::nullopt;
    return MakeAthleteKey(surname, cells.value(RecordColumn::FirstName), *birthDate, *sex);
}

int RecordMinutes(const QString& testTime)
{
    return ParseRecordTime(testTime).value_or(0);
}

QString AthleteIndex::Athlete::displayName() const
{
    return surname + u", "_s + firstName;
}

QString AthleteIndex::Athlete::offerText() const
{
    QStringList parts{displayName(), birthDate.toString(u"dd.MM.yyyy"_s), SexName(sex)};
    for (const QString& part : {squad, sport}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u" · "_s);
}

const QString& AthleteIndex::folded(const QString& name)
{
    auto found = m_folded.constFind(name);
    if (found == m_folded.cend())
        found = m_folded.insert(name, FoldedName(NormalizedName(name)));
    return *found;
}

void AthleteIndex::rebuild(const TextTable& table)
{
    m_folded.clear();
    m_athletes.clear();
    m_byKey.clear();
    m_words.clear();
    m_sortKeys.clear();
    addRows(table, 1, table.rowCount() - 1);
}

void AthleteIndex::addRows(const TextTable& table, int first, int last)
{
    const int known = athleteCount();
    m_renamed.clear();
    for (int row = std::max(first, 1); row <= last && row < table.rowCount(); ++row)
        addRow(table, row);
    finish(known);
}

void AthleteIndex::addRow(const TextTable& table, int row)
{
    std::string_view cells[ColumnCount];
    table.rows().cells(row, cells);
    const QString surname = NormalizedName(Utf8(cells[RecordColumn::Surname]));
    const std::optional<QDate> birthDate = ParseRecordDate(cells[RecordColumn::BirthDate]);
    const std::optional<engine::Sex> sex = engine::SexFromText(TrimRecordBlanks(cells[RecordColumn::Sex]));
    if (surname.isEmpty() || !birthDate || !sex)
        return;
    const QString firstName = NormalizedName(Utf8(cells[RecordColumn::FirstName]));

    Record record;
    record.row = row;
    record.testDate = ParseRecordDate(cells[RecordColumn::TestDate]).value_or(QDate());
    record.testTime = Utf8(TrimRecordBlanks(cells[RecordColumn::TestTime]));
    record.testMinutes = RecordMinutes(record.testTime);
    record.measurements = Measurements(cells);

    // The athlete rule of MakeAthleteKey, the folding looked up.
    const AthleteKey key{folded(surname), folded(firstName), birthDate->toJulianDay(), *sex};
    auto found = m_byKey.constFind(key);
    if (found == m_byKey.cend()) {
        found = m_byKey.insert(key, athleteCount());
        Athlete athlete;
        athlete.key = key;
        athlete.words = NameWords(key.surname) + NameWords(key.firstName);
        athlete.birthDate = *birthDate;
        athlete.sex = *sex;
        m_athletes.push_back(std::move(athlete));
    }
    Athlete& athlete = m_athletes[static_cast<std::size_t>(*found)];
    // Records mostly come in the order they were taken.
    const auto place = std::upper_bound(athlete.records.begin(), athlete.records.end(), record, RecordBefore);
    const bool latest = place == athlete.records.end();
    athlete.records.insert(place, std::move(record));
    if (latest) {
        if (athlete.surname != surname || athlete.firstName != firstName)
            m_renamed.push_back(*found);
        athlete.surname = surname;
        athlete.firstName = firstName;
        athlete.squad = Utf8(TrimRecordBlanks(cells[RecordColumn::Squad]));
        athlete.sport = Utf8(TrimRecordBlanks(cells[RecordColumn::Sport]));
    }
}

// The words and the order of offers for the athletes read since `known`; an
// athlete known before keeps its words (its key is the same) but may spell
// its names anew in its latest record.
void AthleteIndex::finish(int known)
{
    if (known == athleteCount() && m_renamed.empty())
        return; // only records of known athletes: the order stays
    const NameCollator collator;
    const auto sortKey = [&collator](const Athlete& a) { return collator.sortKey(a.displayName()); };
    for (const int i : m_renamed) {
        if (i < known)
            m_sortKeys[std::size_t(i)] = sortKey(m_athletes[std::size_t(i)]);
    }
    for (int i = known; i < athleteCount(); ++i) {
        const Athlete& a = m_athletes[static_cast<std::size_t>(i)];
        m_sortKeys.push_back(sortKey(a));
        for (const QString& word : a.words)
            m_words.push_back({word, i});
    }
    if (known < athleteCount())
        sortWords();
    std::vector<int> order(m_athletes.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        if (const int c = m_sortKeys[std::size_t(a)].compare(m_sortKeys[std::size_t(b)]))
            return c < 0;
        const Athlete& x = m_athletes[std::size_t(a)];
        const Athlete& y = m_athletes[std::size_t(b)];
        if (x.birthDate != y.birthDate)
            return x.birthDate < y.birthDate;
        if (x.sex != y.sex)
            return x.sex == engine::Sex::Male;
        return a < b;
    });
    m_rank.assign(order.size(), 0);
    for (std::size_t place = 0; place < order.size(); ++place)
        m_rank[std::size_t(order[place])] = static_cast<int>(place);
}

void AthleteIndex::sortWords()
{
    std::sort(m_words.begin(), m_words.end(), [](const Word& a, const Word& b) {
        if (const int c = QString::compare(a.text, b.text))
            return c < 0;
        return a.athlete < b.athlete;
    });
}

std::optional<int> AthleteIndex::find(const AthleteKey& key) const
{
    const auto found = m_byKey.constFind(key);
    if (found == m_byKey.cend())
        return std::nullopt;
    return *found;
}

QList<int> AthleteIndex::offers(const QString& typed, int limit) const
{
    QStringList words = TypedWords(typed);
    if (words.isEmpty() || limit <= 0)
        return {};
    // The longest word finds the fewest athletes; the others are checked on them.
    std::sort(words.begin(), words.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    const QString& first = words.constFirst();
    auto word = std::lower_bound(m_words.cbegin(), m_words.cend(), first,
                                 [](const Word& w, const QString& text) { return w.text < text; });
    std::vector<int> found;
    for (; word != m_words.cend() && word->text.startsWith(first); ++word)
        found.push_back(word->athlete);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());

    const auto beginsAWord = [this](int athlete, const QString& typedWord) {
        const QStringList& nameWords = m_athletes[std::size_t(athlete)].words;
        return std::any_of(nameWords.cbegin(), nameWords.cend(),
                           [&typedWord](const QString& nameWord) { return nameWord.startsWith(typedWord); });
    };
    std::erase_if(found, [&](int athlete) {
        return std::any_of(words.cbegin() + 1, words.cend(),
                           [&](const QString& w) { return !beginsAWord(athlete, w); });
    });
    const auto byRank = [this](int a, int b) { return m_rank[std::size_t(a)] < m_rank[std::size_t(b)]; };
    const std::size_t kept = std::min(found.size(), static_cast<std::size_t>(limit));
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(), byRank);
    return QList<int>(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept));
}

QList<int> AthleteIndex::squadMembers(const QString& squad) const
{
    const QString wanted = TrimmedCellText(squad);
    QList<int> members;
    for (int i = 0; i < athleteCount(); ++i) {
        if (m_athletes[std::size_t(i)].squad == wanted)
            members.append(i);
    }
    std::sort(members.begin(), members.end(),
              [this](int a, int b) { return m_rank[std::size_t(a)] < m_rank[std::size_t(b)]; });
    return members;
}

std::optional<int> AthleteIndex::duplicateRow(const AthleteKey& key, QDate testDate,
                                              const QString& testTime) const
{
    const std::optional<int> index = find(key);
    if (!index)
        return std::nullopt;
    for (const Record& record : athlete(*index).records) {
        if (record.testDate == testDate && SameTime(record, testTime))
            return record.row;
    }
    return std::nullopt;
}

const AthleteIndex::Record* AthleteIndex::earlierAssessment(const AthleteKey& key, QDate testDate,
                                                            const QString& testTime) const
{
    const std::optional<int> index = find(key);
    if (!index)
        return nullptr;
    const int minutes = RecordMinutes(testTime);
    const std::vector<Record>& records = athlete(*index).records;
    for (auto record = records.crbegin(); record != records.crend(); ++record) {
        const bool before =
            record->testDate.isValid() &&
            (record->testDate < testDate || (record->testDate == testDate && record->testMinutes < minutes));
        if (before && record->measurements)
            return &*record;
    }
    return nullptr;
}

} // namespace tolvanix::data
