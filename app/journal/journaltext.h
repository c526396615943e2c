// The journal's texts: an entry shown whole, the list filter, the ICQ
// export.
#pragma once

#include "journal/journalentry.h"

#include <QList>
#include <QString>

// Every input and result of the entry, one "name: value" a line, in
// sections (observation, site and equipment, circumstances, measures, stars,
// growth curve, results, image).
QString EntryText(const JournalEntry& entry);

// The list filter: a comet text (part of the designation, any case), a date
// text (the start of YYYY/MM/DD), the kind ("" any, "visual", "ccd") and the
// submitted state (-1 any, 0 not submitted, 1 submitted).
struct JournalFilter {
    QString comet;
    QString date;
    QString kind;
    int submitted = -1;
};
bool FilterMatches(const JournalFilter& filter, const JournalSummary& entry);

// The entries' record texts (ICQ line, ";", notes, line break) one after
// the other, in the order given.
QString IcqExportText(const QList<JournalEntry>& entries);
// Writes them to `path` atomically; false with the reason in `error`.
bool ExportIcq(const QString& path, const QList<JournalEntry>& entries, QString* error);
