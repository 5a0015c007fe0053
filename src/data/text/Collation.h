// The German order of names and squads, wherever a list, table, report,
// export or tolvanix-cli puts them in order: ä with a, ö with o, ü with u, ß
// as ss, without regard to case, numbers within a name by value ("Sportler 2"
// before "Sportler 10"). "Weiß" and "Weiss" are equal for the order; the
// caller's further keys (first name, birth date, …) decide between them.
//
// ICU's German collation through QCollator: Debian's Qt is built with ICU,
// which carries its own collation data, so the order is the same on a
// machine without German locales. At the strength that ignores case ICU
// still tells ß from ss, so ß is written ss before it is compared; leading
// zeros of numbers are dropped, as not every collation does so itself. Qt
// for Windows has no ICU and takes the system's collation instead.
#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

namespace tolvanix::data {

// A name made ready for many comparisons (NameCollator::sortKey).
class NameSortKey
{
public:
    int compare(const NameSortKey& other) const;

private:
    friend class NameCollator;
#ifdef Q_OS_WIN
    // Qt's keys without ICU fill only half of their text (the system gives
    // the key's length in bytes, Qt takes it for characters): the rest is
    // whatever the memory held. So the key keeps the prepared text, and each
    // comparison goes through the system's collation.
    explicit NameSortKey(QString prepared) : m_prepared(std::move(prepared)) {}
    QString m_prepared;
#else
    explicit NameSortKey(QCollatorSortKey key) : m_key(std::move(key)) {}
    QCollatorSortKey m_key;
#endif
};

class NameCollator
{
public:
    NameCollator();

    // Negative, zero or positive as `a` comes before, with or after `b`.
    int compare(QStringView a, QStringView b) const;
    bool operator()(QStringView a, QStringView b) const { return compare(a, b) < 0; }
    // Keys compare as compare() does, each text made once: for sorting many.
    NameSortKey sortKey(const QString& text) const;

private:
    QCollator m_collator;
};

// compare() of a collator kept per thread.
int CompareNames(QStringView a, QStringView b);

} // namespace tolvanix::data
