// The fuzz input as table rows: UTF-8 text, rows separated by U+001E, cells
// by U+001F, at most 18 cells a row, behind the given header row.
#pragma once

#include "data/text/TextRows.h"

#include <QString>
#include <QStringList>
#include <cstdint>

inline QList<QStringList> RowsFromFuzzInput(const std::uint8_t* data, std::size_t size,
                                            const QStringList& header)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QStringList> rows{header};
    for (const QString& row : text.split(QChar(0x1E)))
        rows.append(row.split(QChar(0x1F)).mid(0, tolvanix::data::ColumnCount));
    return rows;
}
