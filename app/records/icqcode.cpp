/*
 * Converts observation fields to a fixed-column ICQ line and reads such a line back. build_line
 * brings each field to an exact width, stops at the first that does not fit and then joins the
 * pieces, so a field's column depends on the widths of everything before it. decode_icq cuts a
 * line by column numbers. It keeps zoom and coma as text for get_zoom and get_coma to convert, and
 * does not fill the numeric zoom and coma that build_line reads, so a decoded object is not ready
 * to be built again.
 */
#include "records/icqcode.h"

#include "records/icqcolumns.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace icqcolumns;

namespace {

// A text field must fit its columns (shorter texts are padded with blanks)
// and hold printable ASCII only, so that every later column stays in place.
struct TextColumn {
    const char* field;
    const char* label;
    const char* columns;
    int width;
};

// Writes the padded text to out on success only. On a misfit it leaves the field name and message
// in build, and its false result lets callers chain several fields with || so that the first
// misfit is the one reported.
bool fitText(const QString& value, const TextColumn& column, QString* out, IcqBuild* build)
{
    if (value.size() > column.width || !isPlainAscii(value)) {
        build->field = QString::fromLatin1(column.field);
        build->error = QStringLiteral("%1 (%2) \"%3\" does not fit column(s) %4 of the ICQ "
                                      "record: at most %5 printable ASCII character(s).")
                           .arg(QString::fromLatin1(column.label), build->field, value,
                               QString::fromLatin1(column.columns))
                           .arg(column.width);
        return false;
    }
    *out = value.leftJustified(column.width, u' ');
    return true;
}

// Sets only the error side of the result. build_line assigns the record after its last check, so a
// refused build carries no partial record.
bool refuse(IcqBuild* build, const char* field, const QString& error)
{
    build->field = QString::fromLatin1(field);
    build->error = error;
    return false;
}

QString numberText(double value)
{
    // Up to ten significant digits without trailing zeros, so a message shows 12.5 as 12.5.
    return QString::number(value, 'g', 10);
}

// Safe column slice, 1-based and inclusive; shorter (or empty) past the end.
QStringView columns(QStringView line, int from, int to)
{
    // Columns 29-32 start at index 28. On a line of 30 characters the slice is cut to min(4, 2) =
    // 2 characters.
    const qsizetype start = from - 1;
    if (start >= line.size())
        return {};
    return line.mid(start, std::min<qsizetype>(to - from + 1, line.size() - start));
}

// Sets a decoded field to the text of its columns. Most columns repeat from
// line to line, and a field that shares its text with no other string keeps
// its buffer: reading a file line by line into one object allocates little.
inline void setField(QString& field, QStringView text)
{
    const bool sameSize = field.size() == text.size();
    // constData() reads without detaching. The non-const data() would copy a shared buffer just to
    // compare it.
    if (sameSize && std::equal(text.begin(), text.end(), field.constData()))
        return;
    // Writing in place is allowed only when no other string shares the buffer and the text fits
    // its capacity. Otherwise the field gets a newly made string.
    if (field.isDetached() && field.capacity() >= text.size()) {
        if (!sameSize)
            field.resize(text.size());
        std::copy(text.begin(), text.end(), field.data());
    } else {
        field = text.toString();
    }
}

} // namespace

