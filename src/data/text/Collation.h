// The German order of names and squads, wherever a list, table, report,
// export or tolvanix-cli puts them in order: ä with a, ö with o, ü with u, ß
// as ss, without regard to case, numbers within a name by value ("Sportler 2"
// before "Sportler 10"). "Weiß" and "Weiss" are equal for the order; the
// caller's further keys (first name, birth date, …) decide between them.
//
// ICU's German collation through QCollator: Debian's Qt is built with ICU,
// which carries its own collation data, so the order is the same on a
// machine without German locales. At the strength that ignores case ICU
// still tells ß from ss, so ß is written ss before it is compared.
#pragma once

#include <QCollator>
#include <QString>
#include <QStringView>

namespace tolvanix::data {

class NameCollator
{
public:
    NameCollator();

    // Negative, zero or positive as `a` comes before, with or after `b`.
    int compare(QStringView a, QStringView b) const;
    bool operator()(QStringView a, QStringView b) const { return compare(a, b) < 0; }
    // Keys compare as compare() does, each text made once: for sorting many.
    QCollatorSortKey sortKey(const QString& text) const;

private:
    QCollator m_collator;
};

// compare() of a collator kept per thread.
int CompareNames(QStringView a, QStringView b);

} // namespace tolvanix::data
