/*
 * Turns the planner's comet text into designations to work on. A blank text walks the catalogue's
 * name and designation lists side by side, any other text is cut at its commas, and both paths
 * filter against the same fixed set of names, built once on first use.
 */
#include "planner/plannercomets.h"

#include "catalogue/cataloguesnapshot.h"
#include "catalogue/designation.h"

namespace {

// Name fields of the element list that the planner leaves out.
const QStringList& leftOut()
{
    static const QStringList names = [] {
        QStringList n;
        for (const QChar letter : QStringLiteral("ABCEFGHKLNPQRSTUVW"))
            n << QStringLiteral("D/1993 F2-") + letter + QStringLiteral(" (Shoemaker-Levy)");
        n << QStringLiteral("1I/`Oumuamua") << QStringLiteral("2I/Borisov");
        return n;
    }();
    return names;
}

} // namespace

QStringList PlannerDesignations(const QString& comets, const CatalogueSnapshot& catalogue)
{
    QStringList designations;
    if (comets.trimmed().isEmpty()) {
        const QStringList& names = catalogue.elementNames();
        const QStringList& named = catalogue.elementNameDesignations();
        designations.reserve(names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            // The test uses the name field, but the designation at the same index goes out, so the
            // two catalogue lists must match in length and order.
            if (names[i].isEmpty() || leftOut().contains(names[i]))
                continue;
            designations << named[i];
        }
        return designations;
    }
    for (const QString& piece : comets.split(u',')) {
        const QString typed = piece.trimmed();
        // A typed "2I/Borisov" is dropped whole, while "2I" alone is kept.
        if (!typed.isEmpty() && !leftOut().contains(typed))
            designations << typed;
    }
    return designations;
}
