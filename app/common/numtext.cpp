#include "common/numtext.h"

#include <cmath>

QString PlainNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    QString text = QString::number(value, 'g', 12);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

double RoundHalfAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Guard against representation error just below a half (2.675 -> 267.4999...).
    const double nudged = std::nextafter(scaled, scaled >= 0 ? INFINITY : -INFINITY);
    return std::round(nudged) / scale;
}
