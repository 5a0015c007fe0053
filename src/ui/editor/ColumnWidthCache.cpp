#include "ui/editor/ColumnWidthCache.h"

#include "data/records/RecordTable.h"

#include <algorithm>

namespace tolvanix::ui::editor {

namespace {

// The texts of a column repeat a lot (dates, squads, sexes, result classes);
// the memo keeps the shaping cost to the distinct ones. Beyond these sizes it
// starts afresh, so that it cannot grow without bound.
constexpr std::size_t MaxKnownTexts = 200000;
constexpr std::size_t MaxKnownBytes = 16 * 1024 * 1024;

} // namespace

ColumnWidthCache::ColumnWidthCache(const data::RecordTable& table, const QList<int>& columns,
                                   TextWidth textWidth, QObject* parent)
    : QObject(parent), m_table(table), m_textWidth(std::move(textWidth))
{
    for (int column : columns)
        m_columns.push_back(Column{column, {}, {}, 0, {}});

    using data::RecordTable;
    connect(&table, &RecordTable::resetDone, this, &ColumnWidthCache::invalidate);
    connect(&table, &RecordTable::rowsInserted, this, &ColumnWidthCache::onRowsInserted);
    connect(&table, &RecordTable::rowsRemoved, this, &ColumnWidthCache::onRowsRemoved);
    connect(&table, &RecordTable::cellChanged, this, &ColumnWidthCache::onCellChanged);
    connect(&table, &RecordTable::rowsChanged, this, &ColumnWidthCache::onRowsChanged);
}

ColumnWidthCache::~ColumnWidthCache() = default;

void ColumnWidthCache::setTextWidth(TextWidth textWidth)
{
    m_textWidth = std::move(textWidth);
    for (Column& column : m_columns)
        column.known.clear();
    invalidate();
}

int ColumnWidthCache::widestText(int column)
{
    if (m_stale)
        measureAll();
    const Column* kept = find(column);
    return kept ? kept->widest : 0;
}

ColumnWidthCache::Column* ColumnWidthCache::find(int column)
{
    for (Column& kept : m_columns) {
        if (kept.column == column)
            return &kept;
    }
    return nullptr;
}

int ColumnWidthCache::measure(Column& column, std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    // One memo per column: a column's texts are few and alike, so its memo stays small.
    TextWidthMemo& memo = column.known;
    const std::uint64_t hash = TextWidthMemo::Hash(utf8);
    const int known = memo.find(utf8, hash);
    if (known >= 0)
        return known;
    if (memo.size() >= MaxKnownTexts || memo.bytes() >= MaxKnownBytes)
        memo.clear();
    int width = m_textWidth ? m_textWidth(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))) : 0;
    width = std::clamp(width, 0, MaxWidth);
    memo.insert(utf8, hash, width);
    return width;
}

void ColumnWidthCache::add(Column& column, int width)
{
    if (size_t(width) >= column.counts.size())
        column.counts.resize(size_t(width) + 1, 0);
    ++column.counts[size_t(width)];
    column.widest = std::max(column.widest, width);
}

void ColumnWidthCache::remove(Column& column, int width)
{
    if (size_t(width) >= column.counts.size() || column.counts[size_t(width)] == 0)
        return;
    --column.counts[size_t(width)];
    // The next narrower width in use; a walk over widths, never over rows.
    while (column.widest > 0 && column.counts[size_t(column.widest)] == 0)
        --column.widest;
}

void ColumnWidthCache::measureAll()
{
    const int rows = m_table.rowCount();
    const data::detail::TextRows& texts = m_table.rows();
    std::string_view cells[data::ColumnCount];
    // Neighbouring rows often share a text (a test day, a squad): no look-up for those.
    std::vector<std::string_view> previous(m_columns.size());
    std::vector<int> previousWidth(m_columns.size(), 0);
    for (Column& column : m_columns) {
        column.widths.assign(size_t(rows), 0);
        column.counts.assign(1, 0);
        column.widest = 0;
    }
    for (int row = 0; row < rows; ++row) {
        texts.cells(row, cells);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const std::string_view text = cells[m_columns[i].column];
            if (row == 0 || text != previous[i]) {
                previous[i] = text;
                previousWidth[i] = measure(m_columns[i], text);
            }
            m_columns[i].widths[size_t(row)] = previousWidth[i];
        }
    }
    for (Column& column : m_columns) {
        for (int width : column.widths)
            add(column, width);
    }
    m_stale = false;
    ++m_fullMeasures;
}

void ColumnWidthCache::invalidate()
{
    m_stale = true;
    for (Column& column : m_columns) {
        column.widths.clear();
        column.counts.clear();
        column.widest = 0;
    }
    Q_EMIT changed();
}

void ColumnWidthCache::onRowsInserted(int first, int last)
{
    if (m_stale)
        return;
    bool widened = false;
    for (Column& column : m_columns) {
        if (first < 0 || size_t(first) > column.widths.size()) {
            invalidate();
            return;
        }
        const int before = column.widest;
        std::vector<int> added;
        added.reserve(size_t(last - first + 1));
        for (int row = first; row <= last; ++row) {
            const int width = measure(column, m_table.cellUtf8(row, column.column));
            added.push_back(width);
            add(column, width);
        }
        column.widths.insert(column.widths.begin() + first, added.begin(), added.end());
        widened = widened || column.widest != before;
    }
    if (widened)
        Q_EMIT changed();
}

void ColumnWidthCache::onRowsRemoved(int first, int last)
{
    if (m_stale)
        return;
    bool narrowed = false;
    for (Column& column : m_columns) {
        const qsizetype kept = qsizetype(column.widths.size());
        if (first < 0 || first >= kept) {
            invalidate();
            return;
        }
        const int before = column.widest;
        const auto begin = column.widths.begin() + first;
        const auto end = column.widths.begin() + std::min<qsizetype>(qsizetype(last) + 1, kept);
        for (auto it = begin; it < end; ++it)
            remove(column, *it);
        column.widths.erase(begin, end);
        narrowed = narrowed || column.widest != before;
    }
    if (narrowed)
        Q_EMIT changed();
}

// Takes the row's new width; true when the column's widest text changed.
bool ColumnWidthCache::remeasure(Column& column, int row)
{
    if (row < 0 || size_t(row) >= column.widths.size())
        return false;
    const int width = measure(column, m_table.cellUtf8(row, column.column));
    int& stored = column.widths[size_t(row)];
    if (width == stored)
        return false;
    const int before = column.widest;
    remove(column, stored);
    add(column, width);
    stored = width;
    return column.widest != before;
}

void ColumnWidthCache::onCellChanged(int row, int column)
{
    if (m_stale)
        return;
    bool resized = false;
    for (Column& kept : m_columns) {
        if (kept.column == column)
            resized = remeasure(kept, row) || resized;
    }
    if (resized)
        Q_EMIT changed();
}

void ColumnWidthCache::onRowsChanged(int first, int last)
{
    if (m_stale)
        return;
    bool resized = false;
    for (Column& kept : m_columns) {
        for (int row = first; row <= last; ++row)
            resized = remeasure(kept, row) || resized;
    }
    if (resized)
        Q_EMIT changed();
}

} // namespace tolvanix::ui::editor
