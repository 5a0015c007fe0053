#include "data/text/TextRows.h"

#include "data/files/Platform.h"
#include "data/text/Swar.h"
#include "data/text/Windows1252.h"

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

namespace {

// The length of a joined text without its trailing separators (empty cells).
std::size_t TrimmedLength(std::string_view joinedText)
{
    std::size_t n = joinedText.size();
    while (n > 0 && joinedText[n - 1] == CellSeparator)
        --n;
    if (n > std::numeric_limits<std::uint32_t>::max() / 2)
        throw std::length_error("table row too long");
    return n;
}

} // namespace

TextRows::Row TextRows::MakeRow(std::string_view joinedText, std::uint8_t flags, std::size_t headroom)
{
    Row row;
    row.flags = flags;
    const std::size_t n = TrimmedLength(joinedText);
    if (n == 0)
        return row;
    const std::size_t capacity = n + headroom;
    row.text = static_cast<char*>(std::malloc(capacity));
    if (!row.text)
        throw std::bad_alloc();
    std::memcpy(row.text, joinedText.data(), n);
    row.size = static_cast<std::uint32_t>(n);
    row.capacity = static_cast<std::uint32_t>(capacity);
    row.ownBlock = true;
    return row;
}

// Rows larger than this get a block of their own; chunks are never smaller.
constexpr std::size_t kLargestChunkRow = std::size_t{64} << 10;

char* TextRows::allocateInChunk(std::size_t bytes)
{
    if (bytes > m_left) {
        // Chunks straight from the system, growing with the table up to 8 MiB;
        // the large ones are offered as huge pages where there are such.
        std::size_t total = 0;
        for (const Chunk& chunk : m_chunks)
            total += chunk.size;
        const std::size_t size = std::clamp(total, kLargestChunkRow, std::size_t{8} << 20);
        void* memory = platform::AllocateBlock(size);
        if (!memory)
            throw std::bad_alloc();
        m_chunks.push_back({static_cast<char*>(memory), size, static_cast<int>(m_rows.size())});
        m_next = static_cast<char*>(memory);
        m_left = size;
    }
    char* block = m_next;
    m_next += bytes;
    m_left -= bytes;
    return block;
}

void TextRows::FreeRow(Row& row)
{
    if (row.ownBlock)
        std::free(row.text);
    row.text = nullptr;
    row.size = 0;
    row.capacity = 0;
    row.ownBlock = false;
}

TextRows::Row TextRows::CopyRow(const Row& row)
{
    const std::size_t kept = row.flags & RowLineBytes ? row.line : 0;
    if (kept == 0) {
        Row copy = MakeRow({row.text, row.size}, row.flags);
        copy.line = row.line;
        return copy;
    }
    Row copy = MakeRow({row.text, row.size}, row.flags, kept);
    if (!copy.text) { // no text, only the line
        copy.text = static_cast<char*>(std::malloc(kept));
        if (!copy.text)
            throw std::bad_alloc();
        copy.capacity = static_cast<std::uint32_t>(kept);
        copy.ownBlock = true;
    }
    std::memcpy(copy.text + copy.size, row.text + row.size, kept);
    copy.line = row.line;
    return copy;
}

TextRows::TextRows(const TextRows& other)
{
    m_rows.reserve(other.m_rows.size());
    for (const Row& r : other.m_rows)
        m_rows.push_back(CopyRow(r));
}

bool TextRows::sameRow(int row, const TextRows& other, int otherRow) const
{
    const std::uint8_t lineFlags = flags(row) & RowLineFlags;
    return joined(row) == other.joined(otherRow) && lineFlags == (other.flags(otherRow) & RowLineFlags) &&
           lineForm(row) == other.lineForm(otherRow) && lineBytes(row) == other.lineBytes(otherRow);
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
        swap(other);
    }
    return *this;
}

// A block that beginAppend handed out and no row took.
void TextRows::dropPending()
{
    if (m_pendingOwn)
        std::free(m_pending);
    m_pending = nullptr;
    m_pendingOwn = false;
}

void TextRows::clear()
{
    dropPending();
    for (Row& r : m_rows)
        FreeRow(r);
    m_rows.clear();
    for (const Chunk& chunk : m_chunks) {
        if (chunk.memory)
            platform::FreeBlock(chunk.memory, chunk.size);
    }
    m_chunks.clear();
    m_next = nullptr;
    m_left = 0;
    m_released = 0;
    m_chunksInRowOrder = true;
}

void TextRows::resize(int rows)
{
    const auto n = static_cast<std::size_t>(rows < 0 ? 0 : rows);
    for (std::size_t i = n; i < m_rows.size(); ++i)
        FreeRow(m_rows[i]);
    m_rows.resize(n);
}

namespace {

// Cells are short, so an inline scan beats a library call per cell.
inline const char* FindSeparator(const char* p, const char* end)
{
    while (end - p >= 8) {
        if (const std::uint64_t hit = swar::Equal(swar::Load(p), 0xFF))
            return p + swar::First(hit);
        p += 8;
    }
    while (p < end && *p != CellSeparator)
        ++p;
    return p;
}

} // namespace

