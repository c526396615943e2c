// Work spread over the processor's cores, for actions that compute the same
// thing for many independent items (a table row per comet).
#pragma once

#include <QtGlobal>

#include <functional>

// Calls work(i) once for every i in [0, count) and returns when every call
// has returned. The calls run on the calling thread and on free threads of
// Qt's global pool, in no particular order; a call must write only what
// belongs to its own index. When the pool has no free thread, the calling
// thread does all the work (so a call from inside a pool task cannot wait
// for itself). After a call throws, no further index is started; the first
// exception thrown is rethrown here once the running calls have returned.
void ForEachIndex(qsizetype count, const std::function<void(qsizetype)>& work);
