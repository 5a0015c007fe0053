// How far a long load or run has come, and whether the user asked it to
// stop: shared between the thread that does the work and the window that
// shows a progress dialog for it.
#pragma once

#include <QtGlobal>
#include <atomic>

namespace tolvanix::data {

struct TaskProgress
{
    std::atomic<qint64> done{0};  // in units of `total`
    std::atomic<qint64> total{0}; // 0 while unknown
    std::atomic<bool> cancelled{false};
};

} // namespace tolvanix::data