std::string_view TextRows::cell(int row, int column) const
{
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    if (!r.text)
        return {};
    const char* p = r.text;
    const char* const end = p + r.size;
    for (int c = 0; c < column; ++c) {
        p = FindSeparator(p, end);
        if (p == end)
            return {};
        ++p;
    }
    return {p, static_cast<std::size_t>(FindSeparator(p, end) - p)};
}

void TextRows::cells(int row, std::string_view (&out)[ColumnCount]) const
{
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    SplitCells({r.text, r.size}, out);
}

void SplitCells(std::string_view joined, std::string_view (&out)[ColumnCount]) noexcept
{
    const char* const text = joined.data();
    const char* const end = text + joined.size();
    int c = 0;
    if (!joined.empty()) {
        // One pass: the separators of eight bytes at a time, taken lowest first.
        const char* cellBegin = text;
        const char* p = text;
        for (; end - p >= 8 && c < ColumnCount - 1; p += 8) {
            std::uint64_t mask = swar::ExactlyEqual(swar::Load(p), 0xFF);
            while (mask != 0 && c < ColumnCount - 1) {
                const char* separator = p + swar::First(mask);
                out[c++] = {cellBegin, static_cast<std::size_t>(separator - cellBegin)};
                cellBegin = separator + 1;
                mask &= mask - 1;
            }
        }
        for (; p < end && c < ColumnCount - 1; ++p) {
            if (*p == CellSeparator) {
                out[c++] = {cellBegin, static_cast<std::size_t>(p - cellBegin)};
                cellBegin = p + 1;
            }
        }
        out[c++] = {cellBegin, static_cast<std::size_t>(end - cellBegin)};
    }
    for (; c < ColumnCount; ++c)
        out[c] = {};
}

void TextRows::setRow(int row, std::string_view joinedText, std::uint8_t flags)
{
    flags &= ~RowLineFlags;
    Row& r = m_rows[static_cast<std::size_t>(row)];
    const std::size_t n = TrimmedLength(joinedText);
    if (n > 0 && n <= r.capacity) {
        std::memcpy(r.text, joinedText.data(), n);
        r.size = static_cast<std::uint32_t>(n);
        r.flags = flags;
        return;
    }
    Row fresh = MakeRow(joinedText.substr(0, n), flags);
    FreeRow(r);
    r = fresh;
}

void TextRows::setTail(int row, std::size_t keep, std::string_view tail, std::uint8_t flags)
{
    Row& r = m_rows[static_cast<std::size_t>(row)];
    const std::size_t n = keep + tail.size();
    if (n > r.capacity) {
        if (n > std::numeric_limits<std::uint32_t>::max() / 2)
            throw std::length_error("table row too long");
        char* text = static_cast<char*>(std::malloc(n));
        if (!text)
            throw std::bad_alloc();
        if (keep > 0)
            std::memcpy(text, r.text, keep);
        if (r.ownBlock)
            std::free(r.text);
        r.text = text;
        r.capacity = static_cast<std::uint32_t>(n);
        r.ownBlock = true;
    }
    if (!tail.empty())
        std::memcpy(r.text + keep, tail.data(), tail.size());
    std::size_t size = n;
    while (size > 0 && r.text[size - 1] == CellSeparator)
        --size;
    r.size = static_cast<std::uint32_t>(size);
    r.flags = flags & ~RowLineFlags;
}

void TextRows::setRowCells(int row, const std::string_view (&cells)[ColumnCount])
{
    RowBuilder builder;
    std::uint8_t flags = m_rows[static_cast<std::size_t>(row)].flags & RowFilledByFile;
    for (const std::string_view& cell : cells) {
        builder.addCell(cell);
        flags |= Windows1252Flag(cell);
    }
    setRow(row, builder.text(), flags);
}

void TextRows::append(std::string_view joinedText, std::uint8_t flags, std::size_t headroom)
{
    flags &= ~RowLineFlags;
    const std::size_t n = TrimmedLength(joinedText);
    const std::size_t capacity = n + headroom;
    if (n == 0 || capacity > kLargestChunkRow) {
        m_rows.push_back(MakeRow(joinedText.substr(0, n), flags, headroom));
        return;
    }
    Row row;
    row.text = allocateInChunk(capacity);
    std::memcpy(row.text, joinedText.data(), n);
    row.size = static_cast<std::uint32_t>(n);
    row.capacity = static_cast<std::uint32_t>(capacity);
    row.flags = flags;
    m_rows.push_back(row);
}

void TextRows::appendWithLineForm(std::string_view joinedText, std::uint8_t flags, std::uint32_t form)
{
    append(joinedText, flags);
    Row& row = m_rows.back();
    row.flags |= RowLineForm | (flags & RowLineLossy);
    row.line = form;
}

