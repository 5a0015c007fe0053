#include "cli/TextColumns.h"

#include <algorithm>

namespace tolvanix::cli {

TextColumn HeaderColumn(const QString& header, int headerLines, bool right)
{
    TextColumn column{header.split(u'\n'), right};
    while (column.texts.size() < headerLines)
        column.texts.append(QString());
    return column;
}

QString ColumnsText(const QList<TextColumn>& columns)
{
    QList<qsizetype> widths;
    qsizetype rows = 0;
    for (const TextColumn& column : columns) {
        qsizetype width = 0;
        for (const QString& text : column.texts)
            width = std::max(width, text.size());
        widths.append(width);
        rows = std::max(rows, column.texts.size());
    }
    QString out;
    for (qsizetype row = 0; row < rows; ++row) {
        QString line;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QString text = columns[c].texts.value(row);
            if (c > 0)
                line += QStringLiteral("  ");
            line += columns[c].right ? text.rightJustified(widths[c]) : text.leftJustified(widths[c]);
        }
        while (line.endsWith(u' '))
            line.chop(1);
        out += line + u'\n';
    }
    return out;
}

} // namespace tolvanix::cli
