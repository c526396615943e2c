/*
 * Measures the light in a round aperture and turns it into a magnitude relative to the sky level.
 * PhotomMatrix gives each pixel near the circle the share of it that lies inside, with Integrace
 * and DeltaY for pixels cut by the edge. Photometry sums one circle with these weights;
 * PhotometryACF builds the circle from a core and rings, can filter the rings against bright
 * outliers, and records magnitudes at the radii on the way. Both report trouble in the result's
 * failure field, which PhotomFailureMessage turns into text.
 */
#include "ccd/photometry.h"

#include "ccd/median.h"
#include "common/numtext.h"
#include "orbcore/orbcore.h"

#include <algorithm>
#include <cmath>

// Gives how much of the unit span from b to b + 1 lies below the height h. A span below the axis
// is mirrored to the other side first: b = -4 becomes 3, so with h = 3.3 both give 0.3.
double DeltaY(double h, double b)
{
    if (b < 0.0)
        b = -(b + 1.0);
    return std::clamp(h - b, 0.0, 1.0);
}

// Area of the unit pixel with lower edges a and b inside a circle of radius r round the origin, by
// the trapezoid rule over ten strips. The strip width of 0.1 is already in current, so a pixel
// covered in full sums to 1.
double Integrace(double a, double b, double r)
{
    double s = 0.0;
    double previous = 0.0;
    for (int i = 0; i <= 10; ++i) {
        const double u = a + i / 10.0;
        if (std::fabs(u) > r)
            continue;
        const double current = 0.1 * DeltaY(orbcore::pytha(u, r), b);
        // A strip needs both its ends inside the circle; otherwise previous would not hold the
        // neighbouring sample.
        if (i > 0 && std::fabs(u - 0.1) <= r)
            s += (current + previous) / 2.0;
        previous = current;
    }
    return s;
}

// Takes y0 before x0, the reverse of Photometry. The box is half open and cut to the image, so an
// aperture over the border loses what lies outside. For r = 5 and y0 = 100.4 the offsets are -6
// and 7, giving rows 94 to 106.
ApertureWeights PhotomMatrix(double y0, double x0, double r, int rows, int cols)
{
    const int lo = int(std::trunc(-r - 1.0));
    const int hi = int(std::trunc(r + 2.0));
    const int rc = int(std::trunc(y0));
    const int cc = int(std::trunc(x0));
    ApertureWeights m;
    m.box.row0 = std::max(rc + lo, 0);
    m.box.row1 = std::min(rc + hi, rows);
    m.box.col0 = std::max(cc + lo, 0);
    m.box.col1 = std::min(cc + hi, cols);
    // An aperture wholly off the image gets an empty box, over which the sums add nothing;
    // Photometry then ends with net 0 and NonPositive.
    if (m.box.isEmpty()) {
        m.box = {};
        return m;
    }
    m.w.assign(std::size_t(m.box.height()) * std::size_t(m.box.width()), 0.0f);
    const double r2 = r * r;
    std::size_t k = 0;
    for (int row = m.box.row0; row < m.box.row1; ++row) {
        for (int col = m.box.col0; col < m.box.col1; ++col, ++k) {
            const MatrixOffset d = ImgToMatrix(row, col, y0, x0);
            const double fr = d.dr + cszero(d.dr), fc = d.dc + cszero(d.dc);
            if (fr * fr + fc * fc <= r2) {
                m.w[k] = 1.0f;
                continue;
            }
            // The near corner outside the circle: nothing of the pixel inside.
            const double nr = std::max(std::fabs(d.dr) - 0.5, 0.0);
            const double nc = std::max(std::fabs(d.dc) - 0.5, 0.0);
            if (nr * nr + nc * nc > r2)
                continue;
            m.w[k] = float(Integrace(d.dr - 0.5, d.dc - 0.5, r));
        }
    }
    return m;
}

double InstrumentalMag(double net, double sky)
{
    if (!(net > 0.0) || !(sky > 0.0))
        return std::numeric_limits<double>::quiet_NaN();
    // The net count is taken in units of the sky level: 100 times the sky gives 40 - 5 = 35, and
    // scaling both by the same factor changes nothing.
    return 40.0 - 2.5 * std::log10(net / sky);
}

