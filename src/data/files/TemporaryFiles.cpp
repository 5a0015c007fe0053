#include "data/files/TemporaryFiles.h"

#include "data/files/Platform.h"

#include <array>
#include <atomic>
#include <cstring>

namespace tolvanix::data::TemporaryFiles {

namespace {

enum State : int
{
    Free,
    Filling, // taken, its name not yet whole (or being given back)
    Entered,
};

// Longer names are not entered (a Linux path's limit).
constexpr std::size_t kLongestName = 4096;

struct Slot
{
    std::atomic<int> state{Free};
    platform::NativeChar path[kLongestName];
};

// A save writes one file at a time; a few at once are plenty.
std::array<Slot, 16> g_slots;

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

void RemoveEntered()
{
    for (Slot& slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) == Entered)
            platform::RemoveNow(slot.path);
    }
}

} // namespace

int Enter(const QString& path)
{
    const std::basic_string<platform::NativeChar> native = platform::NativeName(path);
    if (native.empty() || native.size() >= kLongestName)
        return -1;
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        Slot& slot = g_slots[i];
        int expected = Free;
        if (!slot.state.compare_exchange_strong(expected, Filling, std::memory_order_acquire))
            continue;
        std::memcpy(slot.path, native.c_str(), (native.size() + 1) * sizeof(platform::NativeChar));
        slot.state.store(Entered, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void Leave(int entry) noexcept
{
    if (entry >= 0 && std::size_t(entry) < g_slots.size())
        g_slots[std::size_t(entry)].state.store(Free, std::memory_order_release);
}

void RemoveOnSignalsToEnd()
{
    platform::CallBeforeEndRequests(RemoveEntered);
}

} // namespace tolvanix::data::TemporaryFiles