void TextRows::appendCopy(const TextRows& other, int row)
{
    m_rows.push_back(CopyRow(other.m_rows[static_cast<std::size_t>(row)]));
}

void TextRows::appendRows(TextRows&& other)
{
    other.dropPending();
    const int offset = size();
    m_rows.insert(m_rows.end(), other.m_rows.begin(), other.m_rows.end());
    for (Chunk chunk : other.m_chunks) {
        chunk.firstRow += offset;
        m_chunks.push_back(chunk);
    }
    m_chunksInRowOrder = m_chunksInRowOrder && other.m_chunksInRowOrder;
    // Rows appended later go into the last chunk, so that the chunks stay in row order.
    if (!other.m_chunks.empty()) {
        m_next = other.m_next;
        m_left = other.m_left;
    }
    other.m_rows.clear();
    other.m_chunks.clear();
    other.clear();
}

void TextRows::appendWithLineBytes(std::string_view joinedText, std::uint8_t flags, std::string_view bytes)
{
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max() / 2)
        throw std::length_error("table row too long");
    // The line's bytes take the place of headroom behind the text.
    append(joinedText, flags, bytes.size());
    Row& row = m_rows.back();
    row.flags |= RowLineBytes | (flags & RowLineLossy);
    if (!row.text && !bytes.empty()) { // no text, only the line
        row.text = bytes.size() > kLargestChunkRow ? static_cast<char*>(std::malloc(bytes.size()))
                                                   : allocateInChunk(bytes.size());
        if (!row.text)
            throw std::bad_alloc();
        row.capacity = static_cast<std::uint32_t>(bytes.size());
        row.ownBlock = bytes.size() > kLargestChunkRow;
    }
    if (!bytes.empty())
        std::memcpy(row.text + row.size, bytes.data(), bytes.size());
    row.line = static_cast<std::uint32_t>(bytes.size());
}

char* TextRows::beginAppend(std::size_t maxBytes, std::size_t headroom)
{
    dropPending();
    const std::size_t room = maxBytes + headroom;
    m_pendingOwn = room > kLargestChunkRow;
    if (m_pendingOwn) {
        m_pending = static_cast<char*>(std::malloc(room));
        if (!m_pending)
            throw std::bad_alloc();
    } else {
        if (room > m_left)
            allocateInChunk(room); // a new chunk; the block is taken below
        m_pending = m_next;
    }
    return m_pending;
}

void TextRows::finishAppend(const char* end, std::uint8_t flags, std::size_t headroom)
{
    std::size_t size = static_cast<std::size_t>(end - m_pending);
    while (size > 0 && m_pending[size - 1] == CellSeparator)
        --size;
    if (size > std::numeric_limits<std::uint32_t>::max() / 2) {
        dropPending();
        throw std::length_error("table row too long");
    }
    try {
        m_rows.emplace_back(); // the place first: from here on nothing fails
    } catch (...) {
        dropPending();
        throw;
    }
    Row& row = m_rows.back();
    row.flags = flags;
    if (size > 0) {
        const std::size_t capacity = size + headroom;
        if (m_pendingOwn) {
            // The block is at least this large; when it cannot shrink it stays as it is.
            void* smaller = ShrinkBlock(m_pending, capacity);
            row.text = smaller ? static_cast<char*>(smaller) : m_pending;
            row.ownBlock = true;
        } else {
            row.text = allocateInChunk(capacity); // the same block: the chunk had room
        }
        row.size = static_cast<std::uint32_t>(size);
        row.capacity = static_cast<std::uint32_t>(capacity);
        m_pending = nullptr;
        m_pendingOwn = false;
    } else {
        dropPending();
    }
}

void TextRows::insertEmpty(int row, int count)
{
    m_rows.insert(m_rows.begin() + row, static_cast<std::size_t>(count), Row{});
    m_chunksInRowOrder = false;
    m_released = 0;
}

void TextRows::erase(int row, int count)
{
    for (int i = row; i < row + count; ++i)
        FreeRow(m_rows[static_cast<std::size_t>(i)]);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    m_chunksInRowOrder = false;
    m_released = 0;
}

void TextRows::releaseRowsBefore(int row)
{
    const int end = std::min(row, size());
    for (int r = m_released; r < end; ++r)
        FreeRow(m_rows[static_cast<std::size_t>(r)]);
    m_released = std::max(m_released, end);
    if (!m_chunksInRowOrder)
        return;
    for (std::size_t c = 0; c < m_chunks.size(); ++c) {
        Chunk& chunk = m_chunks[c];
        const int later = c + 1 < m_chunks.size() ? m_chunks[c + 1].firstRow : size();
        if (!chunk.memory || later > m_released)
            continue;
        if (m_next >= chunk.memory && m_next <= chunk.memory + chunk.size) {
            m_next = nullptr; // the chunk rows are being appended to
            m_left = 0;
        }
        platform::FreeBlock(chunk.memory, chunk.size);
        chunk.memory = nullptr;
    }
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
