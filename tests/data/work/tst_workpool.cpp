// The data layer's one way to run work on other threads: jobs started and
// waited for later, their failures thrown where they are waited for, the end
// of a pool running what was started, and the spreading of a range over the
// cores. Run under the thread sanitizer by the tsan preset.
#include "data/work/Parallel.h"
#include "data/work/WorkPool.h"

#include <QTest>
#include <atomic>
#include <new>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace tolvanix::data;

class TestWorkPool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jobsRunOnThePoolsThreads();
    void failureComesOutWhereWaited();
    void oneThreadKeepsTheOrder();
    void endOfThePoolRunsWhatWasStarted();
    void jobNobodyWaitsForStillRuns();
    void rangeSpreadOverThreads_data();
    void rangeSpreadOverThreads();
    void failureOfAThreadAfterAllEnded();
};

// What a job wrote is seen after its wait, and it ran elsewhere.
void TestWorkPool::jobsRunOnThePoolsThreads()
{
    WorkPool pool(3);
    QCOMPARE(pool.threadCount(), 3);
    std::vector<long long> sums(16);
    std::vector<std::thread::id> where(16);
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        jobs.push_back(pool.start([&, i] {
            std::vector<long long> values(100000);
            std::iota(values.begin(), values.end(), static_cast<long long>(i));
            sums[i] = std::accumulate(values.begin(), values.end(), 0LL);
            where[i] = std::this_thread::get_id();
        }));
    }
    for (std::size_t i = 0; i < sums.size(); ++i) {
        jobs[i].wait();
        QVERIFY(jobs[i].done());
        QCOMPARE(sums[i], 100000LL * static_cast<long long>(i) + 99999LL * 100000LL / 2);
        QVERIFY(where[i] != std::this_thread::get_id());
    }
}

// A lack of memory in a job is thrown by its wait, as if it had run there;
// the other jobs are not affected.
void TestWorkPool::failureComesOutWhereWaited()
{
    WorkPool pool(2);
    Job failing = pool.start([] { throw std::bad_alloc(); });
    std::atomic<int> ran{0};
    Job fine = pool.start([&] { ++ran; });
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, failing.wait());
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, failing.wait()); // again: it is kept
    fine.wait();
    QCOMPARE(ran.load(), 1);
    Job never;
    QVERIFY(never.done());
    never.wait(); // nothing to wait for
}

void TestWorkPool::oneThreadKeepsTheOrder()
{
    std::vector<int> order;
    {
        WorkPool pool(1);
        for (int i = 0; i < 100; ++i)
            pool.start([&order, i] { order.push_back(i); });
    }
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(order, expected);
}

// Ending a pool waits for every job started, also those not begun yet.
void TestWorkPool::endOfThePoolRunsWhatWasStarted()
{
    std::atomic<int> done{0};
    {
        WorkPool pool(2);
        for (int i = 0; i < 50; ++i)
            pool.start([&done] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++done;
            });
    }
    QCOMPARE(done.load(), 50);
}

// What a job captured is gone before anyone hears of its end: the last of a
// value handed to a job goes on the pool's thread.
void TestWorkPool::jobNobodyWaitsForStillRuns()
{
    struct Goner
    {
        std::atomic<std::thread::id>* where;
        ~Goner()
        {
            if (where)
                where->store(std::this_thread::get_id());
        }
    };
    WorkPool pool(1);
    for (int i = 0; i < 100; ++i) {
        std::atomic<std::thread::id> where{};
        auto owned = std::make_shared<Goner>(Goner{&where});
        Job job = pool.start([owned = std::move(owned)]() mutable { owned.reset(); });
        job.wait();
        QVERIFY(where.load() != std::thread::id());
        QVERIFY(where.load() != std::this_thread::get_id());
    }
    pool.start([] { throw std::runtime_error("nobody waits"); }); // dropped
}

void TestWorkPool::rangeSpreadOverThreads_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("threads");
    QTest::newRow("even") << 0 << 1000 << 4;
    QTest::newRow("uneven") << 1 << 1001 << 3;
    QTest::newRow("fewer items than threads") << 5 << 7 << 8;
    QTest::newRow("one thread") << 0 << 10 << 1;
    QTest::newRow("empty") << 3 << 3 << 4;
}

// Every index once, each share on one thread.
void TestWorkPool::rangeSpreadOverThreads()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, threads);
    std::vector<std::atomic<int>> seen(static_cast<std::size_t>(last + 1));
    std::atomic<int> calls{0};
    InParallel(first, last, threads, [&](int from, int to) {
        ++calls;
        for (int i = from; i < to; ++i)
            ++seen[static_cast<std::size_t>(i)];
    });
    for (int i = 0; i <= last; ++i)
        QCOMPARE(seen[static_cast<std::size_t>(i)].load(), i >= first && i < last ? 1 : 0);
    QVERIFY(calls.load() >= 1 && calls.load() <= std::max(threads, 1));
}

// The failure of the lowest thread is thrown, after every thread has ended.
void TestWorkPool::failureOfAThreadAfterAllEnded()
{
    std::atomic<int> ended{0};
    try {
        OnThreads(4, [&](int t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * t));
            ++ended;
            if (t == 3)
                throw std::runtime_error("drei");
            if (t == 1)
                throw std::runtime_error("eins");
        });
        QFAIL("no failure came out");
    } catch (const std::runtime_error& failure) {
        QCOMPARE(QByteArray(failure.what()), QByteArray("eins"));
    }
    QCOMPARE(ended.load(), 4);
}

QTEST_GUILESS_MAIN(TestWorkPool)
#include "tst_workpool.moc"
