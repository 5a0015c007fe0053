#include "data/records/AthleteIdentity.h"

#include <QHash>
#include <algorithm>

namespace tolvanix::data {

namespace {

// Blanks are the characters up to U+0020, as for the record file's fields.
template <typename Char> std::basic_string_view<Char> TrimBlanks(std::basic_string_view<Char> text)
{
    const auto blank = [](Char c) { return c > 0 && c <= 0x20; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits 0-9 only, minDigits .. maxDigits of them.
template <typename Char>
std::optional<int> Number(std::basic_string_view<Char> text, std::size_t minDigits, std::size_t maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const Char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<int>(c - '0');
    }
    return value;
}

template <typename Char> std::optional<QDate> ParseDate(std::basic_string_view<Char> text)
{
    text = TrimBlanks(text);
    const std::size_t first = text.find(Char('.'));
    const std::size_t second = first == text.npos ? text.npos : text.find(Char('.'), first + 1);
    if (second == text.npos)
        return std::nullopt;
    const std::optional<int> day = Number(text.substr(0, first), 1, 2);
    const std::optional<int> month = Number(text.substr(first + 1, second - first - 1), 1, 2);
    const std::optional<int> year = Number(text.substr(second + 1), 4, 4);
    if (!day || !month || !year)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

template <typename Char> std::optional<int> ParseTime(std::basic_string_view<Char> text)
{
    text = TrimBlanks(text);
    const std::size_t colon = text.find(Char(':'));
    if (colon == text.npos)
        return std::nullopt;
    const std::optional<int> hours = Number(text.substr(0, colon), 1, 2);
    const std::optional<int> minutes = Number(text.substr(colon + 1), 2, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return *hours * 60 + *minutes;
}

std::u16string_view View(QStringView text)
{
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

// What simplified() would return unchanged: no blank at either end, and
// each blank inside a single plain space.
bool IsSimplified(QStringView text)
{
    bool afterBlank = true; // a blank at the start is one too many
    for (const QChar c : text) {
        const bool blank = c.isSpace();
        if (blank && (afterBlank || c != u' '))
            return false;
        afterBlank = blank;
    }
    return text.isEmpty() || !afterBlank;
}

} // namespace

std::string_view TrimRecordBlanks(std::string_view utf8)
{
    return TrimBlanks(utf8);
}

QString TrimmedCellText(QStringView text)
{
    const std::u16string_view trimmed = TrimBlanks(View(text));
    return QString::fromUtf16(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
}

std::optional<QDate> ParseRecordDate(QStringView text)
{
    return ParseDate(View(text));
}

std::optional<QDate> ParseRecordDate(std::string_view utf8)
{
    return ParseDate(utf8);
}

std::optional<int> ParseRecordTime(QStringView text)
{
    return ParseTime(View(text));
}

std::optional<int> ParseRecordTime(std::string_view utf8)
{
    return ParseTime(utf8);
}

QString NormalizedName(const QString& name)
{
    // Most names are written well: they stay shared, not copied.
    return IsSimplified(name) ? name : name.simplified();
}

QString FoldedName(const QString& normalized)
{
    const bool ascii =
        std::all_of(normalized.cbegin(), normalized.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return normalized.toLower();
    // Qt folds each code point to one. Upper-casing first spells out what
    // full folding expands ("ß" and "ẞ" become "SS"); lower-casing before
    // that turns the capital sharp s into the small one, which upper-cases.
    return normalized.toLower().toUpper().toCaseFolded();
}

bool SameName(const QString& a, const QString& b)
{
    return FoldedName(NormalizedName(a)) == FoldedName(NormalizedName(b));
}

size_t qHash(const AthleteKey& key, size_t seed)
{
    return qHashMulti(seed, key.surname, key.firstName, key.birthDay, static_cast<int>(key.sex));
}

AthleteKey MakeAthleteKey(const QString& surname, const QString& firstName, QDate birthDate, engine::Sex sex)
{
    return {FoldedName(NormalizedName(surname)), FoldedName(NormalizedName(firstName)),
            birthDate.toJulianDay(), sex};
}

} // namespace tolvanix::data
