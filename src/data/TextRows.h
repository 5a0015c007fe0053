// Compact storage of a table of 18 text columns. A row is one heap block that
// holds its 18 cells in UTF-8, joined by the byte FF (which UTF-8 never uses);
// a row whose cells are all empty holds no block at all. Used by TextTable and
// by the file readers, which build rows without a detour through QString.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanix::data {

inline constexpr int ColumnCount = 18;

namespace detail {

inline constexpr char CellSeparator = '\xFF';

// Row flags.
enum : std::uint8_t
{
    RowNotWindows1252 = 1, // a cell holds a character that Windows-1252 lacks
    RowFilledByFile = 2,   // the row was filled from a file line by the import reader
};

// Builds one row: cells are appended in column order, then the row is handed
// to TextRows::setRow. Reusable; clear() starts the next row. Writers that
// know an upper bound of their output use reserve() and write through the
// returned pointer, then commit() what they wrote.
class RowBuilder
{
public:
    RowBuilder() { m_text.resize(256); }

    void clear()
    {
        m_size = 0;
        m_cells = 0;
        m_flags = 0;
    }
    // Opens the next cell; its bytes follow through append() or reserve().
    void beginCell()
    {
        if (m_cells++ > 0)
            append(CellSeparator);
    }
    void append(char c)
    {
        *reserve(1) = c;
        ++m_size;
    }
    void append(std::string_view s)
    {
        if (!s.empty()) {
            std::memcpy(reserve(s.size()), s.data(), s.size());
            m_size += s.size();
        }
    }
    void addCell(std::string_view utf8)
    {
        beginCell();
        append(utf8);
    }
    // Room for n more bytes; valid until the next call of any other member.
    char* reserve(std::size_t n)
    {
        if (m_size + n > m_text.size())
            m_text.resize(std::max(m_text.size() * 2, m_size + n));
        return m_text.data() + m_size;
    }
    void commit(char* writeEnd) { m_size = static_cast<std::size_t>(writeEnd - m_text.data()); }

    int cellCount() const { return m_cells; }
    void addFlags(std::uint8_t flags) { m_flags |= flags; }
    std::uint8_t flags() const { return m_flags; }
    // The joined text; cells not yet added count as empty.
    std::string_view text() const { return {m_text.data(), m_size}; }

private:
    std::string m_text;
    std::size_t m_size = 0;
    int m_cells = 0;
    std::uint8_t m_flags = 0;
};

class TextRows
{
public:
    explicit TextRows(int rows = 0) { resize(rows); }
    ~TextRows() { clear(); }
    TextRows(const TextRows& other);
    TextRows& operator=(const TextRows& other);
    TextRows(TextRows&& other) noexcept : m_rows(std::move(other.m_rows)) { other.m_rows.clear(); }
    TextRows& operator=(TextRows&& other) noexcept;

    int size() const { return static_cast<int>(m_rows.size()); }
    void reserve(int rows) { m_rows.reserve(static_cast<std::size_t>(rows)); }
    void resize(int rows);
    void clear();

    // The UTF-8 text of a cell; valid until the row changes.
    std::string_view cell(int row, int column) const;
    // All 18 cells of a row at once.
    void cells(int row, std::string_view (&out)[ColumnCount]) const;
    // The raw joined text of a row (cells separated by CellSeparator).
    std::string_view joined(int row) const
    {
        const Row& r = m_rows[static_cast<std::size_t>(row)];
        return {r.text, r.size};
    }
    std::uint8_t flags(int row) const { return m_rows[static_cast<std::size_t>(row)].flags; }
    void setFlag(int row, std::uint8_t flag, bool on);

    // Replaces a row by joined text; trailing empty cells may be left out.
    // The Windows-1252 flag is taken from `flags`, which the caller computed.
    void setRow(int row, std::string_view joinedText, std::uint8_t flags);
    void setRow(int row, const RowBuilder& builder) { setRow(row, builder.text(), builder.flags()); }
    // Replaces a row by 18 cell texts and computes its flags (keeping RowFilledByFile).
    void setRowCells(int row, const std::string_view (&cells)[ColumnCount]);
    void append(std::string_view joinedText, std::uint8_t flags);
    void append(const RowBuilder& builder) { append(builder.text(), builder.flags()); }
    void insertEmpty(int row, int count);
    void erase(int row, int count);
    void swap(TextRows& other) noexcept { m_rows.swap(other.m_rows); }

    // True when every cell of every row fits Windows-1252.
    bool allWindows1252() const;

private:
    struct Row
    {
        char* text = nullptr; // nullptr when every cell is empty
        std::uint32_t size = 0;
        std::uint8_t flags = 0;
    };
    static Row MakeRow(std::string_view joinedText, std::uint8_t flags);
    static void FreeRow(Row& row);

    std::vector<Row> m_rows;
};

// Whether a UTF-8 text fits Windows-1252, as a row flag.
std::uint8_t Windows1252Flag(std::string_view utf8) noexcept;

} // namespace detail
} // namespace tolvanix::data