PhotomMessage PhotomFailureMessage(const PhotomResult& result)
{
    switch (result.failure) {
    case PhotomFailure::None:
        return {};
    case PhotomFailure::BlankPixels:
        return { QStringLiteral("Blank pixels"),
            QStringLiteral("The aperture holds pixels without a value (blank or not a number). "
                           "Measure another object or another image.") };
    case PhotomFailure::NonPositive:
        return { QStringLiteral("Photometry error"),
            QStringLiteral("No magnitude: the sky level is %1 and the net count %2; both must be "
                           "above 0.")
                .arg(PlainNumber(result.sky), PlainNumber(result.net)) };
    case PhotomFailure::SkyError:
        return { QStringLiteral("Sky error"),
            QStringLiteral("No usable sky pixels round the aperture.") };
    case PhotomFailure::OutOfImage:
        return { QStringLiteral("Aperure out of image"),
            QStringLiteral("Aperture is larger than image.") };
    case PhotomFailure::ApertureTooSmall:
        return { QStringLiteral("Aperture error"),
            QStringLiteral("The aperture radius is too small for a growth curve: it must be at "
                           "least the starting radius + the radius step + 1.") };
    }
    return {};
}

namespace {

// Adds (pixel - sky) x weight over the weights' box and raises the flag when
// a pixel x weight reaches the limit. False when a weighted pixel is blank.
bool plainSum(const ApertureWeights& w, const ImageArray& image, double sky, double limit,
    double& net, bool& flag)
{
    std::size_t k = 0;
    double sum = 0.0;
    for (int row = w.box.row0; row < w.box.row1; ++row) {
        const float* p = &image.pixels[std::size_t(row) * std::size_t(image.cols)];
        for (int col = w.box.col0; col < w.box.col1; ++col, ++k) {
            const double weight = w.w[k];
            if (weight == 0.0)
                continue;
            const double v = p[col];
            if (!std::isfinite(v)) {
                if (weight > 0.0)
                    return false;
                continue;
            }
            sum += (v - sky) * weight;
            // The weighted value is compared, so an edge pixel of 60000 with weight 0.5 counts as
            // 30000 and stays under a limit of 50000.
            if (weight > 0.0 && v * weight >= limit)
                flag = true;
        }
    }
    net += sum;
    return true;
}

} // namespace

PhotomResult Photometry(
    const ImageArray& image, double x0, double y0, double r, double sky, double limit)
{
    PhotomResult res;
    res.sky = sky;
    const ApertureWeights w = PhotomMatrix(y0, x0, r, image.rows, image.cols);
    if (!plainSum(w, image, sky, limit, res.net, res.flag)) {
        res.failure = PhotomFailure::BlankPixels;
        return res;
    }
    res.magnitude = InstrumentalMag(res.net, sky);
    if (std::isnan(res.magnitude))
        res.failure = PhotomFailure::NonPositive;
    return res;
}

std::optional<AcfSettings> AcfSettingsFromDefaults(const QStringList& defaults, QString* error)
{
    AcfSettings s;
    auto whole = [&](int position, const char* label, int& out) {
        bool ok = false;
        // value() gives an empty string for a position past the end of the list, so a short list
        // is refused like a bad entry. "3.0" passes, as the text is read as a double.
        const double v = defaults.value(position).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 1.0 || v != std::floor(v) || v > 100000.0) {
            if (error)
                *error = QStringLiteral("The setting \"%1\" must be a whole number of at least 1 "
                                        "(it is \"%2\").")
                             .arg(QLatin1String(label), defaults.value(position));
            return false;
        }
        out = int(v);
        return true;
    };
    auto number = [&](int position, const char* label, double& out) {
        bool ok = false;
        const double v = defaults.value(position).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            if (error)
                *error = QStringLiteral("The setting \"%1\" must be a number (it is \"%2\").")
                             .arg(QLatin1String(label), defaults.value(position));
            return false;
        }
        out = v;
        return true;
    };
    if (!whole(4, "Starting radius (px)", s.start) || !whole(5, "Radius steps (px)", s.step)
        || !number(6, "ACF ignore radius (px)", s.ignore)
        || !number(7, "ACF cut (% above average)", s.cut))
        return std::nullopt;
    return s;
}

