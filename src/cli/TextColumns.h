// Columns of text side by side for the readable output of tolvanix-cli:
// each as wide as its widest text, two blanks between them, numbers to the
// right, no blanks at the ends of the lines.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvanix::cli {

struct TextColumn
{
    QStringList texts; // the header lines, then one per row; as many in every column
    bool right = false;
};

// A column from a header that may span lines ("Alter\n[J.]"), padded to `headerLines`.
TextColumn HeaderColumn(const QString& header, int headerLines, bool right);

QString ColumnsText(const QList<TextColumn>& columns);

} // namespace tolvanix::cli
