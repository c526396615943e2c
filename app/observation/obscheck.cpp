/*
 * Judges an observation with rules that either collect findings in a CheckVerdict or return a
 * plain answer or error text. One group tests the input before a reduction and the plausibility of
 * its result; the other tests and normalises the typed date, time, coma, tail and position angle.
 * The padding functions belong before DateTimeCheck, which refuses one-digit months, days and
 * hours. No state is kept between calls.
 */
#include "observation/obscheck.h"

#include "common/numread.h"
#include "ephemeris/datetext.h"
#include "observation/reduction.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {

// Appends rather than replaces, so several findings share one message; the callers derive their
// critical and warning flags from the count.
void Add(CheckVerdict& verdict, const QString& summary, const QString& detail)
{
    verdict.summary += summary;
    verdict.detail += detail;
    ++verdict.count;
}

bool AllDigits(const QString& text)
{
    // The empty test is needed because all_of is true for an empty text. Comparing with 0 to 9
    // refuses digits of other scripts, which QChar::isDigit would accept.
    return !text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

CheckVerdict showdialogCal(
    const RefStars& refstars, const QString& coma, const QString& tail, const QString& pa)
{
    CheckVerdict verdict;
    const auto used = std::count_if(refstars.cbegin(), refstars.cend(),
        [](const RefStar& star) { return star.flag == QLatin1String("o"); });
    if (used < 2)
        Add(verdict, "Reference stars error\n", "* Input reference stars first\n");
    if (coma.isEmpty())
        Add(verdict, "Coma error\n", "* Coma diameter is missing\n");
    if (pa.isEmpty() && !tail.isEmpty())
        Add(verdict, "Tail p.a. error\n", "* Tail is stated, but position angle is missing\n");
    verdict.critical = verdict.count > 0;
    return verdict;
}

CheckVerdict showdialogOut(double cometalt, double cometmag, double moonalt, double moonp,
    double sunalt, double slope, double stdErr, const QString& extinction,
    const QList<double>& xlist)
{
    CheckVerdict verdict;
    if (!xlist.isEmpty()) {
        // A star at degree 0 meets neither condition: degrees 1, 2 and 4 raise the finding, while
        // 0, 2 and 4 do not.
        const bool allBelow
            = std::all_of(xlist.cbegin(), xlist.cend(), [](double x) { return x < 0; });
        const bool allAbove
            = std::all_of(xlist.cbegin(), xlist.cend(), [](double x) { return x > 0; });
        if (allBelow || allAbove) {
            Add(verdict, "Estimate error\n",
                "* you need at least one brighter and one fainter star to estimate comet "
                "magnitude\n");
            verdict.critical = true;
        }
    }

    // Starts as true and is cleared only in the final else, so each rule of the chain just adds
    // its text. A new rule has to go before that else.
    bool critical = true;
    // The first rule that matches hides the later ones: a comet at 5 degrees without extinction
    // and with the Sun at 3 degrees reports only the missing extinction.
    if (cometalt < 0) {
        Add(verdict, "Comet bellow horizon\n",
            "* Comet is bellow horizon, please check time of observation\n");
    } else if (cometalt < 10 && extinction == QLatin1String(kNoExtinction)) {
        Add(verdict, "Extinction missing\n",
            "* Extinction correction is missing for comet less than 10 degree over horizon\n");
    } else if (sunalt > 0 && cometmag > -4) {
        Add(verdict, "Daylight observation\n",
            "* You can't observer such faint comet during daylight.\n");
    } else if (sunalt > -6 && cometmag > 5) {
        Add(verdict, "Civil twilight\n",
            "* Comet is too faint to be observed during civil twilight\n");
    } else if (slope < 0) {
        Add(verdict, "Negative slope\n",
            "* Your fainter stars are brighter than your brighter stars, check your Argelander "
            "degree sign\n");
    } else {
        critical = false;
    }
    // The "or" keeps a star-side finding critical even when no rule of the chain matched.
    verdict.critical = verdict.critical || critical;
    if (verdict.critical)
        return verdict;

    // Again only the first match is reported: with the Sun at -12 degrees the twilight text
    // appears, even if the Moon is up and the deviation is large.
    if (sunalt > -18) {
        Add(verdict, "Twilight observation\n",
            "* Comet was not observed during full night, the estimate may be low quality\n");
    } else if (moonalt > 5 && moonp > 0.1) {
        Add(verdict, "Moonlight\n",
            "* Comet was observed with Moon over horizon, the estimate may be low quality\n");
    } else if (stdErr > 0.1) {
        Add(verdict, "Estimate precision\n",
            "* The standard deviation in your estimate is too high\n");
    }
    // Critical findings have already returned above, so the count can only come from a warning
    // here.
    verdict.warning = verdict.count > 0;
    return verdict;
}

bool DateTimeCheck(const QString& comet, const QString& date, const QString& time)
{
    if (comet.isEmpty() || date.isEmpty() || time.isEmpty())
        return false;
    const QStringList d = date.split(u'/');
    const QStringList t = time.split(u':');
    // The counts must be tested before the parts are indexed; a trailing separator gives an extra
    // empty part and is refused too.
    if (d.size() != 3 || t.size() != 2)
        return false;
    if (d[2].size() != 2 || t[1].size() != 2)
        return false;
    // AllDigits keeps out signs and blanks, which toInt would accept below.
    for (const QString& part : d)
        if (!AllDigits(part) || (part.size() != 4 && part.size() != 2))
            return false;
    for (const QString& part : t)
        if (!AllDigits(part) || part.size() != 2)
            return false;
    // Only digits are left: a real date and time of day.
    return QDate(d[0].toInt(), d[1].toInt(), d[2].toInt()).isValid()
        && QTime::isValid(t[0].toInt(), t[1].toInt(), 0);
}

// Only the form is matched, not the calendar: "2024/13/5" becomes "2024/13/05" and is left for
// DateTimeCheck to refuse. A two-digit year does not match and comes back unchanged.
QString PaddedDateText(const QString& date)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*([0-9]{4})/([0-9]{1,2})/([0-9]{1,2})\\s*$"));
    const QRegularExpressionMatch m = form.match(date);
    if (!m.hasMatch())
        return date;
    return m.captured(1) + u'/' + m.captured(2).rightJustified(2, u'0') + u'/'
        + m.captured(3).rightJustified(2, u'0');
}