namespace {

// One pass over a ring: the plain sum, the flag, and the net values per unit
// area with their weights for the filter. False on a blank weighted pixel.
struct RingPass {
    std::vector<double> u, w;
    double plain = 0.0;
    double area = 0.0;
    bool blank = false; // a pixel with weight > 0 is not finite (left out)
};

// The ring is `outer` less `inner` (inner's box lies within outer's), both
// round (x0, y0); `innerRadius` (or below 0 for no inner circle) lets the
// pixels wholly inside the inner circle, whose ring weight is 0, be skipped.
void collectRing(const ApertureWeights& outer, const ApertureWeights& inner, double x0, double y0,
    double innerRadius, const ImageArray& image, double sky, double limit, RingPass& pass,
    bool& flag)
{
    // Callers reuse one pass per thread, so the values of the ring before must go first; otherwise
    // filtered() would count them again.
    pass.u.clear();
    pass.w.clear();
    pass.plain = 0.0;
    pass.area = 0.0;
    pass.blank = false;
    const int width = outer.box.width();
    for (int row = outer.box.row0; row < outer.box.row1; ++row) {
        const float* p = &image.pixels[std::size_t(row) * std::size_t(image.cols)];
        const float* ow = &outer.w[std::size_t(row - outer.box.row0) * std::size_t(width)];
        const bool innerRow = row >= inner.box.row0 && row < inner.box.row1;
        const float* in = innerRow
            ? &inner.w[std::size_t(row - inner.box.row0) * std::size_t(inner.box.width())]
            : nullptr;
        // Columns [skip0, skip1) lie wholly inside the inner circle.
        int skip0 = outer.box.col1, skip1 = outer.box.col1;
        // The distance from the centre line to the far edge of this row, so a column inside the
        // chord there is inside over its whole height. With innerRadius 5, x0 = 100 and row = y0,
        // h is 4.975 and columns 96 to 104 are skipped.
        const double a = std::fabs(row - y0) + 0.5;
        if (in && a < innerRadius) {
            const double h = std::sqrt(innerRadius * innerRadius - a * a);
            skip0 = std::max(int(std::ceil(x0 - h + 0.5)), inner.box.col0);
            skip1 = std::min(int(std::floor(x0 + h - 0.5)) + 1, inner.box.col1);
            if (skip1 <= skip0)
                skip0 = skip1 = outer.box.col1;
        }
        for (int col = outer.box.col0; col < outer.box.col1; ++col) {
            if (col == skip0) {
                // The loop's own increment then moves on to skip1.
                col = skip1 - 1;
                continue;
            }
            double weight = ow[col - outer.box.col0];
            if (in && col >= inner.box.col0 && col < inner.box.col1)
                weight = double(float(weight - in[col - inner.box.col0]));
            if (weight == 0.0)
                continue;
            const double v = p[col];
            if (!std::isfinite(v)) {
                pass.blank = pass.blank || weight > 0.0;
                continue;
            }
            if (weight > 0.0 && v * weight >= limit)
                flag = true;
            pass.plain += (v - sky) * weight;
            pass.area += weight;
            pass.u.push_back(v - sky);
            pass.w.push_back(weight);
        }
    }
}

// Replaces the ring's sum by its area times the weighted mean of the pixels at most cut percent
// above the median. Net values 10, 10, 10 and 100 of weight 1 with a cut of 50 give a limit of 15,
// a mean of 10 and a result of 40 instead of 130. A median of 0 or less gives no such limit, so
// the plain sum is returned.
double filtered(RingPass& pass, double cut)
{
    if (pass.u.empty())
        return pass.plain;
    thread_local std::vector<double> sorted;
    // A copy, because MedianOf reorders its input and u must stay paired with w.
    sorted.assign(pass.u.begin(), pass.u.end());
    const double m = MedianOf(sorted);
    if (!(m > 0.0))
        return pass.plain;
    const double limit = m * (1.0 + cut / 100.0);
    double su = 0.0, sw = 0.0;
    for (std::size_t i = 0; i < pass.u.size(); ++i)
        if (pass.u[i] <= limit) {
            su += pass.u[i] * pass.w[i];
            sw += pass.w[i];
        }
    if (!(sw > 0.0))
        return pass.plain;
    // The filter can lower a ring's sum but not raise it.
    return std::min(pass.plain, pass.area * (su / sw));
}

} // namespace

