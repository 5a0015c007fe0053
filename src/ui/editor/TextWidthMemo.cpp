#include "ui/editor/TextWidthMemo.h"

namespace tolvanix::ui::editor {

int TextWidthMemo::find(std::string_view text, std::uint64_t hash) const
{
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.width < 0)
            return -1;
        if (slot.hash == hash && std::string_view(m_texts).substr(slot.offset, slot.length) == text)
            return slot.width;
    }
}

void TextWidthMemo::insert(std::string_view text, std::uint64_t hash, int width)
{
    if (width < 0)
        return;
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].width >= 0)
        i = (i + 1) & mask;
    m_slots[i] = Slot{hash, std::uint32_t(m_texts.size()), std::uint32_t(text.size()), width};
    m_texts.append(text);
    ++m_used;
}

void TextWidthMemo::clear()
{
    m_slots.clear();
    m_texts.clear();
    m_used = 0;
}

void TextWidthMemo::grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? 64 : old.size() * 2);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.width < 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].width >= 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

} // namespace tolvanix::ui::editor
