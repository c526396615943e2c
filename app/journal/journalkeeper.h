// What a workspace keeps of its journal: the journal opened at the first
// entry, the id of the last entry written, and the messages when the journal
// cannot be used (the observation goes on without it).
#pragma once

#include "journal/journal.h"

#include <memory>

class JournalKeeper {
public:
    // Writes the entry; on failure a warning names the file and the reason.
    // Returns the id, 0 when nothing was written.
    qint64 keep(const JournalEntry& entry);
    // Marks the last entry written as appended to the personal file; a
    // warning on failure. Nothing when no entry was written.
    void markLastSubmitted();
    qint64 lastId() const { return lastId_; }

private:
    std::unique_ptr<Journal> journal_;
    qint64 lastId_ = 0;
};

inline constexpr const char* kJournalProblemTitle = "Observation journal not available";