// Takes a ring whose weights are already the difference, so no inner circle is passed. Blank
// pixels are left out without being reported.
double AverCircFlt(const ApertureWeights& ring, const ImageArray& image, double sky, double cut)
{
    thread_local RingPass pass;
    bool flag = false;
    collectRing(ring, ApertureWeights {}, 0.0, 0.0, -1.0, image, sky,
        std::numeric_limits<double>::infinity(), pass, flag);
    return filtered(pass, cut);
}

GrowthResult PhotometryACF(const ImageArray& image, double x0, double y0, int r, double sky,
    double limit, const AcfSettings& settings, bool filter)
{
    GrowthResult out;
    PhotomResult& res = out.last;
    res.sky = sky;
    // Below this radius there would be no step between the first circle and the last. With start 3
    // and step 2 the least r is 6, measured at 3, 5 and 6.
    if (settings.start < 1 || settings.step < 1 || r < settings.start + settings.step + 1) {
        res.failure = PhotomFailure::ApertureTooSmall;
        return out;
    }
    if (!(sky > 0.0)) {
        res.failure = PhotomFailure::NonPositive;
        return out;
    }
    // A ring's net and flag; false on blank pixels.
    thread_local RingPass pass;
    // The filter parameter hides the function's, so each call decides for its own ring. Net and
    // flag build up over the calls: a flag raised by one ring stays in the curve entries stored
    // after it.
    auto addRing = [&](const ApertureWeights& outer, const ApertureWeights& inner,
                       double innerRadius, bool filter) {
        collectRing(outer, inner, x0, y0, innerRadius, image, sky, limit, pass, res.flag);
        if (pass.blank)
            return false;
        res.net += filter ? filtered(pass, settings.cut) : pass.plain;
        return true;
    };
    auto store = [&](int radius) {
        const double mag = InstrumentalMag(res.net, sky);
        // A radius whose net is not above 0 gets no entry, so the curve can have gaps.
        if (!std::isnan(mag))
            out.curve[radius] = { mag, res.flag };
    };

    ApertureWeights inner = PhotomMatrix(y0, x0, settings.start, image.rows, image.cols);
    if (!addRing(inner, ApertureWeights {}, -1.0, false)) {
        res.failure = PhotomFailure::BlankPixels;
        return out;
    }
    store(settings.start);
    int i = settings.start + settings.step;
    int previous = settings.start;
    // Stops short of r, whose ring follows the loop and may be narrower than a step: r = 8 with
    // start 3 and step 2 gives 5 and 7 here, then the ring from 7 to 8.
    for (; i < r; i += settings.step) {
        ApertureWeights circle = PhotomMatrix(y0, x0, i, image.rows, image.cols);
        if (!addRing(circle, inner, previous, filter && i > settings.ignore)) {
            res.failure = PhotomFailure::BlankPixels;
            return out;
        }
        store(i);
        // Must change together with previous: collectRing skips columns by the radius and
        // subtracts the weights, so both have to describe the same circle.
        inner = std::move(circle);
        previous = i;
    }
    ApertureWeights circle = PhotomMatrix(y0, x0, r, image.rows, image.cols);
    if (!addRing(circle, inner, previous, filter)) {
        res.failure = PhotomFailure::BlankPixels;
        return out;
    }
    if (!filter) {
        // Without the filter the flag is that of the whole aperture r.
        res.flag = false;
        double ignored = 0.0;
        // Rings split a border pixel: 60000 at weights 0.4 and 0.6 gives 24000 and 36000, both
        // under a limit of 50000, while the whole aperture sees 60000. Only the flag is taken from
        // this sum; net keeps the rings' total.
        plainSum(circle, image, sky, limit, ignored, res.flag);
    }
    res.magnitude = InstrumentalMag(res.net, sky);
    if (std::isnan(res.magnitude)) {
        res.failure = PhotomFailure::NonPositive;
        return out;
    }
    out.curve[r] = { res.magnitude, res.flag };
    return out;
}
