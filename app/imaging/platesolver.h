// Plate solving: finding the world coordinates of a frame from its stars.
//
// PlateSolver is the small interface the CCD window talks to; the real one,
// AstrometryNetSolver, runs astrometry.net's solve-field offline as a
// separate process on a copy of the frame in a temporary folder. Tests of the
// window put a scripted solver in its place.
#pragma once

#include "imaging/fitscards.h"
#include "imaging/skycoords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What is known about the frame before it is solved.
struct SolveHints {
    // Expected pixel scale, arc seconds a pixel, and its relative tolerance
    // (0.2: the scale lies within -20 % and +20 %).
    std::optional<double> scaleArcsec;
    double scaleTolerance = 0.2;
    // Expected field centre (J2000, degrees) and the search radius around
    // it, degrees.
    std::optional<SkyPoint> centre;
    double radiusDeg = 0.0;
};

struct SolveRequest {
    // A FITS image, or with `xyList` a FITS table of star positions (columns
    // X and Y in FITS pixels, counted from 1, brightest first).
    QString framePath;
    bool xyList = false;
    int width = 0; // frame size in pixels (required for an x/y list)
    int height = 0;
    SolveHints hints;
    int timeLimitSeconds = 60; // for all attempts together
};

struct SolveOutcome {
    enum class Status {
        Solved,
        NotSolved, // every attempt ran to its end without a solution
        TimedOut, // the time limit ended the search
        Cancelled, // the user cancelled
        SolverMissing, // solve-field is not installed
        IndexMissing, // no index files where astrometry.net looks for them
        Failed, // the process could not run or ended with an error
    };
    Status status = Status::Failed;
    // Solved: the solver's WCS file as it wrote it (a FITS header, pixels
    // counted from 1 as FITS counts them), and its cards.
    QByteArray wcsFile;
    FitsHeader solution;
    QStringList tried; // one line per attempt: the hints it used
    QString detail; // why it failed; the end of the solver's output
    double seconds = 0.0; // wall-clock time of all attempts

    bool solved() const { return status == Status::Solved; }
};

// Called about every 50 ms while the solver runs, with a short text of what
// it does now; returns false to cancel (the process is then ended at once).
using SolveMonitor = std::function<bool(const QString& stage)>;

class PlateSolver {
public:
    virtual ~PlateSolver() = default;
    virtual SolveOutcome solve(const SolveRequest& request, const SolveMonitor& monitor) = 0;
};

// astrometry.net's solve-field.
class AstrometryNetSolver final : public PlateSolver {
public:
    struct Setup {
        // The program, looked up in PATH when it holds no "/".
        QString program = QStringLiteral("solve-field");
        // The engine's configuration; its add_path lines name the folders of
        // the index files.
        QString config = QStringLiteral("/etc/astrometry.cfg");
    };
    AstrometryNetSolver() = default;
    explicit AstrometryNetSolver(Setup setup)
        : setup_(std::move(setup))
    {
    }

    SolveOutcome solve(const SolveRequest& request, const SolveMonitor& monitor) override;

    // The folders named by add_path in the configuration file ("/usr/share/
    // astrometry" when the file names none) and the index files found there.
    static QStringList IndexFolders(const QString& config);
    static QStringList IndexFiles(const QString& config);

    // The arguments of one solve-field run on `frame` (a path that starts
    // with "/", so that no file name can be read as an option) writing into
    // `outDir`, with the hints given (a hint left empty is not passed), a CPU
    // limit in seconds, and the frame size for an x/y list. `quick` skips the
    // solver's clean-up of the star list (lines of sources removed, stars
    // spread evenly over the frame), which runs two Python programs and
    // takes most of the time of a hinted solve.
    static QStringList Arguments(const QString& frame, const QString& outDir, const QString& config,
        const SolveRequest& request, const SolveHints& hints, int cpuSeconds, bool quick = false);

    // The name of the frame's copy that solve-field is given: the frame's
    // own file name when solve-field passes it on safely, else "frame" with
    // the frame's ending. solve-field runs some of its steps through the
    // shell and escapes blanks, quotes, ";", "|", "&", "<", ">", "(", ")"
    // and "\" in a file name there, but not "$" and "`", so a name holding
    // those (or wildcards, "~", "#", "!", braces, control characters) could
    // run commands; it never reaches the solver.
    static QString CopyName(const QString& fileName);

    // The first attempt, with the hints, is quick (see Arguments); when it
    // finds nothing, a second one runs with the full clean-up and
    // WiderHints. Without hints there is one attempt, with the full clean-up.
    //
    // The hints of the second attempt after the first found nothing: no
    // position, the scale range widened to half and twice the expected
    // scale; nothing when the first attempt had no hints to widen.
    static std::optional<SolveHints> WiderHints(const SolveHints& first);

    // One line for the "tried" list: "scale 1.60-2.40\"/px, within 3.0 deg of
    // RA 150.0000 Dec +30.0000" or "any scale, whole sky".
    static QString Describe(const SolveHints& hints);

private:
    Setup setup_;
};

// The message the window shows for an outcome that is not a solution (and
// not a cancellation): type (1 critical, 2 warning), title, text and the
// informative text.
struct SolveMessage {
    int type = 1;
    QString title;
    QString text;
    QString informative;
    QString detailed;
};
SolveMessage SolveFailureMessage(const SolveOutcome& outcome, int timeLimitSeconds);
