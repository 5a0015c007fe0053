#include "TextRows.h"

#include "Windows1252.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace tolvanix::data::detail {

std::uint8_t Windows1252Flag(std::string_view utf8) noexcept
{
    return cp1252::FitsUtf8(utf8) ? 0 : RowNotWindows1252;
}

TextRows::Row TextRows::MakeRow(std::string_view joinedText, std::uint8_t flags)
{
    Row row;
    row.flags = flags;
    // Trailing separators and empty cells need no storage.
    std::size_t n = joinedText.size();
    while (n > 0 && joinedText[n - 1] == CellSeparator)
        --n;
    if (n == 0)
        return row;
    if (n > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("table row too long");
    row.text = static_cast<char*>(std::malloc(n));
    if (!row.text)
        throw std::bad_alloc();
    std::memcpy(row.text, joinedText.data(), n);
    row.size = static_cast<std::uint32_t>(n);
    return row;
}

void TextRows::FreeRow(Row& row)
{
    std::free(row.text);
    row.text = nullptr;
    row.size = 0;
}

TextRows::TextRows(const TextRows& other)
{
    m_rows.reserve(other.m_rows.size());
    for (const Row& r : other.m_rows)
        m_rows.push_back(MakeRow({r.text, r.size}, r.flags));
}

TextRows& TextRows::operator=(const TextRows& other)
{
    if (this != &other) {
        TextRows copy(other);
        swap(copy);
    }
    return *this;
}

TextRows& TextRows::operator=(TextRows&& other) noexcept
{
    if (this != &other) {
        clear();
        m_rows.swap(other.m_rows);
    }
    return *this;
}

void TextRows::clear()
{
    for (Row& r : m_rows)
        FreeRow(r);
    m_rows.clear();
}

void TextRows::resize(int rows)
{
    const auto n = static_cast<std::size_t>(rows < 0 ? 0 : rows);
    for (std::size_t i = n; i < m_rows.size(); ++i)
        FreeRow(m_rows[i]);
    m_rows.resize(n);
}

std::string_view TextRows::cell(int row, int column) const
{
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    const char* p = r.text;
    const char* end = p + r.size;
    for (int c = 0; c < column; ++c) {
        const void* sep = p ? std::memchr(p, CellSeparator, static_cast<std::size_t>(end - p)) : nullptr;
        if (!sep)
            return {};
        p = static_cast<const char*>(sep) + 1;
    }
    if (!p)
        return {};
    const void* sep = std::memchr(p, CellSeparator, static_cast<std::size_t>(end - p));
    return {p, static_cast<std::size_t>((sep ? static_cast<const char*>(sep) : end) - p)};
}

void TextRows::cells(int row, std::string_view (&out)[ColumnCount]) const
{
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    const char* p = r.text;
    const char* end = p + r.size;
    int c = 0;
    if (p) {
        for (; c < ColumnCount; ++c) {
            const void* sep = std::memchr(p, CellSeparator, static_cast<std::size_t>(end - p));
            const char* cellEnd = sep ? static_cast<const char*>(sep) : end;
            out[c] = {p, static_cast<std::size_t>(cellEnd - p)};
            if (!sep) {
                ++c;
                break;
            }
            p = cellEnd + 1;
        }
    }
    for (; c < ColumnCount; ++c)
        out[c] = {};
}

void TextRows::setFlag(int row, std::uint8_t flag, bool on)
{
    Row& r = m_rows[static_cast<std::size_t>(row)];
    r.flags = static_cast<std::uint8_t>(on ? (r.flags | flag) : (r.flags & ~flag));
}

void TextRows::setRow(int row, std::string_view joinedText, std::uint8_t flags)
{
    Row fresh = MakeRow(joinedText, flags);
    Row& r = m_rows[static_cast<std::size_t>(row)];
    FreeRow(r);
    r = fresh;
}

void TextRows::setRowCells(int row, const std::string_view (&cells)[ColumnCount])
{
    thread_local RowBuilder builder;
    builder.clear();
    std::uint8_t flags = m_rows[static_cast<std::size_t>(row)].flags & RowFilledByFile;
    for (const std::string_view& cell : cells) {
        builder.addCell(cell);
        flags |= Windows1252Flag(cell);
    }
    setRow(row, builder.text(), flags);
}

void TextRows::append(std::string_view joinedText, std::uint8_t flags)
{
    m_rows.push_back(MakeRow(joinedText, flags));
}

void TextRows::insertEmpty(int row, int count)
{
    m_rows.insert(m_rows.begin() + row, static_cast<std::size_t>(count), Row{});
}

void TextRows::erase(int row, int count)
{
    for (int i = row; i < row + count; ++i)
        FreeRow(m_rows[static_cast<std::size_t>(i)]);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
}

bool TextRows::allWindows1252() const
{
    for (const Row& r : m_rows) {
        if (r.flags & RowNotWindows1252)
            return false;
    }
    return true;
}

} // namespace tolvanix::data::detail
