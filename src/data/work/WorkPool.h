// The one way the data layer runs work off the calling thread. A WorkPool
// owns a few threads; start() hands one of them a job and returns at once,
// and the Job it returns waits for the end of that job. A job's failure (a
// lack of memory) is kept and thrown where the job is waited for, as if the
// job had run there. What the job wrote is seen by whoever waited for it.
//
// The batch file evaluates its blocks on a pool while it writes the results
// in order; the history evaluates the next block of records while it groups
// the last one; InParallel (Parallel.h) spreads a range over the cores; the
// windows run their loads and free their large results on it
// (ui/common/BackgroundWork).
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tolvanix::data {

// A started job. Waiting is optional: a job nobody waits for still runs to
// its end, and its failure is dropped.
class Job
{
public:
    Job() = default;

    // True once the job has ended (or for a job never started).
    bool done() const;
    // Returns once the job has ended; throws the job's failure.
    void wait();

private:
    friend class WorkPool;
    struct State
    {
        mutable std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr failure;
    };
    explicit Job(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

class WorkPool
{
public:
    // At least one thread.
    explicit WorkPool(int threads);
    // Runs every job started to its end, then ends the threads.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    int threadCount() const { return static_cast<int>(m_threads.size()); }

    // Queues `work`; the pool's threads take the jobs in the order they were
    // started.
    Job start(std::function<void()> work);

private:
    struct Queued
    {
        std::function<void()> work;
        std::shared_ptr<Job::State> state;
    };
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<Queued> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// The number of cores, at least 1.
int ThreadCount();

} // namespace tolvanix::data
