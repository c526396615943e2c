// Qt's global pool limited to a number of threads for one benchmark's run
// (the computations that spread their work go through that pool).
#pragma once

#include <QThreadPool>

class PoolThreads {
public:
    explicit PoolThreads(qint64 threads)
        : previous_(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(static_cast<int>(threads));
    }
    ~PoolThreads() { QThreadPool::globalInstance()->setMaxThreadCount(previous_); }
    PoolThreads(const PoolThreads&) = delete;
    PoolThreads& operator=(const PoolThreads&) = delete;

private:
    int previous_;
};
