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

bool IsDigits(QString text, const QString& removed)
{
    for (const QChar c : removed)
        text.remove(c);
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString FieldAt(const QStringList& fields, int index)
{
    return index < fields.size() ? fields.at(index) : QString();
}

// The first failed field of the required and numeric checks, if any.
QString BasicCheck(const FieldRule& rule, const QStringList& fields)
{
    const int last = std::max(rule.required - 1, rule.lastNumber);
    for (int i = 0; i <= last; ++i) {
        const QString field = FieldAt(fields, i);
        if (i < rule.required && field.isEmpty())
            return kRequired;
        if (i >= rule.firstNumber && i <= rule.lastNumber && !IsDigits(field, rule.removed))
            return kNotDigit;
    }
    return {};
}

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

QStringList EquipmentCheck(const QString& category, const QStringList& fields)
{
    QStringList messages;
    const QString basic = BasicCheck(RuleFor(category), fields);
    if (!basic.isEmpty())
        messages << basic;
    if (category == QLatin1String("telescope")) {
        const QString telescope = TelescopeCheck(fields);
        if (!telescope.isEmpty())
            messages << telescope;
    }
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
    text.replace(QLatin1String(", "), QLatin1String(" - "));
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    text.replace(QLatin1Char(';'), QLatin1Char(' '));
    return text;
}
