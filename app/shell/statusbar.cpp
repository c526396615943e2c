/*
 * Turns the open workspace and the selected equipment records into a status-bar text, computing
 * zoom, field of view, focal ratio and pixel scale on the way. StatusBarFor chooses between Visual
 * and Ccd, which fetch numbers through Reader; a field that is no positive number becomes an empty
 * optional and a line in `problems`. The empty value passes through the arithmetic helpers and
 * ends as "?", so a bad field spoils just the figures that depend on it. The functions for single
 * pieces use the same helpers but report no problems.
 */
#include "shell/statusbar.h"

#include "catalogue/elementupdate.h"
#include "common/numtext.h"
#include "shell/startup.h"

#include <cmath>
#include <optional>

namespace {

// A radian has about 206265 arcseconds; dividing by 1000 for microns per millimetre and rounding
// gives this factor.
constexpr double kArcsecPerMicronPerMm = 206.3;
const QString kUnknown = QStringLiteral("?");

// Field `index` of `record`, or an empty text when the record is shorter.
QString Field(const QStringList& record, int index)
{
    // Guards the upper end only, so `index` must not be negative.
    return index < record.size() ? record.at(index) : QString();
}

// A record made up of empty fields counts as unselected, just like an empty list.
bool IsSelected(const QStringList& record)
{
    for (const QString& field : record)
        if (!field.isEmpty())
            return true;
    return false;
}

// A value the arithmetic can use: a finite number above zero.
std::optional<double> Positive(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}

// Collects the fields that could not be used, for the user.
class Reader {
public:
    // Holds a reference, so the list must outlive the reader; Visual and Ccd pass the `problems`
    // of the result they are building.
    explicit Reader(QStringList& problems)
        : problems_(problems)
    {
    }

