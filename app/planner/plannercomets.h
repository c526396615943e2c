// The comets a planner action works on: every comet of the element list, or
// the designations the observer typed.
#pragma once

#include <QString>
#include <QStringList>

class CatalogueSnapshot;

// The designations of a comet text. An empty text (blanks only) gives the
// designation of every name field of Elements.txt, in file order, without the
// fragments A-C, E-H, K, L, N, P-W of D/1993 F2 and the two interstellar
// objects as the element list names them; otherwise the text's pieces
// between commas, trimmed, in the typed order (empty pieces ignored; a
// piece is dropped only when it is one of those names whole).
QStringList PlannerDesignations(const QString& comets, const CatalogueSnapshot& catalogue);
