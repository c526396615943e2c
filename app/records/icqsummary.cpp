// The observation summary beside the record line: the comet's name, one line
// of date, magnitude, coma, instrument and tail, and the notes in brackets.
#include "records/icqcode.h"

#include "catalogue/cataloguefiles.h"
#include "common/numtext.h"
#include "config/reftables.h"
#include "records/icqcolumns.h"

namespace {

QString oneDecimal(double value)
{
    // Adding 0.0 keeps a small negative value that rounds to zero from printing as "-0.0".
    return QString::number(RoundHalfAway(value, 1) + 0.0, 'f', 1);
}

const QString& monthWord(int month)
{
    // The words carry their own blanks and the caller adds more, so the summary has two blanks on
    // each side of the month.
    static const QString words[12] = {
        QStringLiteral(" Jan. "),
        QStringLiteral(" Feb. "),
        QStringLiteral(" Mar. "),
        QStringLiteral(" Apr. "),
        QStringLiteral(" May "),
        QStringLiteral(" Jun. "),
        QStringLiteral(" Jul. "),
        QStringLiteral(" Aug. "),
        QStringLiteral(" Sep. "),
        QStringLiteral(" Oct. "),
        QStringLiteral(" Nov. "),
        QStringLiteral(" Dec. "),
    };
    // The month must be at least 1, since 0 would give index -1; roundDate delivers 1 to 12.
    return words[(month - 1) % 12];
}

// " CCD-" and the filter whose ICQ band letter is the record's method code.
QString filterNote(const QString& method)
{
    static const char* order[] = { "C", "B", "V", "R", "I", "g'", "r'", "i'" };
    // The order of the list decides when several filters share a band letter: the first match
    // wins. Without a match the summary names no filter.
    for (const char* filter : order) {
        const auto sun = GetSunMag(QString::fromLatin1(filter));
        if (sun && sun->band == method)
            return QStringLiteral(" CCD-") + QString::fromLatin1(filter);
    }
    return {};
}

QString instrumentName(const QString& ttype)
{
    if (ttype == u"E")
        return QStringLiteral("Naked Eye");
    // A code missing from the table gives an empty name, and the summary line is still written.
    return DescriptionForCode(Telescopes(), ttype).value_or(QString());
}

} // namespace

IcqBuild icqcode::build_icq()
{
    // Must come before build_line, which is const and so cannot cap the member itself.
    if (otype == u"ccd" && fnumb > 9)
        fnumb = 9;
    IcqBuild out = build_line();
    // A refused record returns before the catalogue lookup, leaving `name` as it was and the
    // summary empty.
    if (!out.ok())
        return out;
    name = CometName(comet);

    // The result is dereferenced without a test, so a successful build_line must imply that
    // roundDate accepts the same date and time.
    const auto when = icqcolumns::roundDate(date, time, nullptr);
    const QString dateText = QString::number(when->year) + u' ' + monthWord(when->month) + u' '
        + icqcolumns::dayText(*when) + u' ';
    const bool isCcd = otype == u"ccd";

    QString tailNote = QStringLiteral(".");
    // Short tails are given in arcminutes: 0.25 degrees becomes 15 min. A tail of 0 leaves just
    // the closing full stop.
    if (tail >= 0.5)
        tailNote
            = QStringLiteral(", Tail: %1 deg. in p.a. %2 deg.").arg(PlainNumber(tail)).arg(tailpa);
    else if (tail > 0.0)
        tailNote = QStringLiteral(", Tail: %1 min. in p.a. %2 deg.")
                       .arg(PlainNumber(RoundHalfAway(tail * 60.0, 1)))
                       .arg(tailpa);

    // The aperture is stored in millimetres, so 203 prints as 20.3-cm. The "(66x)" part is left
    // out for CCD records, where zoom holds the exposure time.
    const QString line = dateText + QStringLiteral(" UT: m1=")
        + oneDecimal(mag).rightJustified(4, u' ') + (isCcd ? filterNote(method) : QString())
        + QStringLiteral(", Dia.=") + oneDecimal(coma) + u'\''
        + (dc.trimmed().isEmpty() ? QString() : QStringLiteral(", DC=") + dc) + QStringLiteral(", ")
        + oneDecimal(apert / 10.0).rightJustified(4, u' ') + QStringLiteral("-cm ")
        + instrumentName(ttype) + u' ' + (isCcd ? QString() : QStringLiteral("(%1x)").arg(zoom))
        + tailNote;
    out.summary = name + QStringLiteral(":\n") + line + u'\n' + u'[' + obsnote + u']';
    return out;
}