    std::optional<double> operator()(
        const QString& kind, const QStringList& record, int index, const QString& label)
    {
        const QString text = Field(record, index);
        const auto value = Positive(text);
        if (!value) {
            const QString line = QStringLiteral("%1 \"%2\": %3 \"%4\" is not a positive number")
                                     .arg(kind, Field(record, 0), label, text);
            // The same complaint is listed once, however often the field is read.
            if (!problems_.contains(line))
                problems_ << line;
        }
        return value;
    }

private:
    QStringList& problems_;
};

QString Fixed(double value, int width, int decimals)
{
    // printf alone turns an exact tie such as 0.125 into 0.12, so the value is rounded before it
    // is formatted. Short numbers are padded on the left: 0.53 with width 5 gives " 0.53".
    return QString::asprintf("%*.*f", width, decimals, RoundHalfAway(value, decimals));
}

QString Degrees(std::optional<double> value)
{
    return (value ? Fixed(*value, 5, 2) : kUnknown) + QStringLiteral("°");
}

QString Arcsec(std::optional<double> value)
{
    return (value ? Fixed(*value, 4, 1) : kUnknown) + QLatin1Char('"');
}

std::optional<double> Scale(std::optional<double> size, std::optional<double> focal)
{
    if (!size || !focal)
        return std::nullopt;
    // Pixels of 9 microns at 1000 mm give 9 / 1000 * 206.3 = 1.857 arcseconds, shown as 1.9.
    return *size / *focal * kArcsecPerMicronPerMm;
}

std::optional<double> CcdField(std::optional<double> resolution, std::optional<double> scale)
{
    if (!resolution || !scale)
        return std::nullopt;
    // 3600 arcseconds make a degree: 1024 pixels of 1.857 arcseconds span 0.53 degrees.
    return *resolution * *scale / 3600.0;
}

QString Ratio(std::optional<double> focal, std::optional<double> aperture)
{
    if (!focal || !aperture)
        return QStringLiteral("(f/?)");
    // Cut off, not rounded: 1000 mm over 203 mm is 4.93 and shows as "(f/4)".
    return QStringLiteral("(f/%1)").arg(static_cast<long long>(std::trunc(*focal / *aperture)));
}

QString Whole(std::optional<double> value)
{
    // Drops the fraction, so a fixed zoom of 7.8 shows as 7, whereas the zoom computed in Visual
    // is rounded.
    return value ? QString::number(static_cast<long long>(*value)) : kUnknown;
}

bool HasFixedZoom(const QStringList& telescope)
{
    // Tests only that both fields are filled in; whether they are usable numbers is left to
    // Reader. The exact size of 6 also keeps the two at() calls in range.
    return telescope.size() == 6 && !telescope.at(4).isEmpty() && !telescope.at(5).isEmpty();
}

StatusBarText Set(const QString& text)
{
    StatusBarText result;
    result.action = StatusBarText::Action::Set;
    result.text = text;
    return result;
}

StatusBarText Setup(const QString& message)
{
    StatusBarText result;
    result.action = StatusBarText::Action::Setup;
    result.setupMessage = message;
    return result;
}

// A selected telescope that has neither a focal length nor a fixed zoom and
// field: show the location and say what is wrong.
StatusBarText Incomplete(const QString& name, const QStringList& telescope)
{
    // The action stays Set, so the location is still shown while the fault goes to `problems`.
    StatusBarText result = Set(QStringLiteral("Location: %1 ").arg(name));
    result.problems << QStringLiteral(
        "Telescope \"%1\" has neither a focal length nor a fixed zoom and field")
                           .arg(Field(telescope, 0));
    return result;
}

StatusBarText Visual(const QString& name, const QStringList& telescope, const QStringList& eyepiece)
{
    const QString aperture = Field(telescope, 2);
    if (IsNakedEye(telescope) && IsSelected(eyepiece))
        return Set(QStringLiteral("Location: %1, Naked Eye").arg(name));
    if (!IsSelected(eyepiece))
        return Setup(QStringLiteral("Input eyepiece first"));

    StatusBarText result;
    Reader read(result.problems);
    const QString format = QStringLiteral("Location: %1, Aperture: %2mm %3, Zoom: %4x, FOV: %5");
    // Any text in the focal length field selects this branch, even an unreadable one. The figures
    // then show "?", and the fixed zoom is not tried instead.
    if (!Field(telescope, 3).isEmpty()) {
        const auto focal = read("Telescope", telescope, 3, "focal length");
        const auto diameter = read("Telescope", telescope, 2, "aperture");
        const auto eyeFocal = read("Eyepiece", eyepiece, 1, "focal length");
        const auto apparent = read("Eyepiece", eyepiece, 2, "apparent field");
        std::optional<double> zoom;
        // A 1000 mm telescope with a 25 mm eyepiece magnifies 40 times; an apparent field of 52
        // degrees then leaves 52 / 40 = 1.30 degrees of sky.
        if (focal && eyeFocal)
            zoom = *focal / *eyeFocal;
        const QString zoomText
            = zoom ? QString::number(static_cast<long long>(RoundHalfAway(*zoom, 0))) : kUnknown;
        std::optional<double> field;
        if (zoom && apparent)
            field = *apparent / *zoom;
        result.action = StatusBarText::Action::Set;
        // The aperture is inserted as the user typed it, so an unusable one remains visible next
        // to "(f/?)".
        result.text = format.arg(name, aperture, Ratio(focal, diameter), zoomText, Degrees(field));
        return result;
    }
    if (HasFixedZoom(telescope)) {
        const auto zoom = read("Telescope", telescope, 4, "fixed zoom");
        const auto field = read("Telescope", telescope, 5, "fixed field");
        result.action = StatusBarText::Action::Set;
        // Without a focal length there is no ratio to show, so that slot is left empty.
        result.text = format.arg(name, aperture, QString(), Whole(zoom), Degrees(field));
        return result;
    }
    return Incomplete(name, telescope);
}

StatusBarText Ccd(const QString& name, const QStringList& telescope, const QStringList& camera)
{
    // Tested before the camera, so that Naked Eye gets this explanation and not a request for a
    // camera.
    if (IsNakedEye(telescope))
        return Set(QStringLiteral("Location: %1, You cannot provide CCD measures with Naked Eye")
                       .arg(name));
    // The complete case comes first; the tests after it sort out what is lacking, with a missing
    // camera named before a fault of the telescope.
    if (!Field(telescope, 3).isEmpty() && IsSelected(camera)) {
        StatusBarText result;
        Reader read(result.problems);
        const auto focal = read("Telescope", telescope, 3, "focal length");
        const auto diameter = read("Telescope", telescope, 2, "aperture");
        const auto sizeX = read("Camera", camera, 6, "pixel size X");
        const auto sizeY = read("Camera", camera, 7, "pixel size Y");
        const auto resX = read("Camera", camera, 4, "resolution X");
        const auto resY = read("Camera", camera, 5, "resolution Y");
        // Both axes share the focal length: if that is bad, all scales and fields show "?", while
        // a bad pixel size X spoils the X figures alone.
        const auto scaleX = Scale(sizeX, focal);
        const auto scaleY = Scale(sizeY, focal);
        result.action = StatusBarText::Action::Set;
        result.text
            = QStringLiteral("Location: %1, Aperture: %2mm %3, Camera: %4 (Pixelsize: %5, FOV: %6)")
                  .arg(name, Field(telescope, 2), Ratio(focal, diameter), Field(camera, 0),
                      Arcsec(scaleX) + QLatin1Char('x') + Arcsec(scaleY),
                      Degrees(CcdField(resX, scaleX)) + QLatin1Char('x')
                          + Degrees(CcdField(resY, scaleY)));
        return result;
    }
    if (!IsSelected(camera))
        return Setup(QStringLiteral("Input camera first"));
    if (HasFixedZoom(telescope))
        return Set(QStringLiteral(
            "Location: %1, You cannot provide CCD measures with Telescope with Fixed Zoom")
                       .arg(name));
    return Incomplete(name, telescope);
}

} // namespace

