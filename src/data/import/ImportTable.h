// The import grid's table: 18 text columns, header row 0, data rows 1 .. n-1.
// It starts as the window's grid does, with its header texts and four empty
// data rows, and remembers which rows the last file load filled.
#pragma once

#include "data/text/TextTable.h"

namespace tolvanix::data {

class ImportTable : public TextTable
{
    Q_OBJECT

public:
    // Header row with ImportGridHeaderTexts() and four empty data rows.
    explicit ImportTable(QObject* parent = nullptr);
    ~ImportTable() override;

    // True for a data row that a line of the last loaded file filled.
    bool rowFilledByFile(int row) const;
};

// The header texts of the import grid at creation ("Testdatum", ...,
// "Ergebnis"); the runs of blanks decide where the wrapped header breaks.
const QStringList& ImportGridHeaderTexts();

} // namespace tolvanix::data
