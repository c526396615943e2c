/*
 * Turns the aperture text and the pixel scales into sizes on the image and measures a comet round
 * a clicked point. A radius in kkm needs both the pixel size and the comet's distance before it
 * becomes pixels. The measurement stops at its first failure, and the result keeps what was found
 * up to then, so the message can be made from it afterwards.
 */
#include "ccd/cometmeasure.h"

#include "ccd/centroid.h"
#include "common/numtext.h"

#include <QRegularExpression>
#include <cmath>

std::optional<double> ImagePixelSizeDeg(
    const FitsHeader& header, const std::optional<PixelScales>& scales)
{
    if (const auto wcs = HeaderPixelScale(header))
        return wcs;
    if (scales)
        return scales->mean() / 3600.0;
    return std::nullopt;
}

double ComaDiameter(double R, const PixelScales& scales)
{
    // R = 10 at a mean scale of 1.5 gives 10 x 1.5 / 60 x 2 = 0.5 arcminutes.
    return RoundHalfAway(R * scales.mean() / 60.0 * 2.0, 2);
}

int KkmToPx(double kkm, double pixelDeg, double delta)
{
    // 25 kkm at 1 AU is 0.000167 AU, or 0.009575 degrees; on pixels of 0.0005 degrees that is
    // 19.15, so 19.
    const double rho = kkm / 149597.8707;
    const double deg = std::atan(rho / delta) * 180.0 / M_PI;
    const double px = deg / std::fabs(pixelDeg);
    // A zero pixel size makes the quotient infinite; GetRad then reports the 0 as less than one
    // pixel.
    if (!std::isfinite(px))
        return 0;
    return int(std::trunc(px));
}

ApertureRadius GetRad(
    const QString& text, std::optional<double> pixelDeg, std::optional<double> delta)
{
    ApertureRadius out;
    const QString t = text.trimmed();
    if (t.endsWith(QLatin1String("kkm"), Qt::CaseInsensitive)) {
        bool ok = false;
        const double kkm = t.chopped(3).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(kkm) || !(kkm > 0.0)) {
            out.error = QStringLiteral("The aperture radius \"%1\" is not a number of thousand km "
                                       "followed by kkm (for example 25kkm).")
                            .arg(text);
            return out;
        }
        if (!pixelDeg) {
            out.error = QStringLiteral("A radius in kkm needs the pixel size: the image has no "
                                       "world coordinates and the camera or telescope has no "
                                       "usable pixel size or focal length.");
            return out;
        }
        if (!delta || !(*delta > 0.0)) {
            out.error = QStringLiteral("A radius in kkm needs the comet's distance: enter a valid "
                                       "date and time first.");
            return out;
        }
        out.px = KkmToPx(kkm, *pixelDeg, *delta);
        out.fromKkm = true;
        // px and fromKkm are already set when this error is raised, so callers must test ok()
        // before using the radius.
        if (out.px < 1)
            out.error = QStringLiteral("%1 thousand km is less than one pixel at the comet.")
                            .arg(PlainNumber(kkm));
        return out;
    }
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    // A digit string too long for the type converts to 0 and is refused as below 1. The upper
    // limit keeps toInt() below within range.
    if (!whole.match(t).hasMatch() || t.toLongLong() < 1 || t.toLongLong() > 100000) {
        out.error = QStringLiteral("The aperture radius \"%1\" is not a whole number of pixels "
                                   "(1 or more) or a number followed by kkm.")
                        .arg(text);
        return out;
    }
    out.px = t.toInt();
    return out;
}

bool ApertureOnImage(double x, double y, double c, int rows, int cols)
{
    // With c = 10, x = 10 gives -1 and fails, but x = 10.5 gives -0.5, which truncates to 0 and
    // passes.
    return !(std::trunc(x - c - 1) < 0 || std::trunc(y - c - 1) < 0 || std::trunc(x + c + 2) > cols
        || std::trunc(y + c + 2) > rows);
}

PhotomMessage SaturationMessage()
{
    return { QStringLiteral("Saturation possibility"),
        QStringLiteral("A maximum value was reached in selected aperture. Use different star or "
                       "change saturation limit for this image.") };
}

PhotomMessage CometMeasure::message() const
{
    // The early refusals set only the outer failure and leave `last` untouched, so the failure is
    // copied in before the text is made. A failure takes precedence over saturation.
    if (failure != PhotomFailure::None) {
        PhotomResult r = last;
        r.failure = failure;
        return PhotomFailureMessage(r);
    }
    if (saturated)
        return SaturationMessage();
    return {};
}

CometMeasure PerformCometMeasure(const ImageArray& image, const CometMeasureInput& in)
{
    CometMeasure out;
    out.centre = { in.x, in.y };
    if (in.centroid)
        out.centre = Centroid(image, in.x, in.y, in.skyLevel, in.searchRadius);
    if (!ApertureOnImage(out.centre.x, out.centre.y, in.R, image.rows, image.cols)) {
        out.failure = PhotomFailure::OutOfImage;
        return out;
    }
    // With start 3 and step 2 the smallest accepted R is 6.
    if (in.R < in.settings.start + in.settings.step + 1) {
        out.failure = PhotomFailure::ApertureTooSmall;
        return out;
    }
    const auto sky = BackgroundSky(image, out.centre.x, out.centre.y, in.R);
    if (!sky) {
        out.failure = PhotomFailure::SkyError;
        return out;
    }
    out.sky = *sky;
    GrowthResult g = PhotometryACF(
        image, out.centre.x, out.centre.y, in.R, sky->sky, in.limit, in.settings, in.acf);
    out.curve = std::move(g.curve);
    out.failure = g.last.failure;
    out.last = g.last;
    out.magnitude = g.last.magnitude;
    // The flag counts only when the aperture itself was measured without a failure.
    out.saturated = g.last.ok() && g.last.flag;
    return out;
}
