// The observation journal: an SQLite file beside the personal observation
// file that keeps every reduced observation with its inputs. The schema's
// version is the file's user_version; an older file is upgraded in place by
// numbered steps, each in its own transaction; a newer or damaged file is
// refused and left as it is. Every write is one transaction, in WAL mode.
#pragma once

#include "journal/journalentry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

inline constexpr const char* kJournalPath = "./comet-data/journal.sqlite";

// The schema version this program writes and the steps that lead to it:
// step k (from 1) takes a file of version k - 1 to version k.
int JournalSchemaVersion();
QStringList JournalSchemaStep(int version);

class Journal {
public:
    explicit Journal(const QString& path = QString::fromLatin1(kJournalPath));
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens the file, creating it (and its folder) when missing and
    // upgrading an older schema. False, with the reason in error(), when
    // the file is damaged, from a newer program, not an OLVEK journal, or
    // cannot be written; the file is then not changed.
    bool open();
    bool isOpen() const { return open_; }
    QString path() const { return path_; }
    // The reason of the last failure (open or write), empty after success.
    QString error() const { return error_; }
    // The schema version found in the file when it was opened (0 for a new file).
    int foundVersion() const { return foundVersion_; }

    // Writes the entry (all its stars, growth curve and Afρ rows) in one
    // transaction. Returns the new entry's id, nothing on failure.
    std::optional<qint64> write(const JournalEntry& entry);
    // Marks the entry as appended to the personal file.
    bool markSubmitted(qint64 id);
    // The list, oldest first.
    QList<JournalSummary> list();
    // One entry with everything it holds.
    std::optional<JournalEntry> read(qint64 id);
    int count();
    // Caps the file at `pages` database pages (SQLite's max_page_count) on
    // the open connection: a write that needs more fails as on a full disk.
    bool setPageLimit(int pages);
    // The file's size in database pages.
    int pageCount();

private:
    bool fail(const QString& reason);
    bool probe(); // read-only look at an existing file's version and soundness
    bool upgrade(int from);

    QString path_;
    QString connection_;
    QString error_;
    bool open_ = false;
    int foundVersion_ = 0;
};

// The message text for a journal that could not be opened or written:
// names the file and the reason, and says the observation goes on without it.
QString JournalProblemText(const Journal& journal);
