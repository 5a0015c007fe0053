#include "ColumnWidthCache.h"

#include "RecordTable.h"

#include <algorithm>

namespace tolvanix::ui::editor {

namespace {

// Texts of a column repeat a lot (dates, squads, sexes, result classes); the
// memo keeps the shaping cost to the distinct ones. Beyond this many it is
// started afresh so that it cannot grow without bound.
constexpr size_t MaxKnownTexts = 200000;

} // namespace

ColumnWidthCache::ColumnWidthCache(const data::RecordTable& table, const QList<int>& columns,
                                   TextWidth textWidth, QObject* parent)
    : QObject(parent), m_table(table), m_textWidth(std::move(textWidth))
{
    for (int column : columns)
        m_columns.push_back(Column{column, {}, {}});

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
    m_known.clear();
    invalidate();
}

int ColumnWidthCache::widestText(int column)
{
    if (m_stale)
        measureAll();
    const Column* kept = find(column);
    return kept ? widest(*kept) : 0;
}

ColumnWidthCache::Column* ColumnWidthCache::find(int column)
{
    for (Column& kept : m_columns) {
        if (kept.column == column)
            return &kept;
    }
    return nullptr;
}

int ColumnWidthCache::measure(std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    const auto known = m_known.find(utf8);
    if (known != m_known.end())
        return known->second;
    if (m_known.size() >= MaxKnownTexts)
        m_known.clear();
    const int width =
        m_textWidth ? m_textWidth(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) : 0;
    m_known.emplace(utf8, width);
    return width;
}

void ColumnWidthCache::add(Column& column, int width)
{
    ++column.counts[width];
}

void ColumnWidthCache::remove(Column& column, int width)
{
    const auto it = column.counts.find(width);
    if (it == column.counts.end())
        return;
    if (--it->second == 0)
        column.counts.erase(it);
}

void ColumnWidthCache::measureAll()
{
    const int rows = m_table.rowCount();
    for (Column& column : m_columns) {
        column.widths.assign(size_t(rows), 0);
        column.counts.clear();
        for (int row = 0; row < rows; ++row) {
            const int width = measure(m_table.cellUtf8(row, column.column));
            column.widths[size_t(row)] = width;
            add(column, width);
        }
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
    }
    Q_EMIT changed();
}

int ColumnWidthCache::widest(const Column& column)
{
    return column.counts.empty() ? 0 : column.counts.rbegin()->first;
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
        const int before = widest(column);
        std::vector<int> added;
        added.reserve(size_t(last - first + 1));
        for (int row = first; row <= last; ++row) {
            const int width = measure(m_table.cellUtf8(row, column.column));
            added.push_back(width);
            add(column, width);
        }
        column.widths.insert(column.widths.begin() + first, added.begin(), added.end());
        widened = widened || widest(column) != before;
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
        const int before = widest(column);
        const auto begin = column.widths.begin() + first;
        const auto end = column.widths.begin() + std::min<qsizetype>(qsizetype(last) + 1, kept);
        for (auto it = begin; it < end; ++it)
            remove(column, *it);
        column.widths.erase(begin, end);
        narrowed = narrowed || widest(column) != before;
    }
    if (narrowed)
        Q_EMIT changed();
}

// Takes the row's new width; true when the column's widest text changed.
bool ColumnWidthCache::remeasure(Column& column, int row)
{
    if (row < 0 || size_t(row) >= column.widths.size())
        return false;
    const int width = measure(m_table.cellUtf8(row, column.column));
    int& stored = column.widths[size_t(row)];
    if (width == stored)
        return false;
    const int before = widest(column);
    remove(column, stored);
    add(column, width);
    stored = width;
    return widest(column) != before;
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
