#include "common/parallel.h"

#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <vector>

TEST(ForEachIndex, EveryIndexExactlyOnce)
{
    for (const qsizetype count : { 0, 1, 7, 8, 9, 1000 }) {
        std::vector<std::atomic<int>> calls(count);
        ForEachIndex(count, [&](qsizetype i) { ++calls[i]; });
        for (qsizetype i = 0; i < count; ++i)
            ASSERT_EQ(calls[i], 1) << "index " << i << " of " << count;
    }
}

TEST(ForEachIndex, TheFirstExceptionReachesTheCaller)
{
    std::atomic<int> started = 0;
    try {
        ForEachIndex(10000, [&](qsizetype i) {
            ++started;
            if (i == 3)
                throw std::runtime_error("index 3");
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "index 3");
    }
    // After the failure no further chunk is started.
    EXPECT_LT(started, 10000);
}

// A call from a task of the pool itself, with every other pool thread busy
// until that call is done, finishes on its own thread instead of waiting for
// a thread that never comes free.
TEST(ForEachIndex, FromInsideAFullPool)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int previous = pool->maxThreadCount();
    pool->setMaxThreadCount(2);
    std::atomic<qsizetype> sum = 0;
    std::atomic<bool> done = false;
    std::atomic<bool> blocking = false;
    std::atomic<bool> gaveUp = false;
    pool->start([&] {
        blocking = true;
        for (int i = 0; i < 500 && !done; ++i)
            QThread::msleep(10);
        gaveUp = !done;
    });
    while (!blocking)
        QThread::msleep(1);
    pool->start([&] {
        ForEachIndex(100, [&](qsizetype i) { sum += i; });
        done = true;
    });
    pool->waitForDone(20000);
    pool->setMaxThreadCount(previous);
    EXPECT_FALSE(gaveUp) << "the call waited for the busy thread";
    EXPECT_TRUE(done);
    EXPECT_EQ(sum, 4950);
}

// A few large items still run side by side.
TEST(ForEachIndex, AFewItemsRunSideBySide)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int previous = pool->maxThreadCount();
    pool->setMaxThreadCount(2);
    std::atomic<int> running = 0;
    std::atomic<bool> together = false;
    ForEachIndex(4, [&](qsizetype) {
        ++running;
        for (int i = 0; i < 200 && !together; ++i) {
            if (running >= 2)
                together = true;
            else
                QThread::msleep(10);
        }
        --running;
    });
    pool->setMaxThreadCount(previous);
    EXPECT_TRUE(together);
}
