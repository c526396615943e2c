// One comet observation as named fields, and its ICQ record line: the 80
// columns of the ICQ comet magnitude record, a 50-column CCD extension, ";"
// and free notes; beside it a three-line observation summary for people.
// The same class reads record lines back (its own, COBS downloads in ICQ
// format and the records made from MPC magnitudes).
#pragma once

#include <QString>

// The outcome of building a record. When a value cannot be written in its
// columns nothing is built: `field` names the offending field and `error`
// says why, ready for the calling window's message box.
struct IcqBuild {
    QString record {}; // the record line (columns 1-130, ";", notes)
    QString summary {}; // three lines of text; empty from build_line
    QString field {}; // the field that was refused
    QString error {}; // why; empty when the record was built
    bool ok() const { return error.isEmpty(); }
};

// Plain value object with public fields; create one per observation (or per
// line to decode) and assign what is known. C++20 designated initializers
// give the named optional inputs: icqcode { .otype = "ccd", .mag = 9.2 }.
class icqcode {
public:
    QString otype = QStringLiteral("vis"); // "vis", "ccd", "mpct", "mpcn"
    QString comet {}; // designation, "2P", "C/2020 F3"
    QString date {}; // YYYY/MM/DD (decoded: YYYY/MM/DD.dd)
    QString time = QStringLiteral("00:00"); // HH:MM UT
    QString extinct = QStringLiteral(" "); // column 26
    QString method {}; // column 27, magnitude method code
    QString negsign = QStringLiteral(" "); // "[" for a negative observation
    double mag = 0.0; // magnitude
    QString uncsign = QStringLiteral(" "); // ":" for an uncertain observation
    QString magsrc {}; // comparison-star source, 2 characters
    double apert = 0.0; // aperture, mm
    QString ttype {}; // instrument type code; "E" naked eye
    double focl = 0.0; // focal ratio; 0 not given
    int zoom = 0; // magnification, or CCD exposure in s
    QString comasign = QStringLiteral(" "); // column 49
    double coma = 0.0; // coma diameter, arcminutes
    QString dc = QStringLiteral("  "); // degree of condensation
    QString tailsign = QStringLiteral(" "); // column 59
    double tail = 0.0; // tail length, degrees; 0 no tail
    int tailpa = 0; // tail position angle, degrees
    QString obscode {}; // ICQ observer code / MPC observatory
    QString compfl = QStringLiteral("I "); // columns 81-82
    int compint = 0; // columns 83-86; 0 blank
    QString shape = QStringLiteral("C"); // column 87
    QString cam {}; // ICQ camera code
    QString chip {}; // ICQ chip code
    QString sfw {}; // reducing software code
    int corr = 0; // image corrections index, 0-5
    int fnumb = 0; // frames combined
    double error = 0.0; // CCD magnitude uncertainty, mag
    QString closest = QStringLiteral("    "); // columns 116-119
    double xpix = 0.0; // pixel scale x, arcsec per pixel
    double ypix = 0.0; // pixel scale y, arcsec per pixel
    QString obsnote = QStringLiteral("\n"); // notes after ";", ending in a line break
    QString name {}; // comet name for the summary

    // Decoded columns that stay text: aperture 37-40 (centimetres), focal
    // ratio 42-43, columns 44-47, coma 50-54, tail position angle 65-67.
    QString apertText {};
    QString foclText {};
    QString zoomText {};
    QString comaText {};
    QString tailpaText {};

    // The record line and the observation summary. Sets `name` from the
    // comet catalogue and caps `fnumb` at 9 for CCD records. Refuses (see
    // IcqBuild) values that do not fit their columns, an impossible date or
    // time and designations of none of the known forms.
    IcqBuild build_icq();
    // The record line alone, without reading the catalogue (summary empty).
    IcqBuild build_line() const;

    // Fills the decoded fields from a record line (line break, with or
    // without a carriage return, ignored). Returns false and changes nothing
    // when columns 29-32 do not hold a number; an empty line changes nothing.
    // Any text is safe to give.
    bool decode_icq(const QString& line);

    // Value of the decoded columns 44-47: "  66" 66, "a120" 120, "A200" 1200,
    // blanks or anything unreadable 0.
    double get_zoom() const;
    // Value of the decoded coma text with "&", "<", ">", "!" and blanks
    // removed; 0 when nothing is left. When anything but digits and one
    // decimal point is left, returns 0 and sets `ok` to false.
    double get_coma(bool* ok = nullptr) const;
};
