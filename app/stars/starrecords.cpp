/*
 * Sorts stars into colour groups and works out the magnitude for a chosen source. MagSourceAt
 * finds a table row and has MagKindOf derive its kind from the label; that kind then tells
 * OnlineMagnitude which of its three inputs count. Apart from AddStar, which changes the selection
 * it is given, the functions only return values.
 */
#include "stars/starrecords.h"

#include "common/numtext.h"
#include "config/reftables.h"

QString CatalogStar::bvText() const
{
    return bv ? PlainNumber(*bv) : QStringLiteral("n/a");
}

// Adds one point to exactly one group per star, so the group sizes add up to stars.size() while
// stars enter only here.
void AddStar(StarSelection& selection, const CatalogStar& star)
{
    selection.stars.append(star);
    const QPointF p(star.x, star.y);
    if (!star.bv)
        selection.nocolour.append(p);
    else if (*star.bv < 0.5)
        selection.blue.append(p);
    else if (*star.bv <= 0.8)
        selection.yellow.append(p);
    else
        selection.red.append(p);
}

MagKind MagKindOf(const QString& label)
{
    const QStringList words = label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() >= 3 && words[1] == QLatin1String("calc.")) {
        if (words[2] == QLatin1String("R"))
            return MagKind::ComputedR;
        if (words[2] == QLatin1String("I"))
            return MagKind::ComputedI;
    }
    return MagKind::Column;
}

double ComputedR(double r, double i)
{
    return r - 0.153 * (r - i) - 0.117;
}

double ComputedI(double v, double g, double i)
{
    const double gi = g - i;
    // The two lines nearly meet at g - i = 2.1: the first gives v - 1.7815, the second v - 1.811.
    return gi <= 2.1 ? v - 0.675 * gi - 0.364 : v - 1.11 * gi + 0.52;
}

std::optional<double> OnlineMagnitude(
    MagKind kind, std::optional<double> m1, std::optional<double> m2, std::optional<double> m3)
{
    switch (kind) {
    case MagKind::ComputedR:
        return (m1 && m2) ? ComputedR(*m1, *m2) : 50.0;
    case MagKind::ComputedI:
        return (m1 && m2 && m3) ? ComputedI(*m1, *m2, *m3) : 50.0;
    case MagKind::Column:
        break;
    }
    return m1;
}

std::optional<MagSourceInfo> MagSourceAt(int index)
{
    const auto& sources = MagSources();
    if (index < 0 || index >= sources.size())
        return std::nullopt;
    const auto& s = sources[index];
    return MagSourceInfo { s.first, s.second, MagKindOf(s.first) };
}
