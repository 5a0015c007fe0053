// Widths of texts already measured, looked up by their UTF-8 bytes without
// building a QString. Open addressing in one flat array: the look-up runs once
// per cell when a whole table is measured, so it must be cheap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanix::ui::editor {

class TextWidthMemo
{
public:
    static std::uint64_t Hash(std::string_view text)
    {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a; the texts are short
        for (unsigned char c : text)
            hash = (hash ^ c) * 1099511628211ull;
        return hash;
    }

    // The width stored for the text, or -1.
    int find(std::string_view text, std::uint64_t hash) const;
    void insert(std::string_view text, std::uint64_t hash, int width);
    void clear();
    std::size_t size() const { return m_used; }
    std::size_t bytes() const { return m_texts.size(); }

private:
    struct Slot
    {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        int width = -1; // -1: free
    };

    void grow();

    std::vector<Slot> m_slots; // a power of two in size
    std::string m_texts;       // the stored texts, one after another
    std::size_t m_used = 0;
};

} // namespace tolvanix::ui::editor
