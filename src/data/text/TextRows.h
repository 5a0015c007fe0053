// Compact storage of a table of 18 text columns. A row is one block of memory
// that holds its 18 cells in UTF-8, joined by the byte FF (which UTF-8 never
// uses); a row whose cells are all empty holds no block at all. Rows appended
// in bulk (a file load) share large chunks; a row that is changed and no longer
// fits its block gets a block of its own. Used by TextTable and by the file
// readers, which build rows without a detour through QString.
//
// A row read from a file may remember its line, so that a save can write an
// unchanged row back as it was read: either as a form (which empty fields the
// line had, how it ended) in which the row's text gives the line again, or,
// when no form does, as the line's own bytes behind the row's text. Any change
// of the row forgets its line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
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
    RowLineForm = 4,       // the row's text in lineForm() gives its file line again
    RowLineBytes = 8,      // the row keeps its file line's bytes (lineBytes())
    RowLineLossy = 16,     // the file line holds more than the row: more fields, broken characters
};
// The flags that belong to the file line and go with any change of the row.
inline constexpr std::uint8_t RowLineFlags = RowLineForm | RowLineBytes | RowLineLossy;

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
    // The same after writing whole cells (with their separators) through reserve().
    void commit(char* writeEnd, int cells)
    {
        commit(writeEnd);
        m_cells += cells;
    }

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

// Gives back the unused end of a row's own block (std::realloc). A null
// answer keeps the block as it is; the test of that puts a failing one here.
inline void* (*ShrinkBlock)(void* block, std::size_t bytes) = [](void* block, std::size_t bytes) {
    return std::realloc(block, bytes);
};

class TextRows
{
public:
    explicit TextRows(int rows = 0) { resize(rows); }
    ~TextRows() { clear(); }
    TextRows(const TextRows& other);
    TextRows& operator=(const TextRows& other);
    TextRows(TextRows&& other) noexcept { swap(other); }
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
    // The file line a row keeps (RowLineBytes), or nothing.
    std::string_view lineBytes(int row) const
    {
        const Row& r = m_rows[static_cast<std::size_t>(row)];
        return r.flags & RowLineBytes ? std::string_view(r.text + r.size, r.line) : std::string_view();
    }
    // The form of a row's file line (RowLineForm), or 0.
    std::uint32_t lineForm(int row) const
    {
        const Row& r = m_rows[static_cast<std::size_t>(row)];
        return r.flags & RowLineForm ? r.line : 0;
    }
    // Whether two rows hold the same text and remember the same line.
    bool sameRow(int row, const TextRows& other, int otherRow) const;

    // Replaces a row by joined text (not pointing into the row); trailing empty
    // cells may be left out. The Windows-1252 flag is taken from `flags`, which
    // the caller computed. The row's block is reused when the text fits.
    void setRow(int row, std::string_view joinedText, std::uint8_t flags);
    void setRow(int row, const RowBuilder& builder) { setRow(row, builder.text(), builder.flags()); }
    // Keeps the first `keep` bytes of a row's joined text and puts `tail` (not
    // pointing into the row) behind them, in place when the block has room.
    void setTail(int row, std::size_t keep, std::string_view tail, std::uint8_t flags);
    // Replaces a row by 18 cell texts and computes its flags (keeping RowFilledByFile).
    void setRowCells(int row, const std::string_view (&cells)[ColumnCount]);
    // Into the shared chunks. `headroom` extra bytes let a later setRow or
    // setTail with a longer text (the batch results) stay in place. The row
    // remembers no line.
    void append(std::string_view joinedText, std::uint8_t flags, std::size_t headroom = 0);
    void append(const RowBuilder& builder, std::size_t headroom = 0)
    {
        append(builder.text(), builder.flags(), headroom);
    }
    // A row read from a file line: the line is given again by the row's text
    // in `form`, or kept as `bytes`. `flags` may add RowLineLossy.
    void appendWithLineForm(std::string_view joinedText, std::uint8_t flags, std::uint32_t form);
    void appendWithLineBytes(std::string_view joinedText, std::uint8_t flags, std::string_view bytes);
    // A row of another table with the line it remembers (in a block of its own).
    void appendCopy(const TextRows& other, int row);
    // All rows of `other` behind these, their memory taken over as it is:
    // no text is copied, and `other` is left empty.
    void appendRows(TextRows&& other);
    // A row written in place at the end: room for at most `maxBytes` plus
    // `headroom`, then finishAppend with the end of what was written.
    char* beginAppend(std::size_t maxBytes, std::size_t headroom);
    void finishAppend(const char* end, std::uint8_t flags, std::size_t headroom);
    void insertEmpty(int row, int count);
    void erase(int row, int count);
    // For a reader done with the rows in order, whose table nobody shows (a
    // command's history of a large file): the rows before `row` become empty
    // and give their memory back to the system, their own blocks at once and
    // each shared chunk once no later row lies in it.
    void releaseRowsBefore(int row);
    void swap(TextRows& other) noexcept
    {
        m_rows.swap(other.m_rows);
        m_chunks.swap(other.m_chunks);
        std::swap(m_next, other.m_next);
        std::swap(m_left, other.m_left);
        std::swap(m_pending, other.m_pending);
        std::swap(m_pendingOwn, other.m_pendingOwn);
        std::swap(m_released, other.m_released);
        std::swap(m_chunksInRowOrder, other.m_chunksInRowOrder);
    }

    // True when every cell of every row fits Windows-1252.
    bool allWindows1252() const;

private:
    struct Row
    {
        char* text = nullptr; // nullptr when no block is held
        std::uint32_t size = 0;
        std::uint32_t capacity = 0;
        std::uint8_t flags = 0;
        bool ownBlock = false; // the block is the row's own, not part of a chunk
        // RowLineForm: the form; RowLineBytes: the size of the line's bytes,
        // which follow the text in the block.
        std::uint32_t line = 0;
    };
    // The line costs a row nothing: it fills what the row's alignment left free.
    static_assert(sizeof(void*) != 8 || sizeof(Row) == 24);
    char* allocateInChunk(std::size_t bytes);
    static Row MakeRow(std::string_view joinedText, std::uint8_t flags, std::size_t headroom = 0);
    static Row CopyRow(const Row& row);
    static void FreeRow(Row& row);
    void dropPending();

    std::vector<Row> m_rows;
    struct Chunk
    {
        char* memory; // null once released
        std::size_t size;
        int firstRow; // the row it was made for: later chunks hold only later rows
    };
    std::vector<Chunk> m_chunks; // shared blocks of the rows a load appended
    char* m_next = nullptr;
    std::size_t m_left = 0;
    char* m_pending = nullptr; // the block beginAppend handed out
    bool m_pendingOwn = false; // ... on its own, not in a chunk
    int m_released = 0;        // rows before this one have given their memory back
    // False once rows were inserted or erased: a row's place no longer tells its chunk.
    bool m_chunksInRowOrder = true;
};

// The 18 cells of a joined text (missing cells empty).
void SplitCells(std::string_view joined, std::string_view (&out)[ColumnCount]) noexcept;

// Whether a UTF-8 text (or a row's joined text) fits Windows-1252, as a row flag.
std::uint8_t Windows1252Flag(std::string_view utf8) noexcept;

} // namespace detail
} // namespace tolvanix::data
