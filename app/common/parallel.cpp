/*
 * Spreads the indices 0 to count - 1 over the calling thread and whatever pool threads are free.
 * Each takes chunks from one atomic counter until it passes count, so the order between threads is
 * open. The caller then waits for its helpers, which use objects on its stack, and rethrows the
 * first exception caught.
 */
#include "common/parallel.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace {

// Indices handed out at a time: at most 8, so that the shared counter is
// rarely touched, and few enough that every thread gets several handfuls
// (a few large items go one by one).
constexpr qsizetype kMaxChunk = 8;

qsizetype chunkFor(qsizetype count, qsizetype threads)
{
    // With 8 threads, 1000 items give 31, cut to 8; 100 give 3; 20 give 0, raised to 1.
    return std::clamp<qsizetype>(count / (4 * threads), 1, kMaxChunk);
}

struct Shared {
    explicit Shared(qsizetype n, qsizetype c, const std::function<void(qsizetype)>& w)
        : count(n)
        , chunk(c)
        , work(w)
    {
    }
    const qsizetype count;
    const qsizetype chunk;
    const std::function<void(qsizetype)>& work;
    std::atomic<qsizetype> next { 0 };
    std::atomic<bool> failed { false };
    std::mutex errorLock;
    std::exception_ptr error;

    void run()
    {
        // After a failure no new chunk is taken, so some indices may never be visited.
        while (!failed.load(std::memory_order_relaxed)) {
            // Relaxed order suffices: the addition alone keeps chunks disjoint, and the semaphore
            // makes the helpers' results visible to the caller.
            const qsizetype begin = next.fetch_add(chunk, std::memory_order_relaxed);
            if (begin >= count)
                return;
            const qsizetype end = std::min(begin + chunk, count);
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
    QThreadPool* pool = QThreadPool::globalInstance();
    const qsizetype threads = std::max(1, pool->maxThreadCount());
    const qsizetype chunk = chunkFor(count, threads);
    Shared shared(count, chunk, work);
    // The calling thread is one of the workers.
    const qsizetype wanted = std::min(threads, (count + chunk - 1) / chunk) - 1;
    QSemaphore finished;
    int helpers = 0;
    for (qsizetype h = 0; h < wanted; ++h) {
        // tryStart() never queues, so a nested call on a full pool does the work itself instead of
        // waiting for a thread.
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
