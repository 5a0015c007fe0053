// Record tables for the benchmarks of the history and the squad overview,
// made once per size: as a club collects them over the years (twelve or
// thirteen assessments per athlete, their names written with varying case and
// blanks, the records shuffled), and one athlete measured over and over on
// one day. Also written as record files in the temporary folder for the
// command-line benchmarks, kept there for measuring by hand.
#pragma once

#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace tolvanix::bench {

using data::RecordTable;

// Twelve and a half assessments per athlete: 8,000 athletes for 100,000 records.
inline int Athletes(int records)
{
    return records * 2 / 25;
}

inline QString Decimal(int tenths)
{
    return QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10).rightJustified(7, u' ');
}

inline const RecordTable& GeneratedTable(int records)
{
    static std::map<int, RecordTable*> tables;
    RecordTable*& table = tables[records];
    if (!table) {
        const int athletes = Athletes(records);
        auto* t = new RecordTable;
        const QString surnames[] = {QStringLiteral("Müller"), QStringLiteral("Schmidt"),
                                    QStringLiteral("von Berg"), QStringLiteral("Öztürk"),
                                    QStringLiteral("Nguyen")};
        t->setRowCount(records + 2);
        for (int i = 0; i < records; ++i) {
            // A fixed scramble of the order of the lines.
            const int athlete = static_cast<int>((static_cast<long long>(i) * 7919) % athletes);
            const int visit = i / athletes;
            const QDate birth = QDate(2003, 1, 1).addDays(athlete % 2000);
            const QDate test = QDate(2014, 1, 1).addDays(visit * 120 + athlete % 30);
            QString surname = surnames[athlete % 5] + QString::number(athlete / 5);
            if (visit % 3 == 1)
                surname = surname.toUpper();
            else if (visit % 3 == 2)
                surname = u' ' + surname + u' ';
            t->setRow(i + 1,
                      {test.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("10:30"),
                       athlete % 2 ? QStringLiteral("weiblich") : QStringLiteral("männlich"), surname,
                       QStringLiteral("Vorname"), birth.toString(QStringLiteral("dd.MM.yyyy")),
                       QStringLiteral("D/C"), QStringLiteral("Fußball"), QString(),
                       Decimal(1400 + visit * 25 + athlete % 50), Decimal(720 + visit * 12 + athlete % 20),
                       Decimal(350 + visit * 20 + athlete % 40), QStringLiteral("  19,53"),
                       QStringLiteral("  14,02"), QStringLiteral(" 185,63"), QStringLiteral("  86,19"),
                       QStringLiteral("  25,63"), QStringLiteral("durchschnittlich entwickelt")});
        }
        table = t;
    }
    return *table;
}

// One athlete's `records` assessments, all on one day and at one time, in
// four squads by turns.
inline const RecordTable& SameDayTable(int records)
{
    static std::map<int, RecordTable*> tables;
    RecordTable*& table = tables[records];
    if (!table) {
        auto* t = new RecordTable;
        const QString squads[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                  QStringLiteral("D/C")};
        t->setRowCount(records + 2);
        for (int i = 0; i < records; ++i) {
            t->setRow(i + 1, {QStringLiteral("15.03.2016"), QStringLiteral("10:30"),
                              QStringLiteral("männlich"), QStringLiteral("Muster"), QStringLiteral("Max"),
                              QStringLiteral("15.03.2003"), squads[i % 4], QStringLiteral("Judo"), QString(),
                              Decimal(1500 + i % 200), Decimal(780 + i % 100), Decimal(450 + i % 150)});
        }
        table = t;
    }
    return *table;
}

// The table as a record file of that name in the temporary folder, written
// once; empty when it cannot be written.
inline QString RecordFileOf(const RecordTable& table, const QString& name)
{
    const QString path = QDir::temp().filePath(name);
    if (QFileInfo::exists(path))
        return path;
    QFile file(path + QStringLiteral(".part"));
    const QByteArray bytes = data::SerializeRecordTable(table);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    return QFile::rename(file.fileName(), path) ? path : QString();
}

} // namespace tolvanix::bench
