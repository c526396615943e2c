/*
 * Turns image header cards and a typed exposure time into the texts and list indices the
 * observation fields take. No card is required: a field without its card stays unset or at its
 * default. The filter card is read before the camera peak, which may replace the source chosen
 * from it.
 */
#include "ccd/headerfields.h"

#include "common/numtext.h"
#include "config/reftables.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// "21:07:33.250" -> "21:07"; a time without ":" stays whole.
QString hoursMinutes(const QString& time)
{
    const QStringList parts = time.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2)
        return time.trimmed();
    return parts[0] + QLatin1Char(':') + parts[1];
}

bool digitsOnly(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text).hasMatch();
}

} // namespace

CcdHeaderFields ReadHeaderFields(const FitsHeader& header, const QString& cameraPeak)
{
    CcdHeaderFields f;
    if (const auto exptime = header.number(QStringLiteral("EXPTIME"));
        exptime && std::isfinite(*exptime))
        f.exposure = PlainNumber(RoundHalfAway(*exptime, 1));

    // TIME-OBS is looked at only inside this block, so an image without DATE-OBS gets no time
    // either.
    if (const auto dateObs = header.value(QStringLiteral("DATE-OBS"));
        dateObs && !dateObs->trimmed().isEmpty()) {
        const QString text = dateObs->trimmed();
        const qsizetype t = text.indexOf(QLatin1Char('T'));
        const QString datePart = t >= 0 ? text.left(t) : text;
        f.date = QString(datePart).replace(QLatin1Char('-'), QLatin1Char('/'));
        if (t >= 0)
            f.time = hoursMinutes(text.mid(t + 1));
        else if (const auto timeObs = header.value(QStringLiteral("TIME-OBS"));
                 timeObs && !timeObs->trimmed().isEmpty())
            f.time = hoursMinutes(*timeObs);
    }

    const auto filter = header.value(QStringLiteral("FILTER"));
    if (filter && !filter->trimmed().isEmpty()) {
        f.band = filter->trimmed().replace(QLatin1Char('N'), QLatin1Char('C'));
        const QList<QPair<QString, int>>& filters = Filters();
        for (qsizetype i = 0; i < filters.size(); ++i) {
            // Only first letters are compared, case included, so "Clear" picks the first filter
            // whose FilterName starts with C.
            if (FilterName(filters[i].first).left(1) == f.band.left(1)) {
                f.filter = int(i);
                f.source = i == 0 ? 1 : int(i) - 1;
                break;
            }
        }
    }
    // The band is also C without a FILTER card, so the peak can then give a source while filter
    // stays unset. "Clear" is not exactly C and keeps its source.
    if (f.band == QLatin1String("C") && digitsOnly(cameraPeak.trimmed()))
        if (const auto src = retsrc(cameraPeak))
            f.source = *src;

    if (const auto frames = header.value(QStringLiteral("SUBFRMS")))
        f.frames = frames->trimmed();
    return f;
}

std::optional<QString> ExposureAnswer(const QString& text)
{
    const QString t = text.trimmed();
    // A sign, a decimal point or an empty text fails digitsOnly, so "2.5" gives nothing.
    if (!digitsOnly(t) || t.size() > 9)
        return std::nullopt;
    return PlainNumber(RoundHalfAway(t.toDouble(), 1));
}
