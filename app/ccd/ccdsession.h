// The measuring state of the CCD window, apart from its widgets: what a
// right click on the image does in each measuring mode (tail points, the
// astrometry fix, comparison stars picked and un-picked, the comet's
// aperture and growth curve), the records it builds and the marks the canvas
// should show. The window draws `marks`, `tail` and the astrometry points
// after every call and shows the message it gets back.
#pragma once

#include "ccd/cometmeasure.h"
#include "imaging/fitscards.h"
#include "imaging/imagearray.h"
#include "observation/compstarrules.h"
#include "records/refstar.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The "measure" combo: "Measure Comet", "Measure Tail", "Measure Stars",
// "Fix Astrometry".
enum class MeasureMode { Comet = 0, Tail = 1, Stars = 2, Astrometry = 3 };

// A catalogue star on the image, as the overlay found it.
struct SessionStar {
    double x = 0.0;
    double y = 0.0;
    double mag = 0.0;
    std::optional<double> bv;
    QString bvText; // the catalogue's own text when there is no number
};

// A circle (size = radius) or a rectangle (size x height from the corner
// (x, y)) in image coordinates, with a colour name and line width.
struct MarkSpec {
    enum class Kind { Circle, Rect };
    Kind kind = Kind::Circle;
    double x = 0.0;
    double y = 0.0;
    double size = 0.0;
    double height = 0.0;
    QString colour;
    double width = 1.0;
    bool operator==(const MarkSpec&) const = default;
};

// A message for the window's message box: type 0 information, 1 critical,
// 2 warning; none when the title is empty.
struct SessionMessage {
    int type = 1;
    QString title;
    QString text;
    bool isEmpty() const { return title.isEmpty(); }
};

// What the window does after a click.
struct ClickResult {
    SessionMessage message;
    bool askComet = false; // ask "Perform comet measure?", then measureComet on Yes
    bool tailChoices = false; // open "Measure choices" in its tail form
    bool overlayAgain = false; // the reference pixel moved: fetch the overlay again
    std::optional<QString> tailText; // new "Tail length" text
    std::optional<QString> paText; // new "Position angle" text
};

// The observation a star's altitude and record need.
struct ObservationPlace {
    QString date; // YYYY/MM/DD
    QString time; // HH:MM
    double longitude = 0.0;
    double latitude = 0.0;
    QString source; // the "Mag. source" text
};

// Everything a click reads from the window's fields.
struct ClickInput {
    double x = 0.0; // image column and row of the click
    double y = 0.0;
    MeasureMode mode = MeasureMode::Comet;
    bool shift = false; // Shift held at the click
    bool centroid = true; // the "Centroid" box
    bool apertureEmpty = false; // the "Aperture radius" field is empty
    ApertureRadius radius; // that field read (GetRad)
    double limit = 0.0; // saturation limit
    ObservationPlace place;
};

class CcdSession {
public:
    // Image-bound state.
    ImageArray image;
    FitsHeader header;
    double skyLevel = 0.0; // the image's sky level (ImageStats)
    int binning = 1;
    QList<SessionStar> starlist;
    // The magnitude source (index into the "Mag. source" list) that
    // `starlist` was read in; -1 when unknown or not read.
    int starlistSource = -1;

    // Records and measurements that survive a star image.
    RefStars refstars;
    GrowthCurve afrho;
    // The image the growth curve was measured on: its binning and pixel size
    // (degrees), for the reduction after a star image has replaced it.
    int cometBinning = 1;
    std::optional<double> cometPixelDeg;

    // What measured each record: net flux, sky per pixel and aperture
    // radius, by the identity of a star record ("x,y" of its catalogue
    // star); the comet's measurement, its centre and aperture.
    struct Measured {
        double flux = 0.0;
        double sky = 0.0;
        int aperture = 0;
    };
    QMap<QString, Measured> starPhotometry;
    std::optional<Measured> cometPhotometry;
    std::optional<PixelPoint> cometCentre;