StatusBarText StatusBarFor(const QString& option, const QStringList& location,
    const QStringList& telescope, const QStringList& eyepiece, const QStringList& camera)
{
    // Without a location the bar is emptied, whichever workspace is open.
    if (!IsSelected(location))
        return Set(QString());
    const QString name = Field(location, 0);
    if (option == QLatin1String("ScrollVisual"))
        return Visual(name, telescope, eyepiece);
    if (option == QLatin1String("ScrollCCD"))
        return Ccd(name, telescope, camera);
    if (option.isEmpty())
        return Set(QStringLiteral("Location: %1 ").arg(name));
    // The default action is Keep, so other workspaces leave the bar untouched.
    return {};
}

QString FocalRatioText(const QString& focal, const QString& aperture)
{
    return Ratio(Positive(focal), Positive(aperture));
}

QString PixelScaleText(const QString& focal, const QString& sizeX, const QString& sizeY)
{
    const auto f = Positive(focal);
    // The focal length is parsed once for both axes; an unusable entry simply gives "?".
    return Arcsec(Scale(Positive(sizeX), f)) + QLatin1Char('x') + Arcsec(Scale(Positive(sizeY), f));
}

QString CcdFieldText(const QString& focal, const QString& sizeX, const QString& sizeY,
    const QString& resX, const QString& resY)
{
    const auto f = Positive(focal);
    return Degrees(CcdField(Positive(resX), Scale(Positive(sizeX), f))) + QLatin1Char('x')
        + Degrees(CcdField(Positive(resY), Scale(Positive(sizeY), f)));
}

QString ElementsStatusText()
{
    const QString epoch = ShippedElementsEpoch();
    // An empty epoch means that the shipped list is not in use, so there is nothing to note.
    if (epoch.isEmpty())
        return {};
    return QStringLiteral("Shipped comet elements of %1 (no download yet)").arg(epoch);
}
