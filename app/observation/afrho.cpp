/*
 * Turns a comet's growth curve into magnitudes, Afrho values and a completeness slope.
 * CalculateMag ties one instrumental magnitude to the comparison stars, and AfrhoCalc calls it
 * once per aperture with the same stars, so only the aperture's own magnitude moves the result.
 * The date and the limit are checked before any list is filled. The fit then uses the radii beyond
 * the Afrho limit too, and its slope is what IncreaseAperture judges.
 */
#include "observation/afrho.h"

#include "common/numtext.h"
#include "ephemeris/datetext.h"
#include "ephemeris/inputerror.h"
#include "orbcore/orbcore.h"

#include <QDate>
#include <Eigen/Dense>
#include <cmath>
#include <limits>

namespace {

constexpr double kAuKm = 149597870.7;

} // namespace

CometMag CalculateMag(
    double cometInst, double cometAlt, const QList<MagStar>& stars, const ExtinctionAt& extinction)
{
    CometMag out;
    const double cometCorr = extinction ? extinction(cometAlt) : 0.0;
    double sum = 0.0;
    for (const MagStar& s : stars) {
        const double corr = extinction ? extinction(s.altitude) : 0.0;
        // With cat 10.0, inst -8.0, comet inst -6.0 and star extinction 0.2 this gives 10.0 + 2.0
        // + 0.2 = 12.2.
        const double v = s.cat - (s.inst - cometInst) + corr;
        out.values << v;
        sum += v;
    }
    if (out.values.isEmpty()) {
        out.mag = out.sd = std::numeric_limits<double>::quiet_NaN();
        return out;
    }
    const double mean = sum / out.values.size();
    double ss = 0.0;
    for (double v : out.values)
        ss += (v - mean) * (v - mean);
    // The comet's extinction is the same for the whole list, so it is taken off once after the
    // mean and leaves the deviation untouched.
    out.mag = mean - cometCorr;
    out.sd = std::sqrt(ss / out.values.size());
    return out;
}

AfrhoResult AfrhoCalc(const AfrhoInput& in)
{
    AfrhoResult out;
    double jd = std::numeric_limits<double>::quiet_NaN();
    try {
        const DateHour dh = readDateHour(in.date, in.time);
        // A date of the calendar and an hour of the day, or no date at all.
        const bool whole = dh.year == std::trunc(dh.year) && dh.month == std::trunc(dh.month)
            && dh.day == std::trunc(dh.day);
        // The whole-number test comes first because the casts to int would otherwise drop a
        // fraction unnoticed. A date that fails leaves jd as NaN, which the check below turns into
        // the error.
        if (whole && QDate(int(dh.year), int(dh.month), int(dh.day)).isValid() && dh.hour >= 0.0
            && dh.hour < 24.0)
            jd = RoundHalfAway(orbcore::jday(dh.year, dh.month, dh.day, dh.hour), 5);
    } catch (const InputError& e) {
        out.error = QStringLiteral("Date YYYY/MM/DD \"%1\" or Time HH:MM (UT) \"%2\" cannot be "
                                   "read: %3")
                        .arg(in.date, in.time, e.message());
        return out;
    }
    if (!std::isfinite(jd)) {
        out.error
            = QStringLiteral("Date YYYY/MM/DD \"%1\" or Time HH:MM (UT) \"%2\" cannot be read.")
                  .arg(in.date, in.time);
        return out;
    }
    // Written as a negation so that NaN fails as well; infinity needs the second test.
    if (!(in.limitKm > 0.0) || !std::isfinite(in.limitKm)) {
        out.error = QStringLiteral("Afrho max radius (km) must be a number above 0 "
                                   "(Configuration > Settings > CCD Defaults).");
        return out;
    }
    for (const auto& [k, point] : in.curve) {
        const double rho = std::tan(k * in.pixelDeg * M_PI / 180.0) * in.delta * kAuKm;
        const double m = CalculateMag(point.magnitude, in.cometAlt, in.stars, in.extinction).mag;
        out.radiusKm << rho;
        out.mag << m;
        out.logRadius << std::log10(rho);
        // Larger radii, and a NaN radius, get no Afrho, but they are already in the first three
        // lists and so still count in the fit.
        if (!(rho < in.limitKm))
            continue;
        const double K = std::pow(2.0 * in.delta * kAuKm * in.r, 2) / rho * 100000.0;
        const double afrho = K * std::pow(2.512, in.sunMag - m);
        const double lo = K * std::pow(2.512, in.sunMag - m - in.sigma / 2.0);
        const double hi = K * std::pow(2.512, in.sunMag - m + in.sigma / 2.0);
        // The two distances differ because the power is not linear: sigma 0.2 gives factors of
        // about 0.912 and 1.096, hence an error near 9.2% of afrho.
        const double error = (std::fabs(afrho - lo) + std::fabs(afrho - hi)) / 2.0;
        if (in.band != QLatin1String("C"))
            out.rows << AfrhoRow { in.comet, jd, in.r, in.delta, in.phase, in.band, rho, afrho,
                error };
        out.afrhoRadiusKm << rho;
        out.afrho << afrho;
    }

    // Least squares in log10 rho, centred for conditioning.
    const int n = int(out.logRadius.size());
    if (n == 0)
        return out;
    // Keeps the number of coefficients at or below the number of points.
    const int degree = std::min(2, n - 1);
    double centre = 0.0;
    for (double x : out.logRadius)
        centre += x;
    centre /= n;
    Eigen::MatrixXd A(n, degree + 1);
    Eigen::VectorXd b(n);
    for (int i = 0; i < n; ++i) {
        const double x = out.logRadius[i] - centre;
        for (int j = 0; j <= degree; ++j)
            A(i, j) = std::pow(x, j);
        b(i) = out.mag[i];
    }
    const Eigen::VectorXd c = A.colPivHouseholderQr().solve(b);
    for (int i = 0; i < n; ++i) {
        double y = 0.0;
        for (int j = 0; j <= degree; ++j)
            y += c(j) * std::pow(out.logRadius[i] - centre, j);
        out.fitted << y;
    }
    const double xl = out.logRadius.last() - centre;
    // Shifting by the centre does not change the derivative, so this is the slope in plain log10
    // rho. The last entry counts as the largest radius, which relies on the curve running in
    // rising k.
    out.slope = degree >= 1 ? c(1) + (degree == 2 ? 2.0 * c(2) * xl : 0.0) : 0.0;
    return out;
}

bool IncreaseAperture(double slope)
{
    return slope < -0.15;
}
