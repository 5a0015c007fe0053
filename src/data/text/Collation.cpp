#include "data/text/Collation.h"

#include <QLocale>

namespace tolvanix::data {

using namespace Qt::StringLiterals;

namespace {

// Qt for Windows is built without ICU and sorts with the system's collation,
// whose sort keys may keep case apart: there the text is written in lower
// case first, so that keys and compare() agree.
#ifdef Q_OS_WIN
constexpr bool kFoldCase = true;
#else
constexpr bool kFoldCase = false;
#endif

bool HasSharpS(QStringView text)
{
    return text.contains(u'ß') || text.contains(u'ẞ');
}

// A zero that starts a number of two digits or more ("02").
bool HasLeadingZero(QStringView text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'0' && text[i + 1].isDigit() && (i == 0 || !text[i - 1].isDigit()))
            return true;
    }
    return false;
}

bool NeedsPreparing(QStringView text)
{
    return kFoldCase || HasSharpS(text) || HasLeadingZero(text);
}

// ß as ss (ICU tells them apart even where case is ignored), numbers
// without their leading zeros (not every collation drops them).
QString Prepared(QStringView text)
{
    QString prepared = kFoldCase ? text.toString().toLower() : text.toString();
    prepared.replace(u'ß', u"ss"_s).replace(u'ẞ', u"SS"_s);
    for (qsizetype i = 0; i + 1 < prepared.size(); ++i) {
        if (prepared[i] != u'0' || (i > 0 && prepared[i - 1].isDigit()))
            continue;
        qsizetype end = i;
        while (end + 1 < prepared.size() && prepared[end] == u'0' && prepared[end + 1].isDigit())
            ++end;
        prepared.remove(i, end - i);
    }
    return prepared;
}

} // namespace

NameCollator::NameCollator() : m_collator(QLocale(QLocale::German, QLocale::Germany))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);
}

int NameCollator::compare(QStringView a, QStringView b) const
{
    if (NeedsPreparing(a) || NeedsPreparing(b))
        return m_collator.compare(Prepared(a), Prepared(b));
    return m_collator.compare(a, b);
}

NameSortKey NameCollator::sortKey(const QString& text) const
{
#ifdef Q_OS_WIN
    return NameSortKey(Prepared(text));
#else
    return NameSortKey(m_collator.sortKey(NeedsPreparing(text) ? Prepared(text) : text));
#endif
}

int NameSortKey::compare(const NameSortKey& other) const
{
#ifdef Q_OS_WIN
    return CompareNames(m_prepared, other.m_prepared);
#else
    return m_key.compare(other.m_key);
#endif
}

int CompareNames(QStringView a, QStringView b)
{
    // A QCollator is not to be shared between threads.
    thread_local const NameCollator collator;
    return collator.compare(a, b);
}

} // namespace tolvanix::data
