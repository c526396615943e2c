/*
 * Fills an ICQ record from the text fields, equipment lists and reduced magnitude of a CCD
 * measurement, and builds the note that goes with it. Number texts are converted without an error
 * check, so an unreadable one becomes 0.
 */
#include "observation/ccdrecord.h"

#include "common/numtext.h"
#include "ephemeris/datetext.h"

#include <cmath>

icqcode CcdRecord(const CcdRecordInput& in)
{
    icqcode c;
    c.otype = QStringLiteral("ccd");
    c.sfw = QStringLiteral("OLV");
    c.comet = in.comet;
    c.date = in.date;
    c.time = in.time;
    // value() gives an empty string past the end of the list, so a short equipment list yields
    // blank codes and zero sizes instead of a failed index.
    c.ttype = in.telescope.value(1);
    const double aperture = in.telescope.value(2).trimmed().toDouble();
    const double focal = in.telescope.value(3).trimmed().toDouble();
    c.apert = aperture;
    // An aperture of 0 gives ratio 0 instead of a division by zero; 800 mm over 200 mm gives 4.
    c.focl = aperture > 0.0 ? focal / aperture : 0.0;
    c.cam = in.camera.value(1);
    c.chip = in.camera.value(3);
    c.method = in.method;
    c.magsrc = in.magsrc;
    c.obscode = in.obscode;
    c.corr = in.corr;
    c.mag = in.mag;
    c.error = in.error;
    c.xpix = in.scales.xpix();
    c.ypix = in.scales.ypix();
    c.coma = in.coma.trimmed().toDouble();
    if (!in.tail.trimmed().isEmpty()) {
        c.tail = degconvert(in.tail.trimmed());
        c.tailpa = int(std::trunc(in.pa.trimmed().toDouble()));
    }
    c.zoom = int(std::trunc(in.exptime.trimmed().toDouble()));
    c.fnumb = in.frames.trimmed().toInt();
    c.extinct = QStringLiteral(" ");
    c.obsnote = in.note;
    return c;
}

QString CcdNote(double cometAlt, const QList<double>& values, const QString& comment)
{
    QStringList mags;
    for (double v : values)
        mags << PlainNumber(RoundHalfAway(v, 1));
    QString note = QStringLiteral("Comet Alt.:") + PlainNumber(RoundHalfAway(cometAlt, 1))
        + QStringLiteral(" Calculated mags:") + mags.join(QLatin1Char(',')) + QLatin1Char('\n');
    // The text "Comment" counts as no comment.
    if (!comment.isEmpty() && comment != QLatin1String("Comment")) {
        QString c = comment;
        c.remove(QLatin1Char('\r'));
        c.remove(QLatin1Char('\n'));
        note.prepend(c);
    }
    return note;
}