    // Marks, points and the measured-star map of the image shown.
    QMap<QString, MarkSpec> marks; // canvas keys: position "x,y" (+"i", "o"), "comet", ...
    QMap<QString, QString> measured; // star position key -> identity of its record
    std::optional<PixelPoint> cometClick;
    QList<PixelPoint> tail; // 0 to 2 points
    int astroStep = 0; // 0..5
    QList<PixelPoint> astroImage; // green "x"
    QList<PixelPoint> astroCatalogue; // blue "x"

    // The centroid search radius for the binning: 18, 9 or 6.
    int searchRadius() const;

    // Display setup of a new image: forgets the measured-star map, the
    // marks, the tail and the astrometry fix. Records and growth curve stay.
    void resetImageBound();
    // "New observation": everything.
    void resetAll();

    // A right click on the image, in the order: tail mode; an empty
    // aperture field; astrometry mode; otherwise the aperture read and the
    // click kept clear of the image's edge by the search radius, then the
    // comet aperture drawn (askComet) or a star measured or un-picked.
    ClickResult click(const ClickInput& in);

    // Draws the comet aperture of radius R at (x, y): earlier comet marks
    // go, and with them the first comet record. Remembers the click.
    void drawCometAperture(double x, double y, int R);

    // The comet measurement at the remembered click. On success the comet
    // record (altitude `cometAlt` degrees) replaces the first earlier one and
    // `comaText` holds the coma diameter for the field (with the camera's
    // scales). The growth curve holds what was measured. Without a
    // remembered click nothing is measured: an "Input error" naming the
    // comet position, the curve kept.
    struct CometOutcome {
        SessionMessage message;
        std::optional<QString> comaText;
        bool ok() const { return message.isEmpty(); }
    };
    CometOutcome measureComet(int R, bool centroid, bool acf, double limit,
        const AcfSettings& settings, double cometAlt, const QString& source,
        const std::optional<PixelScales>& scales);

    // The records after the comparison-star dialog. The dialog's rows are
    // the records in order; their position text and catalogue identity are
    // copied back by row. An empty result where there were records removes
    // every star and comet mark.
    void applyStarDialog(const RefStars& result);

    // "Pick suggested": the overlay stars scored by the CCD rules of the
    // comparison-star assistant (aperture radius `in.radius.px`, saturation
    // level `in.limit`, the centroid choice of `in`), and the best `count`
    // measured one after another exactly as right clicks at their catalogue
    // positions in "Measure Stars" would (`in` gives everything else a click
    // reads). The messages are those the clicks gave, in order; a star
    // already measured is measured again, as a click would.
    struct SuggestPick {
        QList<SuggestScore> scores; // one per starlist entry
        QList<int> picked; // starlist indices clicked, by rank
        QList<SessionMessage> messages;
    };
    SuggestPick pickSuggested(const ClickInput& in, int count);

    // The magnitude source became `source` (its index `sourceIndex`). A
    // magnitude is never labelled with a band it was not read in: when
    // `starlist` holds the stars of that source, each star record takes the
    // catalogue magnitude and B-V of its own catalogue star (the same
    // identity) from it; a record whose star the list lacks (no magnitude in
    // that band, fainter than the limit, measured on another image), and
    // every star record when `starlist` is of another source, is removed
    // with its marks. Every record left, the comet's too, is labelled with
    // `source`. Returns the number of star records removed.
    int ChangeSource(const QString& source, int sourceIndex);

    // Whether the records name more than one magnitude source.
    static bool SourcesDiffer(const RefStars& records);

    // Position key of a star mark: whole-number "x,y".
    static QString PositionKey(double x, double y);

private:
    ClickResult tailClick(const ClickInput& in);
    ClickResult astrometryClick(const ClickInput& in);
    ClickResult starClick(const ClickInput& in, int R);
    void removeStarMarks(const QString& key);
    void boxMarks(const QString& key, const SkyBackground& sky, int R, const QString& colour);
};
