/*
 * Validates the texts typed for one equipment record and supplies the labels and tips its form
 * shows. EquipmentCheck first tests required and numeric fields against a rule per category, then
 * for telescopes the choice between focal length and fixed zoom with field. The range and
 * separator stages run only while no message has been collected. Rules, labels and tips are
 * matched by field index alone, so a change of record order must be made in all of them together.
 */
#include "config/gui/fieldcheck.h"

#include "config/configfiles.h"

#include <algorithm>

namespace {

const QString kRequired = QStringLiteral("Fill all required fields!");
const QString kNotDigit = QStringLiteral("Input is not digit!");

struct FieldRule {
    int required; // fields 0 .. required-1 must not be empty
    int firstNumber; // fields firstNumber .. lastNumber must be digits
    int lastNumber;
    QString removed; // characters removed before the digit test
};

// An unknown category gets no required fields and the empty range 0 to -1, so BasicCheck finds
// nothing to test. Only locations allow a minus sign, as for western longitudes or southern
// latitudes.
FieldRule RuleFor(const QString& category)
{
    if (category == QLatin1String("location"))
        return { 5, 1, 4, QStringLiteral("-.") };
    if (category == QLatin1String("telescope"))
        return { 3, 2, 2, QStringLiteral(".") };
    if (category == QLatin1String("camera"))
        return { 8, 4, 7, QStringLiteral(".") };
    if (category == QLatin1String("eyepiece"))
        return { 3, 1, 2, QStringLiteral(".") };
    return { 0, 0, -1, QString() };
}

// `text` is a copy, so the removals leave the typed field as it was. With "-." removed, "-14.5" is
// tested as "145"; with only "." removed, "-5" fails.
bool IsDigits(QString text, const QString& removed)
{
    for (const QChar c : removed)
        text.remove(c);
    // A text made only of removed characters, such as ".", is no number.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A list shorter than the form reads as ending in empty fields, so a missing field fails the
// required test instead of indexing out of bounds.
QString FieldAt(const QStringList& fields, int index)
{
    return index < fields.size() ? fields.at(index) : QString();
}

// The first failed field of the required and numeric checks, if any, named
// by its label.
QString BasicCheck(const FieldRule& rule, const QStringList& fields, const QStringList& labels)
{
    // For a telescope this is max(3 - 1, 2) = 2, so focal length, zoom and field are left to the
    // telescope checks.
    const int last = std::max(rule.required - 1, rule.lastNumber);
    for (int i = 0; i <= last; ++i) {
        const QString field = FieldAt(fields, i);
        if (i < rule.required && field.isEmpty())
            return kRequired + QStringLiteral(" Field \"%1\" is empty.").arg(labels.value(i));
        if (i >= rule.firstNumber && i <= rule.lastNumber && !IsDigits(field, rule.removed))
            return kNotDigit
                + QStringLiteral(" Field \"%1\" must hold a number.").arg(labels.value(i));
    }
    return {};
}

// The telescope values an ICQ record can hold: an aperture of columns 37-40
// (centimetres with one decimal) and a fixed zoom of columns 45-47.
QString TelescopeRangeCheck(const QStringList& fields, const QStringList& labels)
{
    bool ok = false;
    const double aperture = FieldAt(fields, 2).toDouble(&ok);
    if (!ok || !(aperture > 0.0) || !(aperture < 999.5))
        return QStringLiteral("Field \"%1\" must be above 0 and at most 999 mm (the ICQ record "
                              "holds at most 99.9 cm), not \"%2\".")
            .arg(labels.value(2), FieldAt(fields, 2));
    const QString zoomText = FieldAt(fields, 4).trimmed();
    if (!zoomText.isEmpty()) {
        const int zoom = zoomText.toInt(&ok);
        if (!ok || zoom < 1 || zoom > 999)
            return QStringLiteral("Field \"%1\" must be a whole number from 1 to 999, not \"%2\".")
                .arg(labels.value(4), FieldAt(fields, 4));
    }
    return {};
}

// A focal length does not excuse half a pair: with focal length and zoom but no field, the second
// test still reports the missing field. Focal length alone, or zoom with field, passes.
QString TelescopeCheck(const QStringList& fields)
{
    const bool focal = !FieldAt(fields, 3).isEmpty();
    const bool zoom = !FieldAt(fields, 4).isEmpty();
    const bool field = !FieldAt(fields, 5).isEmpty();
    if (!focal && !zoom && !field)
        return QStringLiteral(
            "Insert either Focal length for normal telescopes or Zoom and FOV for binoculars!");
    if (zoom && !field)
        return QStringLiteral("For fixed zoom, you need to insert fixed FOV as well!");
    if (field && !zoom)
        return QStringLiteral("For fixed FOV, you need to insert fixed Zoom as well!");
    return {};
}

} // namespace

// SettingsTab builds one line edit per label, so the length of each list sets the number of texts
// in a saved record and must agree with RecordWidth: 5, 6, 9 and 3.
QStringList EquipmentLabels(const QString& category)
{
    if (category == QLatin1String("location"))
        return { "Name", "Longitude", "Latitude", "Altitude(m)", "GMT + " };
    if (category == QLatin1String("telescope"))
        return { "Name", "Telescope type", "Aperture diameter(mm)", "Focl.(mm)",
            "Zoom if fixed (optional)", "FOV if fixed (optional)" };
    if (category == QLatin1String("camera"))
        return { "Name", "Camera ICQ code", "Chip name", "Chip ICQ code", "Resolution X",
            "Resolution Y", "Pixel size X", "Pixel size Y",
            "Spectral sensitivity peak nm (Optional)" };
    if (category == QLatin1String("eyepiece"))
        return { "Name", "Focal length(mm)", "Apparent field" };
    return {};
}

QStringList EquipmentTips(const QString& category)
{
    if (category == QLatin1String("location"))
        return {
            "Name of the observing site",
            "Longitude in decimal degrees, east positive (west negative)",
            "Latitude in decimal degrees, north positive (south negative)",
            "Altitude above sea level in metres",
            "Hours from UT to the local time: local time = UT + this (negative west of Greenwich)"
        };
    if (category == QLatin1String("telescope"))
        return { "Name of the telescope",
            "ICQ telescope type code (click to choose from the table)",
            "Aperture diameter in millimetres, above 0 and at most 999",
            "Focal length in millimetres (leave empty for a fixed zoom)",
            "Fixed magnification, a whole number from 1 to 999 (binoculars)",
            "Fixed true field of view in degrees (binoculars)" };
    if (category == QLatin1String("camera"))
        return { "Name of the camera", "ICQ camera code (click to choose from the table)",
            "Name of the chip", "ICQ chip code (click to choose from the table)",
            "Chip width in pixels", "Chip height in pixels", "Pixel width in micrometres (\u00b5m)",
            "Pixel height in micrometres (\u00b5m)",
            "Wavelength of the highest sensitivity in nanometres (optional)" };
    if (category == QLatin1String("eyepiece"))
        return { "Name of the eyepiece", "Focal length in millimetres",
            "Apparent field of view in degrees" };
    return {};
}

QStringList EquipmentCheck(const QString& category, const QStringList& fields)
{
    QStringList messages;
    const QStringList labels = EquipmentLabels(category);
    const QString basic = BasicCheck(RuleFor(category), fields, labels);
    if (!basic.isEmpty())
        messages << basic;
    if (category == QLatin1String("telescope")) {
        const QString telescope = TelescopeCheck(fields);
        if (!telescope.isEmpty())
            messages << telescope;
        if (messages.isEmpty()) {
            const QString range = TelescopeRangeCheck(fields, labels);
            if (!range.isEmpty())
                messages << range;
        }
    }
    // This test covers the optional fields too. It comes last, so a comma in a numeric field, as
    // in "1,5", has already been refused as not a digit.
    if (messages.isEmpty()) {
        const int bad = FirstFieldWithSeparator(fields);
        if (bad >= 0)
            messages << SeparatorMessage(EquipmentLabels(category).value(bad));
    }
    return messages;
}

QString StorableDescription(const QString& description)
{
    QString text = description;
    // The pair must be replaced before the single comma: "a, b" becomes "a - b", whereas the other
    // order would leave two blanks between the words.
    text.replace(QLatin1String(", "), QLatin1String(" - "));
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    text.replace(QLatin1Char(';'), QLatin1Char(' '));
    return text;
}
