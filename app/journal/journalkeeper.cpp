/*
 * Writes entries through one journal object, made at the first keep(), and holds on to the last id
 * so that a later submission marks that entry; a failure ends in a warning dialog.
 */
#include "journal/journalkeeper.h"

#include "common/dialogs.h"

qint64 JournalKeeper::keep(const JournalEntry& entry)
{
    // Cleared first, so that after a failed write markLastSubmitted() does not mark the entry
    // before it.
    lastId_ = 0;
    if (!journal_)
        journal_ = std::make_unique<Journal>();
    if (const auto id = journal_->write(entry))
        lastId_ = *id;
    else
        InfoDialog(2, QString::fromLatin1(kJournalProblemTitle), JournalProblemText(*journal_));
    return lastId_;
}

void JournalKeeper::markLastSubmitted()
{
    if (lastId_ == 0 || !journal_)
        return;
    if (!journal_->markSubmitted(lastId_))
        InfoDialog(2, QString::fromLatin1(kJournalProblemTitle), JournalProblemText(*journal_));
}