// Only the hour may be short; "9:7" does not match and comes back unchanged.
QString PaddedTimeText(const QString& time)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([0-9]{1,2}):([0-9]{2})\\s*$"));
    const QRegularExpressionMatch m = form.match(time);
    if (!m.hasMatch())
        return time;
    return m.captured(1).rightJustified(2, u'0') + u':' + m.captured(2);
}

QString ObsFieldError(const QString& coma, const QString& tail, const QString& pa)
{
    const std::optional<double> comaValue = ReadNumber(coma);
    if (!comaValue)
        return QStringLiteral("Coma diameter (') must be a number: \"%1\"").arg(coma);
    if (*comaValue < 0)
        return QStringLiteral("Coma diameter (') must not be negative: \"%1\"").arg(coma);
    // Without a tail the position angle has no meaning, so its text is not even read.
    if (tail.isEmpty())
        return {};
    double tailValue = 0.0;
    try {
        tailValue = degconvert(tail.trimmed());
    } catch (const InputError&) {
        return QStringLiteral("Tail length (°) must be a number of degrees: \"%1\"").arg(tail);
    }
    // Needed before the sign test, since NaN < 0 is false and would pass as a valid length.
    if (!std::isfinite(tailValue))
        return QStringLiteral("Tail length (°) must be a number of degrees: \"%1\"").arg(tail);
    if (tailValue < 0)
        return QStringLiteral("Tail length (°) must not be negative: \"%1\"").arg(tail);
    const std::optional<double> paValue = ReadNumber(pa);
    // The upper end is open: 359.9 is accepted and 360 is refused.
    if (!paValue || *paValue < 0 || *paValue >= 360)
        return QStringLiteral("Position angle(°) must be a number from 0 to 359: \"%1\"").arg(pa);
    return {};
}

int RoundedPa(double pa)
{
    // llround has no defined result for NaN or infinity.
    if (!std::isfinite(pa))
        return 0;
    const long long whole = std::llround(pa); // halves away from zero
    // In C++ the remainder keeps the sign of the dividend, so 360 is added before the second
    // modulo: -90.5 rounds to -91 and gives 269.
    return static_cast<int>(((whole % 360) + 360) % 360);
}
