#include "data/work/WorkPool.h"

#include <algorithm>

namespace tolvanix::data {

int ThreadCount()
{
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

bool Job::done() const
{
    if (!m_state)
        return true;
    const std::lock_guard lock(m_state->mutex);
    return m_state->done;
}

void Job::wait()
{
    if (!m_state)
        return;
    std::unique_lock lock(m_state->mutex);
    m_state->ended.wait(lock, [this] { return m_state->done; });
    if (m_state->failure)
        std::rethrow_exception(m_state->failure);
}

WorkPool::WorkPool(int threads)
{
    // The threads are made last: serve() may run as soon as one exists.
    const int count = std::max(threads, 1);
    m_threads.reserve(static_cast<std::size_t>(count));
    for (int t = 0; t < count; ++t)
        m_threads.emplace_back([this] { serve(); });
}

WorkPool::~WorkPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

Job WorkPool::start(std::function<void()> work)
{
    auto state = std::make_shared<Job::State>();
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back({std::move(work), state});
    }
    m_queued.notify_one();
    return Job(std::move(state));
}

void WorkPool::serve()
{
    for (;;) {
        Queued job;
        {
            std::unique_lock lock(m_mutex);
            m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, and every job has been taken
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        std::exception_ptr failure;
        try {
            job.work();
        } catch (...) {
            failure = std::current_exception();
        }
        // What the job captured goes here, before anyone hears of its end.
        job.work = nullptr;
        {
            const std::lock_guard lock(job.state->mutex);
            job.state->failure = std::move(failure);
            job.state->done = true;
        }
        job.state->ended.notify_all();
    }
}

} // namespace tolvanix::data
