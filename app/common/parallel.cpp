#include "common/parallel.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace {

// Indices handed out at a time: large enough that the shared counter is
// rarely touched, small enough that the threads finish together.
constexpr qsizetype kChunk = 8;

struct Shared {
    explicit Shared(qsizetype n, const std::function<void(qsizetype)>& w)
        : count(n)
        , work(w)
    {
    }
    const qsizetype count;
    const std::function<void(qsizetype)>& work;
    std::atomic<qsizetype> next { 0 };
    std::atomic<bool> failed { false };
    std::mutex errorLock;
    std::exception_ptr error;

    void run()
    {
        while (!failed.load(std::memory_order_relaxed)) {
            const qsizetype begin = next.fetch_add(kChunk, std::memory_order_relaxed);
            if (begin >= count)
                return;
            const qsizetype end = std::min(begin + kChunk, count);
            try {
                for (qsizetype i = begin; i < end; ++i)
                    work(i);
            } catch (...) {
                const std::lock_guard lock(errorLock);
                if (!error)
                    error = std::current_exception();
                failed = true;
            }
        }
    }
};

} // namespace

void ForEachIndex(qsizetype count, const std::function<void(qsizetype)>& work)
{
    if (count <= 0)
        return;
    Shared shared(count, work);
    QThreadPool* pool = QThreadPool::globalInstance();
    // The calling thread is one of the workers.
    const qsizetype wanted
        = std::min<qsizetype>(pool->maxThreadCount(), (count + kChunk - 1) / kChunk) - 1;
    QSemaphore finished;
    int helpers = 0;
    for (qsizetype h = 0; h < wanted; ++h) {
        if (!pool->tryStart([&shared, &finished] {
                shared.run();
                finished.release();
            }))
            break;
        ++helpers;
    }
    shared.run();
    finished.acquire(helpers);
    if (shared.error)
        std::rethrow_exception(shared.error);
}
