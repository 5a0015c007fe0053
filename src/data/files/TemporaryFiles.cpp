#include "data/files/TemporaryFiles.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace tolvanix::data::TemporaryFiles {

namespace {

enum State : int
{
    Free,
    Filling, // taken, its name not yet whole (or being given back)
    Entered,
};

struct Slot
{
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};

// A save writes one file at a time; a few at once are plenty.
std::array<Slot, 16> g_slots;

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

extern "C" void RemoveAndEnd(int number)
{
    for (Slot& slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) == Entered)
            ::unlink(slot.path);
    }
    // Blocked while this handler runs, the signal ends the process on return.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

} // namespace

int Enter(const QByteArray& nativePath) noexcept
{
    if (nativePath.isEmpty() || nativePath.size() >= PATH_MAX)
        return -1;
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        Slot& slot = g_slots[i];
        int expected = Free;
        if (!slot.state.compare_exchange_strong(expected, Filling, std::memory_order_acquire))
            continue;
        std::memcpy(slot.path, nativePath.constData(), std::size_t(nativePath.size()));
        slot.path[nativePath.size()] = '\0';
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
    struct sigaction action
    {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    // While one of them is handled the others wait, so that the files are
    // removed once and the first signal decides how the process ends.
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, number);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

} // namespace tolvanix::data::TemporaryFiles
