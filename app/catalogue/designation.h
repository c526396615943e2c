// Comet designations: the short identifiers ("103P", "C/2012 X1", "1I") by
// which every catalogue file is matched, derived from a name field or from
// the designation field of an ICQ record.
#pragma once

#include <QByteArrayView>
#include <QString>

// The designation of a name field or full name: "C/2012 X1" for
// "C/2012 X1 (Lemmon)", "1I" for "1I/`Oumuamua", "D/1993 F2-A" for the
// fragment "D/1993 F2-A (Shoemaker-Levy 9)"; a name without "/" is its own
// designation, a name beginning with "/" has none (empty text).
QString DestigFromName(const QString& name);

// The designation of the 11-character designation field of an ICQ record:
// "  2I       " gives "2I", "103        " gives "103P", "   2012X1  " gives
// "C/2012 X1", "  P2019LD2 " gives "P/2019 LD2". Identifiers of four
// characters (columns 8-11) are kept whole, and a five-character identifier
// packed to four ("UNR1") is unpacked ("UN271").
QString DestigFromICQ(const QString& field);

// True when the name field of the catalogue line `line` (characters 102-158,
// bytes as read from the file) gives the designation `destig`, exactly as
// DestigFromName would. Works on the raw bytes so that large catalogue files
// can be scanned without decoding every line. An empty designation matches
// nothing.
bool LineGivesDesignation(QByteArrayView line, QByteArrayView destig);