IcqBuild icqcode::build_line() const
{
    IcqBuild out;
    // The kind decides what goes into columns 44-47, the tail and reference part (60-80) and the
    // extension (81-130), so an unknown kind is refused before any field is looked at.
    const bool isVis = otype == u"vis";
    const bool isCcd = otype == u"ccd";
    const bool isMpc = otype == u"mpct" || otype == u"mpcn";
    if (!isVis && !isCcd && !isMpc) {
        refuse(&out, "otype",
            QStringLiteral("Kind of observation (otype) \"%1\" must be vis, ccd, mpct or mpcn.")
                .arg(otype));
        return out;
    }

    QString why;
    const auto desig = designationField(comet, &why);
    if (!desig) {
        refuse(&out, "comet", why);
        return out;
    }
    const auto when = roundDate(date, time, &why);
    if (!when) {
        // Date and time problems come back through the same text, and the field to name is found
        // by looking for "(time)" in it. Rewording that message in roundDate would make time
        // errors point at the date.
        refuse(&out, why.contains(QStringLiteral("(time)")) ? "time" : "date", why);
        return out;
    }

    QString ext, meth, neg, unc, src, tt, csign, dcText, tsign, obs;
    // The checks run in column order and stop at the first misfit. The observer code is prepared
    // here too, because each form of the tail part ends with it.
    if (!fitText(extinct, { "extinct", "Extinction mark", "26", 1 }, &ext, &out)
        || !fitText(method, { "method", "Magnitude method", "27", 1 }, &meth, &out)
        || !fitText(negsign, { "negsign", "Negative sign", "28", 1 }, &neg, &out)
        || !fitText(uncsign, { "uncsign", "Uncertainty sign", "33", 1 }, &unc, &out)
        || !fitText(magsrc, { "magsrc", "Magnitude source", "34-35", 2 }, &src, &out)
        || !fitText(ttype, { "ttype", "Instrument type", "41", 1 }, &tt, &out)
        || !fitText(comasign, { "comasign", "Coma sign", "49", 1 }, &csign, &out)
        || !fitText(dc, { "dc", "Degree of condensation", "56-57", 2 }, &dcText, &out)
        || !fitText(tailsign, { "tailsign", "Tail sign", "59", 1 }, &tsign, &out)
        || !fitText(obscode, { "obscode", "Observer code", "76-80", 5 }, &obs, &out))
        return out;

    const auto magText = fixedField(mag, 1, 4);
    if (!magText) {
        refuse(&out, "mag",
            QStringLiteral("Magnitude (mag) %1 does not fit columns 29-32 of the ICQ record: it "
                           "must round to between -9.9 and 99.9.")
                .arg(numberText(mag)));
        return out;
    }
    // The member is in millimetres and the record in centimetres, so 203 becomes 20.3. NaN fails
    // the comparison with zero and is refused along with negative values.
    const auto apertText = apert >= 0.0 ? fixedField(apert / 10.0, 1, 4) : std::nullopt;
    if (!apertText) {
        refuse(&out, "apert",
            QStringLiteral("Aperture (apert) %1 mm does not fit columns 37-40 of the ICQ record: "
                           "it must be 0 to 999 mm.")
                .arg(numberText(apert)));
        return out;
    }
    // A ratio of exactly 0 leaves the two columns blank instead of printing a zero.
    QString focal = QStringLiteral("  ");
    if (focl != 0.0) {
        // The range is tested before the cast, since converting a double that long long cannot
        // hold is undefined. The fraction is cut off: 6.3 and 6.9 both give 6.
        const auto text = (std::isfinite(focl) && focl > 0.0 && focl < 100.0)
            ? intField((long long)std::trunc(focl), 2)
            : std::nullopt;
        if (!text) {
            refuse(&out, "focl",
                QStringLiteral("Focal ratio (focl) %1 does not fit columns 42-43 of the ICQ "
                               "record: it must be below 100.")
                    .arg(numberText(focl)));
            return out;
        }
        focal = *text;
    }
    // These four columns hold an exposure code for ccd and a magnification for vis. They stay
    // blank for the MPC kinds and for a visual zoom of 0.
    QString magnification = QStringLiteral("    ");
    if (isCcd) {
        const auto code = exposureCode(zoom);
        if (!code) {
            refuse(&out, "zoom",
                QStringLiteral("Exposure time (zoom) %1 s does not fit columns 44-47 of the ICQ "
                               "record: it must be 0 to 26999 s.")
                    .arg(zoom));
            return out;
        }
        magnification = *code;
    } else if (isVis && zoom != 0) {
        if (zoom < 0 || zoom >= 1000) {
            refuse(&out, "zoom",
                QStringLiteral("Magnification (zoom) %1 does not fit columns 45-47 of the ICQ "
                               "record: it must be 1 to 999.")
                    .arg(zoom));
            return out;
        }
        // Column 44 stays blank and the number is right-aligned after it, so 80 becomes two blanks
        // and "80". decode_icq relies on that column to tell a magnification from an exposure
        // code.
        magnification = QStringLiteral(" ") + QString::number(zoom).rightJustified(3, u' ');
    }
    const auto comaText = coma >= 0.0 ? fixedField(coma, 1, 4) : std::nullopt;
    if (!comaText) {
        refuse(&out, "coma",
            QStringLiteral("Coma diameter (coma) %1' does not fit columns 50-53 of the ICQ "
                           "record: it must be 0 to 99.9 arcminutes.")
                .arg(numberText(coma)));
        return out;
    }

    // Each branch must give exactly 21 characters, columns 60-80. The reference has to start at
    // column 69, where decode_icq looks for "MPC", so the forms without a tail begin with nine
    // blanks.
    QString tailPart;
    if (isMpc) {
        tailPart
            = QStringLiteral("         MPC %1x ").arg(QChar(otype == u"mpct" ? u'T' : u'N')) + obs;
    } else if (tail == 0.0) {
        tailPart = QStringLiteral("         ICQ XX ") + obs;
    } else {
        const auto pa = intField(tailpa, 3);
        std::optional<QString> length;
        // Below half a degree the length is written in arcminutes: 0.25 becomes "15.0" and later
        // gets an "m". From half a degree up it stays in degrees, as in "1.5" followed by two
        // blanks. Both forms take five columns, which keeps the position angle at 65-67. A NaN or
        // negative tail leaves length empty and is refused.
        if (std::isfinite(tail) && tail > 0.0)
            length = tail < 0.5 ? fixedField(tail * 60.0, 1, 4) : fixedField(tail, 1, 3);
        if (!length) {
            refuse(&out, "tail",
                QStringLiteral("Tail length (tail) %1 degrees does not fit columns 60-62 of the "
                               "ICQ record: it must be above 0 and below 9.95 degrees.")
                    .arg(numberText(tail)));
            return out;
        }
        if (!pa) {
            refuse(&out, "tailpa",
                QStringLiteral("Tail position angle (tailpa) %1 does not fit columns 65-67 of "
                               "the ICQ record.")
                    .arg(tailpa));
            return out;
        }
        tailPart = tail < 0.5 ? *length + u'm' + *pa : *length + QStringLiteral("  ") + *pa;
        tailPart += QStringLiteral(" ICQ XX ") + obs;
    }

    // The other kinds keep these 50 blanks. decode_icq takes any other character in columns 81-130
    // as a sign of a ccd line, unless the reference is MPC.
    QString extension = QString(50, u' ');
    if (isCcd) {
        QString flag, shp, camText, chipText, sfwText, closeText;
        if (!fitText(compfl, { "compfl", "Comparison flag", "81-82", 2 }, &flag, &out)
            || !fitText(shape, { "shape", "Aperture shape", "87", 1 }, &shp, &out)
            || !fitText(cam, { "cam", "Camera code", "94-96", 3 }, &camText, &out)
            || !fitText(chip, { "chip", "Chip code", "98-100", 3 }, &chipText, &out)
            || !fitText(sfw, { "sfw", "Software code", "102-104", 3 }, &sfwText, &out)
            || !fitText(
                closest, { "closest", "Closest-star field", "116-119", 4 }, &closeText, &out))
            return out;
        // Zero means blank columns here, whereas the exposure time above is passed to exposureCode
        // even when it is 0.
        const auto interval
            = compint == 0 ? std::optional<QString>(QString(4, u' ')) : exposureCode(compint);
        if (!interval) {
            refuse(&out, "compint",
                QStringLiteral("Value (compint) %1 does not fit columns 83-86 of the ICQ record: "
                               "it must be 0 to 26999.")
                    .arg(compint));
            return out;
        }
        // Below 99.95 (columns 50-53), so two decimals always fit five columns.
        const auto aperture = fixedField(coma, 2, 5);
        if (!aperture) {
            refuse(&out, "coma",
                QStringLiteral("Photometric aperture (coma) %1' does not fit columns 88-92 of the "
                               "ICQ record.")
                    .arg(numberText(coma)));
            return out;
        }
        if (corr < 0 || corr > 9) {
            refuse(&out, "corr",
                QStringLiteral("Image corrections (corr) %1 must be one digit (column 106).")
                    .arg(corr));
            return out;
        }
        if (fnumb < 0) {
            refuse(&out, "fnumb",
                QStringLiteral("Number of frames (fnumb) %1 must not be negative.").arg(fnumb));
            return out;
        }
        const auto errText = error >= 0.0 ? fixedField(error, 2, 4) : std::nullopt;
        if (!errText) {
            refuse(&out, "error",
                QStringLiteral("Magnitude error (error) %1 does not fit columns 111-114 of the ICQ "
                               "record: it must be 0 to 9.99 magnitudes.")
                    .arg(numberText(error)));
            return out;
        }
        // One unit letter serves both numbers, so a single value above 60 moves both to
        // arcminutes: 90 by 30 arcseconds is written as 1.5 and 0.5 with "m".
        const bool minutes = xpix > 60.0 || ypix > 60.0;
        const double scale = minutes ? 60.0 : 1.0;
        const auto xText = xpix >= 0.0 ? fixedField(xpix / scale, 1, 4) : std::nullopt;
        const auto yText = ypix >= 0.0 ? fixedField(ypix / scale, 1, 4) : std::nullopt;
        if (!xText || !yText) {
            refuse(&out, !xText ? "xpix" : "ypix",
                QStringLiteral("Pixel scale (%1) %2 by %3 arcseconds does not fit columns 121-129 "
                               "of the ICQ record: it must be below 100 in its unit (arcseconds up "
                               "to 60, else arcminutes).")
                    .arg(!xText ? u"xpix" : u"ypix", numberText(xpix), numberText(ypix)));
            return out;
        }
        // The pieces add up to the 50 characters of columns 81-130, so changing one width shifts
        // all that follow. The frame count has a single column, and 25 frames are written as 9.
        extension = flag + *interval + shp + *aperture + u'm' + camText + u' ' + chipText + u' '
            + sfwText + u' ' + QString::number(corr) + QStringLiteral(" U")
            + QString::number(std::min(fnumb, 9)) + u'*' + *errText + u' ' + closeText + u' '
            + *xText + (minutes ? u'm' : u's') + *yText + u' ';
    }

    // Columns 1-59 are joined here, then 21 for the tail part and 50 for the extension. The blanks
    // between pieces are columns of the record too.
    const QString head = *desig + QString::number(when->year) + u' '
        + QString::number(when->month).rightJustified(2, u'0') + u' ' + dayText(*when) + u' ' + ext
        + meth + neg + *magText + unc + src + u' ' + *apertText + tt + focal + magnification + u' '
        + csign + *comaText + QStringLiteral("  ") + dcText + u' ' + tsign + tailPart + extension;
    // Catches a piece of unexpected width that no single check covers, such as a year that does
    // not have four digits. The note has no fixed length and is added after this test.
    if (head.size() != 130) {
        refuse(&out, "record", QStringLiteral("The ICQ record could not keep its column layout."));
        return out;
    }
    out.record = head + u';' + obsnote;
    return out;
}

