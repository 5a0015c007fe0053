#include "data/text/Collation.h"

#include <QLocale>

namespace tolvanix::data {

using namespace Qt::StringLiterals;

namespace {

bool HasSharpS(QStringView text)
{
    return text.contains(u'ß') || text.contains(u'ẞ');
}

QString SharpSAsSs(QStringView text)
{
    return text.toString().replace(u'ß', u"ss"_s).replace(u'ẞ', u"SS"_s);
}

} // namespace

NameCollator::NameCollator() : m_collator(QLocale(QLocale::German, QLocale::Germany))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);
}

int NameCollator::compare(QStringView a, QStringView b) const
{
    if (HasSharpS(a) || HasSharpS(b))
        return m_collator.compare(SharpSAsSs(a), SharpSAsSs(b));
    return m_collator.compare(a, b);
}

QCollatorSortKey NameCollator::sortKey(const QString& text) const
{
    return m_collator.sortKey(HasSharpS(text) ? SharpSAsSs(text) : text);
}

int CompareNames(QStringView a, QStringView b)
{
    // A QCollator is not to be shared between threads.
    thread_local const NameCollator collator;
    return collator.compare(a, b);
}

} // namespace tolvanix::data
