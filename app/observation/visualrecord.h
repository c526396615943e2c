// The ICQ record of a visual observation: its values and note from the
// window's fields, the settings and the reduction.
#pragma once

#include "observation/reduction.h"
#include "records/icqcode.h"

#include <QString>
#include <QStringList>

// Instrument values of the record from the selected telescope and eyepiece.
struct VisualOptics {
    QString ttype; // telescope type code; "E" naked eye
    double apert = 0.0; // aperture, mm (0 for the naked eye)
    int zoom = 0; // magnification
    double focl = 0.0; // focal ratio, 0 not given
    QString error; // "Input error" text naming the setting; empty when fine
    bool ok() const { return error.isEmpty(); }
};

// Telescope record: name, type, aperture (mm), focal length (mm), fixed zoom,
// fixed field; eyepiece record: name, focal length (mm), apparent field.
// Naked eye (type "E"): aperture 0, zoom 0, focal ratio 0, the eyepiece not
// read. With a focal length: zoom = focal length / eyepiece focal length
// truncated, focal ratio = focal length / aperture. Otherwise a fixed zoom:
// that zoom, focal ratio 0. Refused, naming the setting: an aperture that is
// not a number above 0, a telescope with neither focal length nor fixed zoom,
// an eyepiece focal length that is not a number above 0 (read only when
// used), a fixed zoom that is not a whole number above 0.
VisualOptics OpticsFor(const QStringList& telescope, const QStringList& eyepiece);

// What the visual window knows when it builds the record.
struct VisualObsInput {
    QString comet; // designation as typed ("103P", "C/2012 X1")
    QString date; // "YYYY/MM/DD"
    QString time; // "HH:MM" UT
    QString coma; // coma field text (arcminutes)
    QString tail; // tail field text (degrees, degconvert forms); may be empty
    QString pa; // position-angle field text (degrees)
    QString dc; // condensation combo text: "No DC", "5 ", "5/", "9 "
    QString method; // "Morris", "Sidgwick", "Bobrovnikoff"
    QString obsType; // "Positive", "Uncertain", "Negative"
    QString catalogue; // the chart's catalogue: "TYC-2", "UCAC4", others
    QStringList telescope; // selected telescope record
    QStringList eyepiece; // selected eyepiece record
    QString obscode; // observer's ICQ code
    QString comment; // comment box text ("Comment" when untouched)
    QString name; // the ephemeris name (CometObsInf)
    double cometAlt = 0.0; // comet altitude, degrees, 2 decimals
    VisualReduction reduction; // ProcessObs
};

// The note after ";": "Comet Alt.:" alt, " AS:" degrees (1 decimal) joined by
// ",", " Star mags:" corrected magnitudes joined by ",", " " designations
// joined by ",", then "# " and the comment without line breaks unless the
// comment starts with "Comment", and "\n". Numbers in plain number form.
QString VisualNote(const VisualObsInput& input);

// The filled record (before building).
struct VisualRecord {
    icqcode code; // the record's values
    IcqBuild build; // record line and summary; build.error set when refused
    QString error; // "Input error" text (a field, a setting or a refused
                   // build); empty when the record was built
    bool ok() const { return error.isEmpty(); }
};

// Fills the record (otype "vis", coma, dc with "No DC" as two blanks, method
// letter, signs of the observation type, magsrc "TK"/"AQ" by catalogue,
// optics, tail and truncated position angle when a tail is given, magnitude
// and extinction code, note) and builds it. Field and settings errors are
// found before building; a refused build gives its own error text.
VisualRecord BuildVisualRecord(const VisualObsInput& input);

// The readable text handed to the output dialog: the summary followed by
// " (" + first name + " " + last name + ", " + location + ")".
QString ReadableWithObserver(const QString& summary, const QString& firstName,
    const QString& lastName, const QString& location);