// Returns false for an empty line or an unreadable magnitude before any member is changed, so a
// failed call leaves the object as it was. After a success, members that are not set here keep
// their earlier values, which matters when one object is reused for many lines.
bool icqcode::decode_icq(const QString& text)
{
    QStringView line(text);
    while (!line.isEmpty() && (line.back() == u'\n' || line.back() == u'\r'))
        line.chop(1);
    if (line.isEmpty())
        return false;
    // Read first because it decides whether the line counts as an observation. It is also the one
    // number converted during decoding.
    const auto magnitude = readNumber(columns(line, 29, 32));
    if (!magnitude)
        return false;

    // Columns 1-80 all present (the usual line): slices without bounds checks.
    const bool whole = line.size() >= 80;
    // sliced() requires the range to lie inside the line. That holds because whole guarantees 80
    // characters and no call below goes past column 80; a field further right would have to use
    // columns() directly.
    const auto set = [&](QString& field, int from, int to) {
        setField(field, whole ? line.sliced(from - 1, to - from + 1) : columns(line, from, to));
    };
    set(comet, 1, 11);
    set(date, 12, 24);
    // Year, month and day are separated by blanks in the record and by slashes in the member:
    // "2024 05 03.75" becomes "2024/05/03.75".
    date.replace(u' ', u'/');
    set(extinct, 26, 26);
    set(method, 27, 27);
    set(negsign, 28, 28);
    mag = *magnitude;
    set(uncsign, 33, 33);
    set(magsrc, 34, 35);
    set(apertText, 37, 40);
    set(ttype, 41, 41);
    set(foclText, 42, 43);
    set(zoomText, 44, 47);
    set(comasign, 49, 49);
    set(comaText, 50, 54);
    set(dc, 56, 57);
    set(tailpaText, 65, 67);
    set(obscode, 76, 80);

    // build_line writes "MPC Tx" or "MPC Nx" into these columns for its two MPC kinds. An MPC
    // reference with any other second word, or none, is decoded as vis.
    const QStringView reference = columns(line, 69, 74);
    if (reference.startsWith(u"MPC")) {
        const auto words = reference.toString().split(u' ', Qt::SkipEmptyParts);
        otype = QStringLiteral("vis");
        if (words.size() >= 2 && words[1] == u"Tx")
            otype = QStringLiteral("mpct");
        else if (words.size() >= 2 && words[1] == u"Nx")
            otype = QStringLiteral("mpcn");
    } else {
        const QStringView extension = columns(line, 81, 130);
        const bool extended
            = std::any_of(extension.begin(), extension.end(), [](QChar c) { return c != u' '; });
        // Without an MPC reference, the kind is inferred from the extension and column 44. A blank
        // or a digit there fits a magnification, and anything else counts as an exposure code. A
        // line that ends before column 44 has an empty slice and is decoded as ccd.
        const QStringView exposure = columns(line, 44, 44);
        // This local flag hides the exposureCode function used by build_line, which cannot be
        // called by its plain name inside this block.
        const bool exposureCode = exposure.isEmpty()
            || (exposure[0] != u' ' && !(exposure[0] >= u'0' && exposure[0] <= u'9'));
        otype = (extended || exposureCode) ? QStringLiteral("ccd") : QStringLiteral("vis");
    }
    return true;
}

// Converts the text kept by decode_icq anew on each call, so it follows zoomText and not the
// numeric zoom member.
double icqcode::get_zoom() const
{
    return zoomValue(zoomText);
}

// An unreadable coma gives 0.0, the same as a real zero, so only ok tells the two apart. Callers
// that do not need the difference may pass a null pointer.
double icqcode::get_coma(bool* ok) const
{
    const auto value = comaValue(comaText);
    if (ok)
        *ok = value.has_value();
    return value.value_or(0.0);
}
