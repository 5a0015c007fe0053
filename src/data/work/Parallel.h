// Work spread over the cores, this thread among them: the helpers are the
// threads of a WorkPool made for the call. A failure in any of them (a lack
// of memory) reaches the caller, as if the work had run on its thread alone.
#pragma once

#include "data/work/WorkPool.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace tolvanix::data {

// Runs work(t) for t = 0 .. threads - 1, t = 0 on this thread and the others
// on `pool`; after all have ended, the failure of the lowest t is thrown
// here. For work that runs many times over: the pool's threads are made once.
template <typename Work> void OnThreads(WorkPool& pool, int threads, const Work& work)
{
    std::vector<Job> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.push_back(pool.start([&work, t] { work(t); }));
    std::exception_ptr failure;
    try {
        work(0);
    } catch (...) {
        failure = std::current_exception();
    }
    for (Job& helper : helpers) {
        try {
            helper.wait();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

// The same on a pool made for the call.
template <typename Work> void OnThreads(int threads, const Work& work)
{
    if (threads <= 1) {
        work(0);
        return;
    }
    WorkPool pool(threads - 1);
    OnThreads(pool, threads, work);
}

// Runs work(from, to) over [first, last) split among `threads` threads.
template <typename Work> void InParallel(int first, int last, int threads, const Work& work)
{
    const int share = std::max(1, (last - first + threads - 1) / threads);
    const int used = std::max(1, std::min(threads, (last - first + share - 1) / share));
    OnThreads(used, [&](int t) { work(first + t * share, std::min(last, first + (t + 1) * share)); });
}

} // namespace tolvanix::data
