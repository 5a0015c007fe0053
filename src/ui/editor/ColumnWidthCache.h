// The widest text of a few columns of the record table, kept up to date as
// the table changes, so that sizing the columns to their content never has to
// measure every row again. Each cell's width is kept, and per column how many
// cells have each width; a change adjusts these counts. Only a reload or a new
// font measures all rows, and that once, on the next request.
#pragma once

#include "ui/editor/TextWidthMemo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <string_view>
#include <vector>

namespace tolvanix::data {
class RecordTable;
}

namespace tolvanix::ui::editor {

class ColumnWidthCache : public QObject
{
    Q_OBJECT

public:
    using TextWidth = std::function<int(const QString&)>;

    // Widths beyond this many pixels count as this many.
    static constexpr int MaxWidth = 65535;

    ColumnWidthCache(const data::RecordTable& table, const QList<int>& columns, TextWidth textWidth,
                     QObject* parent = nullptr);
    ~ColumnWidthCache() override;

    // A new measure (a new font): every cell is measured again on the next request.
    void setTextWidth(TextWidth textWidth);

    // The widest text of the column over all rows, 0 when all are empty or the
    // column is not kept.
    int widestText(int column);

    // How often all rows were measured; for tests and benchmarks.
    int fullMeasureCount() const { return m_fullMeasures; }

Q_SIGNALS:
    // The widest text of some column may have changed.
    void changed();

private:
    struct Column
    {
        int column = 0;
        std::vector<int> widths; // per table row
        std::vector<int> counts; // per width: the number of cells that have it
        int widest = 0;
        TextWidthMemo known; // texts of this column already measured with this measure
    };

    Column* find(int column);
    int measure(Column& column, std::string_view utf8);
    static void add(Column& column, int width);
    static void remove(Column& column, int width);
    void measureAll();
    void invalidate();
    void onRowsInserted(int first, int last);
    void onRowsRemoved(int first, int last);
    void onCellChanged(int row, int column);
    void onRowsChanged(int first, int last);
    bool remeasure(Column& column, int row);

    const data::RecordTable& m_table;
    std::vector<Column> m_columns;
    TextWidth m_textWidth;
    bool m_stale = true;
    int m_fullMeasures = 0;
};

} // namespace tolvanix::ui::editor
