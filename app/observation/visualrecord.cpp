/*
 * Turns the inputs of a visual observation into an ICQ record with its note. BuildVisualRecord
 * drives the work: it checks the typed fields, has OpticsFor derive the instrument values, copies
 * everything into an icqcode, adds the text from VisualNote and builds last. Refusals travel as
 * text in an error member, where empty means success, and the first one found ends the work.
 * ReadableWithObserver stands apart and only joins texts.
 */
#include "observation/visualrecord.h"

#include "common/numread.h"
#include "common/numtext.h"
#include "ephemeris/datetext.h"
#include "observation/obscheck.h"

#include <cmath>

namespace {

// A record shorter than expected reads as empty text, so a missing entry is treated like a blank
// one. Only the upper bound is checked: the index must not be negative.
QString Field(const QStringList& record, int index)
{
    return index < record.size() ? record[index].trimmed() : QString();
}

} // namespace

VisualOptics OpticsFor(const QStringList& telescope, const QStringList& eyepiece)
{
    VisualOptics optics;
    optics.ttype = Field(telescope, 1);
    if (optics.ttype == QLatin1String("E"))
        return optics; // the naked eye: aperture, zoom and focal ratio 0
    const QString name = Field(telescope, 0);
    const std::optional<double> aperture = ReadNumber(Field(telescope, 2));
    // Refusing 0 here also protects the focal ratio below, which divides by the aperture.
    if (!aperture || *aperture <= 0) {
        optics.error = QStringLiteral("Telescope \"%1\": the aperture must be a number of "
                                      "millimetres above 0.")
                           .arg(name);
        return optics;
    }
    optics.apert = *aperture;
    const std::optional<double> focal = ReadNumber(Field(telescope, 3));
    // An absent, unreadable or non-positive focal length is not refused yet: the fixed zoom may
    // still serve. The eyepiece is read only inside this branch.
    if (focal && *focal > 0) {
        const QString eyepieceName = Field(eyepiece, 0);
        const std::optional<double> eyepieceFocal = ReadNumber(Field(eyepiece, 1));
        if (!eyepieceFocal || *eyepieceFocal <= 0) {
            optics.error = QStringLiteral("Eyepiece \"%1\": the focal length must be a number "
                                          "of millimetres above 0.")
                               .arg(eyepieceName);
            return optics;
        }
        // With a focal length of 1200, an eyepiece of 7 and an aperture of 200, the zoom is 171
        // (from 171.4) and the focal ratio 6.
        optics.zoom = static_cast<int>(std::trunc(*focal / *eyepieceFocal));
        optics.focl = *focal / *aperture;
        return optics;
    }
    const QString fixedText = Field(telescope, 4);
    const std::optional<double> fixed = ReadNumber(fixedText);
    // Two blank entries get their own message; text that is present but unusable falls to the
    // check below.
    if (fixedText.isEmpty() && Field(telescope, 3).isEmpty()) {
        optics.error = QStringLiteral("Telescope \"%1\": it has neither a focal length nor a "
                                      "fixed zoom.")
                           .arg(name);
        return optics;
    }
    // The comparison with the truncated value refuses fractions: 40 passes, 7.5 does not.
    if (!fixed || *fixed < 1 || *fixed != std::trunc(*fixed)) {
        optics.error = QStringLiteral("Telescope \"%1\": the focal length must be a number "
                                      "above 0, or the fixed zoom a whole number above 0.")
                           .arg(name);
        return optics;
    }
    optics.zoom = static_cast<int>(*fixed);
    return optics;
}

QString VisualNote(const VisualObsInput& input)
{
    const VisualReduction& red = input.reduction;
    QStringList degrees;
    // Only the degrees are rounded here; the magnitudes are written as the reduction left them.
    for (double x : red.x)
        degrees << PlainNumber(RoundHalfAway(x, 1));
    QStringList mags;
    for (double y : red.y)
        mags << PlainNumber(y);
    QString note = QStringLiteral("Comet Alt.:") + PlainNumber(input.cometAlt)
        + QStringLiteral(" AS:") + degrees.join(u',') + QStringLiteral(" Star mags:")
        + mags.join(u',') + QStringLiteral(" ") + red.designations.join(u',');
    // The test is a case-sensitive prefix match, so a typed comment that begins with "Comment" is
    // left out too. Line breaks are removed without a blank in their place, which keeps the note
    // on one line up to its closing "\n".
    if (!input.comment.startsWith(QLatin1String("Comment"))) {
        QString comment = input.comment;
        comment.remove(u'\r');
        comment.remove(u'\n');
        note += QStringLiteral("# ") + comment;
    }
    return note + QStringLiteral("\n");
}

VisualRecord BuildVisualRecord(const VisualObsInput& input)
{
    VisualRecord result;
    if (const QString error = ObsFieldError(input.coma, input.tail, input.pa); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    const VisualOptics optics = OpticsFor(input.telescope, input.eyepiece);
    if (!optics.ok()) {
        result.error = optics.error;
        return result;
    }

    icqcode& code = result.code;
    code.otype = QStringLiteral("vis");
    code.comet = input.comet.trimmed();
    code.date = input.date;
    code.time = input.time;
    code.coma = input.coma.trimmed().toDouble();
    code.dc = input.dc == QLatin1String("No DC") ? QStringLiteral("  ") : input.dc;
    code.method = input.method.left(1);
    code.name = input.name;
    // Any other type, such as "Positive", sets neither sign.
    if (input.obsType == QLatin1String("Negative"))
        code.negsign = QStringLiteral("[");
    else if (input.obsType == QLatin1String("Uncertain"))
        code.uncsign = QStringLiteral(":");
    if (input.catalogue == QLatin1String("TYC-2"))
        code.magsrc = QStringLiteral("TK");
    else if (input.catalogue == QLatin1String("UCAC4"))
        code.magsrc = QStringLiteral("AQ");
    code.ttype = optics.ttype;
    code.apert = optics.apert;
    code.zoom = optics.zoom;
    code.focl = optics.focl;
    code.obscode = input.obscode;
    // The position angle is read only along with a tail, and its fraction is dropped: 271.8
    // becomes 271.
    if (!input.tail.isEmpty()) {
        code.tail = degconvert(input.tail.trimmed());
        code.tailpa = static_cast<int>(std::trunc(input.pa.trimmed().toDouble()));
    }
    code.mag = input.reduction.mag;
    code.extinct = input.reduction.code;
    code.obsnote = VisualNote(input);

    // Every field must be set by now, since the build works from them. When it refuses, the filled
    // code stays in the result beside the error.
    result.build = code.build_icq();
    if (!result.build.ok())
        result.error = result.build.error; // names the field already
    return result;
}

QString ReadableWithObserver(const QString& summary, const QString& firstName,
    const QString& lastName, const QString& location)
{
    return summary + QStringLiteral(" (") + firstName + QStringLiteral(" ") + lastName
        + QStringLiteral(", ") + location + QStringLiteral(")");
}
