// The plate solver: the solve-field argument list (hints, hostile file
// names), the outcomes the window must tell apart (missing program, missing
// index files, failure, time limit, cancel), and real solving of frames
// drawn from the stars of the installed index files.
#include "imaging/platesolver.h"
#include "imaging/skycoords.h"
#include "imaging/wcssidecar.h"
#include "support/fitswriter.h"
#include "support/indexsky.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <fitsio.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A stand-in for solve-field: a shell script with the given body, in `dir`.
QString fakeSolver(const QTemporaryDir& dir, const QByteArray& body)
{
    // The fixed name lets a script find its own folder through "$0" and leave its records there.
    const QString path = dir.filePath("solve-field");
    QFile f(path);
    // EXPECT and not ASSERT, since ASSERT returns without a value and works only in a void
    // function.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body + "\n");
    // Writes out the buffered text. A script still open for writing could be started incomplete or
    // be refused as busy.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A configuration naming a folder with one (empty) index file.
QString fakeConfig(const QTemporaryDir& dir)
{
    QDir(dir.path()).mkpath("index");
    // The file stays empty: that it exists under this name is enough for the solver class to go on
    // and start the program.
    QFile index(dir.filePath("index/index-4100.fits"));
    EXPECT_TRUE(index.open(QIODevice::WriteOnly));
    QFile cfg(dir.filePath("astrometry.cfg"));
    EXPECT_TRUE(cfg.open(QIODevice::WriteOnly));
    // The line add_path names the folder in which index files are looked for. The text reaches the
    // disk when cfg is destroyed on return, before the caller can use the name.
    cfg.write("cpulimit 300\nadd_path " + dir.filePath("index").toUtf8() + "\nautoindex\n");
    return cfg.fileName();
}

QString writeFrame(const QString& path)
{
    EXPECT_TRUE(WriteFitsImage(path, FLOAT_IMG, { 40, 30 }, std::vector<double>(1200, 100.0)));
    return path;
}

SolveHints fullHints()
{
    // The tests below rely on these numbers: with the default tolerance of 20 % the scale 2.0
    // becomes the range 1.6 to 2.4.
    SolveHints h;
    h.scaleArcsec = 2.0;
    h.centre = SkyPoint { 150.0, -30.5 };
    h.radiusDeg = 3.0;
    return h;
}

// The value after `option` in an argument list.
QString after(const QStringList& args, const char* option)
{
    const qsizetype i = args.indexOf(QString::fromLatin1(option));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString("<none>");
}

bool processRuns(qint64 pid)
{
    // Signal 0 delivers nothing; the call only tells whether the process exists and may be
    // signalled.
    if (::kill(pid_t(pid), 0) != 0)
        return false;
    // A zombie waiting for its parent to collect it runs no more.
    QFile stat(QString("/proc/%1/stat").arg(pid));
    // The process may end between the two looks, in which case its entry under /proc is gone.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The line reads "pid (name) state ...", and the name may itself hold blanks and brackets.
    // Searching for the last bracket finds the state in any case: in "42 (a) b) Z 1" it is the Z.
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

// Whether the process has ended (allowing the kernel a moment to deliver a
// signal already sent).
bool processGone(qint64 pid)
{
    // Up to 100 waits of 10 ms, about one second in all; it stops as soon as the process is gone.
    for (int i = 0; i < 100 && processRuns(pid); ++i)
        ::usleep(10000);
    return !processRuns(pid);
}

} // namespace

TEST(PlateSolverArguments, HintsBecomeSeparateArguments)
{
    struct Row {
        const char* name;
        SolveHints hints;
        QString scaleLow, scaleHigh, ra, dec, radius;
    };
    SolveHints scaleOnly;
    scaleOnly.scaleArcsec = 3.0;
    // A place without a radius cannot limit the search, so none of the three options --ra, --dec
    // and --radius may appear.
    SolveHints noRadius = fullHints();
    noRadius.radiusDeg = 0.0;
    noRadius.scaleArcsec.reset();
    // Low and high are the scale times 0.8 and 1.2, so 3.0 gives 2.4 and 3.6. The texts are
    // compared, which fixes the decimals too: four for the scale, six for the place and three for
    // the radius.
    const Row rows[] = {
        { "scale and place", fullHints(), "1.6000", "2.4000", "150.000000", "-30.500000", "3.000" },
        { "scale only", scaleOnly, "2.4000", "3.6000", "<none>", "<none>", "<none>" },
        { "place without radius", noRadius, "<none>", "<none>", "<none>", "<none>", "<none>" },
    };
    // The arguments only name these paths; nothing is read or written there.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString frame = dir.filePath("frame.fits");
    const QString out = dir.filePath("out");
    const QString config = dir.filePath("astrometry.cfg");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SolveRequest request;
        const QStringList a
            = AstrometryNetSolver::Arguments(frame, out, config, request, row.hints, 60);
        EXPECT_EQ(after(a, "--scale-low"), row.scaleLow);
        EXPECT_EQ(after(a, "--scale-high"), row.scaleHigh);
        EXPECT_EQ(after(a, "--ra"), row.ra);
        EXPECT_EQ(after(a, "--dec"), row.dec);
        EXPECT_EQ(after(a, "--radius"), row.radius);
        EXPECT_EQ(after(a, "--cpulimit"), "60");
        EXPECT_EQ(after(a, "--dir"), out);
        // The input file stands behind all options, in both variants below.
        EXPECT_EQ(a.last(), frame);
        EXPECT_FALSE(a.contains("--width"));
        EXPECT_FALSE(a.contains("--uniformize"));
        // The last argument, true, asks for the quick variant: it adds --uniformize 0 and
        // --no-remove-lines, and the frame must still come last.
        const QStringList quick
            = AstrometryNetSolver::Arguments(frame, out, config, request, row.hints, 60, true);
        EXPECT_EQ(after(quick, "--uniformize"), "0");
        EXPECT_TRUE(quick.contains("--no-remove-lines"));
        EXPECT_EQ(quick.last(), frame);
    }
}

TEST(PlateSolverArguments, XyListCarriesTheFrameSize)
{
    SolveRequest request;
    // A star list has no pixels from which the solver could take the frame size, so width and
    // height must be passed along.
    request.xyList = true;
    request.width = 1200;
    request.height = 900;
    const QStringList a
        = AstrometryNetSolver::Arguments("/t/xy.fits", "/t/out", "/c", request, {}, 10);
    EXPECT_EQ(after(a, "--width"), "1200");
    EXPECT_EQ(after(a, "--height"), "900");
    EXPECT_EQ(a.last(), "/t/xy.fits");
}

TEST(PlateSolverArguments, WiderHintsDropThePlaceAndWidenTheScale)
{
    const auto wider = AstrometryNetSolver::WiderHints(fullHints());
    ASSERT_TRUE(wider.has_value());
    EXPECT_FALSE(wider->centre.has_value());
    ASSERT_TRUE(wider->scaleArcsec.has_value());
    // The range becomes half to double the scale, here 1.0 to 4.0. A symmetric tolerance round 2.0
    // cannot express that, so the middle moves as well: 2.5 with a tolerance of 0.6.
    EXPECT_NEAR(*wider->scaleArcsec * (1 - wider->scaleTolerance), 1.0, 1e-9);
    EXPECT_NEAR(*wider->scaleArcsec * (1 + wider->scaleTolerance), 4.0, 1e-9);
    // Without hints there is nothing to widen, and no value means that no second search is worth
    // running.
    EXPECT_FALSE(AstrometryNetSolver::WiderHints(SolveHints {}).has_value());
    EXPECT_EQ(AstrometryNetSolver::Describe(fullHints()),
        "scale 1.60-2.40\"/px, within 3.0 deg of RA 150.0000 Dec -30.5000");
    EXPECT_EQ(AstrometryNetSolver::Describe(SolveHints {}), "any scale, whole sky");
}

// A file name with blanks, quotes, ";" and a leading "-" reaches the solver
// unchanged as one argument (no shell between), as an absolute path so that
// it cannot be read as an option.
TEST(PlateSolver, HostileFileNameReachesSolveFieldAsOneArgument)
{
    QTemporaryDir dir;
    // Each argument is written with a NUL behind it, the one byte that no argument can contain, so
    // blanks and line feeds in a name cannot blur the borders. The file lies beside the script,
    // and each run overwrites it: it shows the last run only.
    const QString program = fakeSolver(dir, "printf '%s\\0' \"$@\" > \"$(dirname \"$0\")/args\"");
    const QString name = "-x 'a b' \"c\"; rm -rf & (1).fits";
    const QString frame = writeFrame(dir.filePath(name));
    SolveRequest request;
    request.framePath = frame;
    request.width = 40;
    request.height = 30;
    request.hints = fullHints();
    AstrometryNetSolver solver({ program, fakeConfig(dir) });
    const SolveOutcome out = solver.solve(request, {});
    // The script ends with exit code 0 but leaves no solution. That counts as NotSolved, not as
    // Failed.
    EXPECT_EQ(out.status, SolveOutcome::Status::NotSolved);
    ASSERT_EQ(out.tried.size(), 2); // the hints, then the wider search
    QFile args(dir.filePath("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // Splitting at a NUL behind every argument leaves one empty piece at the end: three arguments
    // give four pieces.
    QList<QByteArray> list = args.readAll().split('\0');
    list.removeLast(); // after the last NUL
    ASSERT_FALSE(list.isEmpty());
    const QString last = QString::fromUtf8(list.last());
    // Only the start and the end of the path are compared, because the solver may be handed a copy
    // in another folder.
    EXPECT_TRUE(last.startsWith('/')) << last.toStdString();
    EXPECT_TRUE(last.endsWith('/' + name)) << last.toStdString();
    EXPECT_EQ(list.count(list.last()), 1);
    // The frame itself is left as it was, with nothing written beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4); // frame, script, args, cfg
}

// solve-field hands file names to the shell without escaping "$" and "`":
// a name holding them is replaced by a plain one before it gets there.
TEST(PlateSolver, NamesTheShellWouldExpandNeverReachSolveField)
{
    struct Row {
        const char* name;
        QString file, copy;
    };
    // A name is either kept whole or replaced whole; single characters are not taken out. The
    // ending survives if it is a usual one, as in frame.fit and frame.fts, and otherwise becomes
    // .fits.
    const Row rows[] = {
        { "passed on", "-x 'a b' \"c\"; d|e&f<g>h (1) %+=@,:^_.fits",
            "-x 'a b' \"c\"; d|e&f<g>h (1) %+=@,:^_.fits" },
        { "letters of any script", "Komet Ďuriš 2024.fit", "Komet Ďuriš 2024.fit" },
        { "backticks", "a`reboot`.fits", "frame.fits" },
        { "dollar", "a$HOME.fit", "frame.fit" },
        { "wildcards", "m*42?.fits", "frame.fits" },
        { "backslash", "a\\b.fts", "frame.fts" },
        { "line feed", "a\nb.fits", "frame.fits" },
        { "odd ending", "a$b.f`ts", "frame.fits" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(AstrometryNetSolver::CopyName(row.file), row.copy) << row.name;

    QTemporaryDir dir;
    const QString program = fakeSolver(dir, "printf '%s\\0' \"$@\" > \"$(dirname \"$0\")/args\"");
    SolveRequest request;
    // A shell that expanded this name would run two touch commands, one for each form of command
    // substitution.
    request.framePath = writeFrame(dir.filePath("m`touch pwned`$(touch pwned2).fits"));
    AstrometryNetSolver solver({ program, fakeConfig(dir) });
    // The outcome does not matter here; the test looks at the arguments the script wrote down.
    solver.solve(request, {});
    QFile args(dir.filePath("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    QList<QByteArray> list = args.readAll().split('\0');
    list.removeLast();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_TRUE(list.last().endsWith("/frame.fits")) << list.last().toStdString();
}

TEST(PlateSolver, MissingProgramAndIndexFilesSayWhatToInstall)
{
    QTemporaryDir dir;
    const QString frame = writeFrame(dir.filePath("f.fits"));
    SolveRequest request;
    request.framePath = frame;
    {
        // The configuration is complete, so the missing program is the only thing that can be
        // wrong.
        AstrometryNetSolver solver({ "olvek-no-such-solve-field", fakeConfig(dir) });
        const SolveOutcome out = solver.solve(request, {});
        EXPECT_EQ(out.status, SolveOutcome::Status::SolverMissing);
        const SolveMessage m = SolveFailureMessage(out, 60);
        EXPECT_EQ(m.type, 1);
        EXPECT_EQ(m.title, "Plate solver missing");
        EXPECT_TRUE(m.informative.contains("apt-get install astrometry.net "
                                           "astrometry-data-tycho2-10-19"));
    }
    {
        // The folder exists but is empty, and the program can be run, so the missing index files
        // are the only cause left.
        QDir(dir.path()).mkpath("empty");
        QFile cfg(dir.filePath("empty.cfg"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("add_path " + dir.filePath("empty").toUtf8() + "\n");
        // The text must be on disk before the solver reads it; cfg itself lives until the end of
        // the block.
        cfg.close();
        AstrometryNetSolver solver({ fakeSolver(dir, "exit 0"), cfg.fileName() });
        const SolveOutcome out = solver.solve(request, {});
        EXPECT_EQ(out.status, SolveOutcome::Status::IndexMissing);
        const SolveMessage m = SolveFailureMessage(out, 60);
        EXPECT_EQ(m.title, "Index files missing");
        // The message names the folder that was searched, so the user can see where index files
        // are expected.
        EXPECT_TRUE(m.text.contains(dir.filePath("empty"))) << m.text.toStdString();
        EXPECT_TRUE(m.informative.contains("astrometry-data-tycho2-08"));
    }
}

TEST(PlateSolver, FailingProcessIsReportedWithItsOutput)
{
    QTemporaryDir dir;
    SolveRequest request;
    request.framePath = writeFrame(dir.filePath("f.fits"));
    // An exit code other than 0 turns the outcome into Failed, and what the script wrote to
    // standard error has to reach the details of the message.
    AstrometryNetSolver solver(
        { fakeSolver(dir, "echo 'cannot read input' >&2\nexit 3"), fakeConfig(dir) });
    const SolveOutcome out = solver.solve(request, {});
    EXPECT_EQ(out.status, SolveOutcome::Status::Failed);
    const SolveMessage m = SolveFailureMessage(out, 60);
    EXPECT_EQ(m.title, "Plate solver error");
    EXPECT_TRUE(m.detailed.contains("exit code 3")) << m.detailed.toStdString();
    EXPECT_TRUE(m.detailed.contains("cannot read input")) << m.detailed.toStdString();
}

// Cancel ends the solver and what it started at once; the time limit does
// the same.
TEST(PlateSolver, CancelAndTimeLimitEndTheProcessGroup)
{
    struct Row {
        const char* name;
        bool cancel;
        SolveOutcome::Status status;
    };
    const Row rows[] = { { "cancel", true, SolveOutcome::Status::Cancelled },
        { "time limit", false, SolveOutcome::Status::TimedOut } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        // The script starts a long sleep as its child, records the child's id and its own ($$) and
        // waits. The id goes to child.tmp first and is renamed, so the file child never shows up
        // half-written. Neither process would end by itself within the test.
        const QString program = fakeSolver(dir,
            "d=$(dirname \"$0\")\nsleep 300 &\necho $! > \"$d/child.tmp\"\nmv \"$d/child.tmp\" "
            "\"$d/child\"\necho $$ > \"$d/pid\"\nwait");
        SolveRequest request;
        request.framePath = writeFrame(dir.filePath("f.fits"));
        // Applies to both rows: in the cancel row the callback has to stop the run before this
        // second is over.
        request.timeLimitSeconds = 1;
        AstrometryNetSolver solver({ program, fakeConfig(dir) });
        int calls = 0;
        // The solver calls this again and again while the process runs; true means go on and false
        // means cancel. In the time limit row it returns true each time, so only the limit can end
        // the run.
        const SolveOutcome out = solver.solve(request, [&](const QString&) {
            ++calls;
            // Cancel once the script has started its child.
            return !(row.cancel && QFile::exists(dir.filePath("child")));
        });
        EXPECT_EQ(out.status, row.status);
        EXPECT_GT(calls, 0);
        QFile pid(dir.filePath("pid")), child(dir.filePath("child"));
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        ASSERT_TRUE(child.open(QIODevice::ReadOnly));
        // Both processes are checked, since ending only the script would leave its sleep running
        // for up to 300 s.
        EXPECT_TRUE(processGone(pid.readAll().trimmed().toLongLong()));
        EXPECT_TRUE(processGone(child.readAll().trimmed().toLongLong()));
        if (!row.cancel) {
            const SolveMessage m = SolveFailureMessage(out, 1);
            EXPECT_EQ(m.title, "Not solved");
            EXPECT_TRUE(m.text.contains("could not be solved within the time limit of 1 s"));
        }
    }
}

TEST(WcsSidecar, PathReplacesTheFitsEnding)
{
    // The endings .fits, .fit and .fts are replaced in either case of letters; with anything else
    // .wcs is added behind the full name. Only the end of the name counts, so the folder /d.fits
    // stays as it is.
    const std::pair<const char*, const char*> rows[] = {
        { "/d/m42.fits", "/d/m42.wcs" },
        { "/d/m42.FIT", "/d/m42.wcs" },
        { "/d/m42.fts", "/d/m42.wcs" },
        { "/d/frame", "/d/frame.wcs" },
        { "/d.fits/a b.fits.gz", "/d.fits/a b.fits.gz.wcs" },
    };
    for (const auto& [frame, sidecar] : rows)
        EXPECT_EQ(SidecarPath(frame), sidecar) << frame;
}

TEST(WcsSidecar, SolutionReplacesEveryWorldCoordinateCard)
{
    // The old header describes its coordinates through CDELT, CROTA2 and PC1_2 and has a second
    // description in CTYPE1A. Left beside the new CD matrix, these would contradict it, while
    // EXPTIME and DATE-OBS belong to the exposure and must stay.
    const FitsHeader frame({ FitsHeader::stringCard("CTYPE1", "RA---TAN"),
        FitsHeader::stringCard("CTYPE2", "DEC--TAN"), FitsHeader::numberCard("CRVAL1", 10.0),
        FitsHeader::numberCard("CRVAL2", 20.0), FitsHeader::numberCard("CRPIX1", 5.0),
        FitsHeader::numberCard("CRPIX2", 5.0), FitsHeader::numberCard("CDELT1", 1.0),
        FitsHeader::numberCard("CDELT2", 1.0), FitsHeader::numberCard("CROTA2", 12.0),
        FitsHeader::numberCard("PC1_2", 0.1), FitsHeader::numberCard("EXPTIME", 30.0),
        FitsHeader::stringCard("DATE-OBS", "2024-09-15T00:10:00"),
        FitsHeader::stringCard("CTYPE1A", "RA---TAN") });
    // The solution is a header in its own right: SIMPLE, BITPIX, NAXIS and IMAGEW describe that
    // file and not the frame, so they must not be copied. Its CRPIX values count pixels from 1.
    const FitsHeader solution({ "SIMPLE  =                    T", "BITPIX  =                    8",
        "NAXIS   =                    0", FitsHeader::stringCard("CTYPE1", "RA---TAN-SIP"),
        FitsHeader::stringCard("CTYPE2", "DEC--TAN-SIP"), FitsHeader::numberCard("EQUINOX", 2000),
        FitsHeader::numberCard("CRVAL1", 150.25), FitsHeader::numberCard("CRVAL2", 30.5),
        FitsHeader::numberCard("CRPIX1", 600.5), FitsHeader::numberCard("CRPIX2", 450.5),
        FitsHeader::numberCard("CD1_1", -0.001), FitsHeader::numberCard("CD1_2", 0.0),
        FitsHeader::numberCard("CD2_1", 0.0), FitsHeader::numberCard("CD2_2", -0.001),
        FitsHeader::numberCard("A_ORDER", 2), FitsHeader::numberCard("A_0_2", 1e-7),
        FitsHeader::numberCard("B_ORDER", 2), FitsHeader::numberCard("B_2_0", 1e-7),
        FitsHeader::numberCard("IMAGEW", 1200) });
    const FitsHeader h = ApplySolvedWcs(frame, solution);
    for (const char* gone :
        { "CDELT1", "CDELT2", "CROTA2", "PC1_2", "CTYPE1A", "SIMPLE", "NAXIS", "IMAGEW" })
        EXPECT_FALSE(h.contains(gone)) << gone;
    EXPECT_EQ(h.value("CTYPE1").value_or(""), "RA---TAN-SIP");
    EXPECT_EQ(h.number("EXPTIME").value_or(0), 30.0);
    EXPECT_EQ(h.value("DATE-OBS").value_or(""), "2024-09-15T00:10:00");
    EXPECT_EQ(h.number("CRVAL1").value_or(0), 150.25);
    EXPECT_EQ(h.number("A_0_2").value_or(0), 1e-7);
    // Counted from 0 as the window counts.
    EXPECT_EQ(h.number("CRPIX1").value_or(0), 599.5);
    EXPECT_EQ(h.number("CRPIX2").value_or(0), 449.5);
    // At the reference pixel all offsets are 0, so neither the CD matrix nor the SIP terms have
    // any effect and the result must be CRVAL itself.
    const auto centre = PixToWorld(h, 599.5, 449.5);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->ra, 150.25, 1e-9);
    EXPECT_NEAR(centre->de, 30.5, 1e-9);
}

TEST(WcsSidecar, ReadingRefusesWhatIsNoWcsFile)
{
    QTemporaryDir dir;
    const QString frame = dir.filePath("m.fits");
    // No sidecar at all is an ordinary case, kept apart by present from a sidecar that exists but
    // cannot be used.
    EXPECT_FALSE(ReadSidecar(frame).present);
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // One card of 80 bytes; ten of them give a header of proper length in which END never comes.
    QByteArray noEnd = QByteArray("SIMPLE  =                    T").leftJustified(80, ' ');
    // A complete header of two cards, so only the lack of coordinates can be the reason for
    // refusing it.
    QByteArray noWcs = noEnd + QByteArray("END").leftJustified(80, ' ');
    const Row rows[] = { { "text", "hello\n" }, { "no END card", noEnd.repeated(10) },
        { "no world coordinates", noWcs } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row writes to the same path, and opening with WriteOnly empties what the row before
        // left there.
        QFile f(SidecarPath(frame));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(row.bytes);
        f.close();
        const Sidecar s = ReadSidecar(frame);
        EXPECT_TRUE(s.present);
        EXPECT_FALSE(s.solution.has_value());
        EXPECT_TRUE(s.error.contains("m.wcs")) << s.error.toStdString();
    }
}

// Real solving with astrometry.net: frames drawn from the stars of the
// installed index files through a known TAN projection.
namespace {

// Place and rotation are in degrees. With xyList the solver gets star positions instead of a drawn
// image, and without placeHint only the scale limits the search.
struct RealCase {
    const char* name;
    double ra, de, rotation;
    bool mirrored;
    bool xyList;
    bool placeHint;
};

class RealSolving : public ::testing::TestWithParam<RealCase> { };

// solve-field's Python helpers write their settings below $HOME
// (~/.astropy/config): a real solve runs with a home in a temporary folder of
// its own, so the test writes nothing outside its temporary folders.
class TemporaryHome {
public:
    TemporaryHome()
        : had_(qEnvironmentVariableIsSet("HOME"))
        , old_(qgetenv("HOME"))
    {
        // Comes after the initialisers have saved the old value; the members are set in order of
        // declaration, so the temporary folder exists by now.
        qputenv("HOME", QFile::encodeName(dir_.path()));
    }
    ~TemporaryHome()
    {
        // HOME is put back before dir_ is destroyed and its folder deleted, so the variable never
        // names a folder that is gone.
        if (had_)
            qputenv("HOME", old_);
        else
            qunsetenv("HOME");
    }
    // A copy would put HOME back a second time, possibly in the middle of another test.
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    QTemporaryDir dir_;
    // Needed beside old_, because qgetenv returns an empty array both for an unset variable and
    // for an empty one.
    bool had_;
    QByteArray old_;
};

constexpr int kCols = 1300, kRows = 950;
constexpr double kScale = 3.0; // "/px: a field of 1.08 x 0.79 degrees

} // namespace

TEST_P(RealSolving, SolutionMatchesTheKnownProjection)
{
    // An empty text means that real solving can run; otherwise it holds the reason shown for the
    // skipped test.
    const QString why = SolverUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << "real solving skipped: " << why.toStdString();
    const RealCase& c = GetParam();
    // Needs a name: an unnamed object would be destroyed at the end of this line and HOME put back
    // before the solver starts.
    const TemporaryHome home;
    const TanFrame truth = TanFrame::Make(c.ra, c.de, kScale, c.rotation, c.mirrored, kCols, kRows);
    // The field of 1.08 x 0.79 degrees reaches 0.67 degrees from its centre to a corner, so a
    // radius of 1 degree covers it at any rotation.
    const QList<FrameStar> stars = StarsOnFrame(truth, IndexStars(c.ra, c.de, 1.0), 12.0);
    ASSERT_GE(stars.size(), 15) << "too few index stars round the place";
    QTemporaryDir dir;
    SolveRequest request;
    request.width = kCols;
    request.height = kRows;
    request.xyList = c.xyList;
    request.timeLimitSeconds = 50;
    // 3.3 with the tolerance of 20 % gives 2.64 to 3.96, which still includes the true scale of
    // 3.0.
    request.hints.scaleArcsec = kScale * 1.1; // a rough guess, as the camera settings give
    if (c.placeHint) {
        // The hint is off by about a third of a degree, well inside the radius of 3, so the solver
        // has to find the place and cannot just return the hint.
        request.hints.centre = SkyPoint { c.ra + 0.3, c.de - 0.2 };
        request.hints.radiusDeg = 3.0;
    }
    if (c.xyList) {
        request.framePath = dir.filePath("stars.xyls");
        ASSERT_TRUE(WriteXyList(request.framePath, stars));
    } else {
        // Blanks, quotes, ";" and a leading "-" reach solve-field as they are.
        request.framePath = dir.filePath("-m 42 'a' \"b\"; c.fits");
        ASSERT_TRUE(WriteFitsImage(
            request.framePath, FLOAT_IMG, { kCols, kRows }, RenderFrame(truth, stars, 10.0, 7)));
    }
    AstrometryNetSolver solver;
    const SolveOutcome out = solver.solve(request, {});
    ASSERT_EQ(out.status, SolveOutcome::Status::Solved) << out.detail.toStdString() << "\n"
                                                        << out.tried.join("\n").toStdString();
    std::printf("[ %s ] solved in %.2f s\n", c.name, out.seconds);

    const FitsHeader known(truth.cards());
    // The solution is applied to an empty header, so every coordinate in solved comes from the
    // solver. This step also turns the CRPIX count from 1 into the count from 0 that PixToWorld is
    // used with here.
    const FitsHeader solved = ApplySolvedWcs(FitsHeader(), out.solution);
    // The centre within 1", the scale within 0.1 %.
    const double cx = (kCols - 1) / 2.0, cy = (kRows - 1) / 2.0;
    const SkyPoint a = *PixToWorld(known, cx, cy), b = *PixToWorld(solved, cx, cy);
    // Degrees to arcseconds; the limit of 1" is a third of a pixel at this scale.
    const double centreError = SkySeparationPa(a, b).separation * 3600.0;
    EXPECT_LT(centreError, 1.0);
    const auto f = DescribeSolution(solved, kCols, kRows);
    ASSERT_TRUE(f.has_value());
    EXPECT_LT(std::fabs(f->scaleArcsec / kScale - 1.0), 0.001) << f->scaleArcsec;
    EXPECT_EQ(f->eastRight, c.mirrored);
    // Angles that differ by a full turn are the same rotation: a result of -59 against 301 differs
    // by -360, which the remainder turns into 0.
    EXPECT_NEAR(std::remainder(f->rotationDeg - c.rotation, 360.0), 0.0, 0.05);
    // The overlay puts every catalogue star within 0.5 px of the drawn one.
    double worst = 0.0;
    // The centre and scale alone could hide an error towards the edges, so each star is sent back
    // through the solution and the largest miss counts.
    for (const FrameStar& s : stars) {
        const auto p = WorldtoPix(solved, s.star.ra, s.star.de);
        ASSERT_TRUE(p.has_value());
        worst = std::max(worst, std::hypot(p->x - s.x, p->y - s.y));
    }
    EXPECT_LT(worst, 0.5);
    std::printf("[ %s ] centre off by %.3f\", scale off by %.4f %%, worst star %.3f px, %lld "
                "stars\n",
        c.name, centreError, 100.0 * (f->scaleArcsec / kScale - 1.0), worst,
        static_cast<long long>(stars.size()));
}

INSTANTIATE_TEST_SUITE_P(Frames, RealSolving,
    ::testing::Values(RealCase { "image_rotated", 150.2, 30.4, 23.0, false, false, true },
        RealCase { "image_mirrored", 150.2, 30.4, 301.0, true, false, true },
        RealCase { "xylist_mirrored", 83.8, -5.4, 117.0, true, true, true },
        RealCase { "xylist_no_place", 150.2, 30.4, 23.0, false, true, false }),
    [](const ::testing::TestParamInfo<RealCase>& info) { return std::string(info.param.name); });

// Pure noise: "could not be solved" with what was tried, within the time
// limit, and nothing written beside the frame.
TEST(RealSolving, PureNoiseIsNotSolved)
{
    const QString why = SolverUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << "real solving skipped: " << why.toStdString();
    const TemporaryHome home;
    QTemporaryDir dir;
    // Serves only to draw the frame: the star list passed to RenderFrame is empty, so the picture
    // holds background and noise.
    const TanFrame frame = TanFrame::Make(150.0, 30.0, kScale, 0, false, kCols, kRows);
    SolveRequest request;
    request.framePath = dir.filePath("noise.fits");
    request.width = kCols;
    request.height = kRows;
    request.hints.scaleArcsec = kScale;
    request.hints.centre = SkyPoint { 150.0, 30.0 };
    request.hints.radiusDeg = 3.0;
    request.timeLimitSeconds = 10;
    ASSERT_TRUE(WriteFitsImage(
        request.framePath, FLOAT_IMG, { kCols, kRows }, RenderFrame(frame, {}, 10.0, 3)));
    AstrometryNetSolver solver;
    const SolveOutcome out = solver.solve(request, {});
    // The solver may run through all its tries before the limit or be stopped by it; both are
    // proper ends for a frame without stars.
    EXPECT_TRUE(out.status == SolveOutcome::Status::NotSolved
        || out.status == SolveOutcome::Status::TimedOut)
        << int(out.status) << " " << out.detail.toStdString();
    // The 5 s on top leave room for preparing the run and ending the process.
    EXPECT_LT(out.seconds, request.timeLimitSeconds + 5.0);
    const SolveMessage m = SolveFailureMessage(out, request.timeLimitSeconds);
    EXPECT_TRUE(m.text.contains("could not be solved")) << m.text.toStdString();
    // The first line tried shows the hints as a range: 3.0 times 0.8 and 1.2 gives 2.40 to 3.60.
    EXPECT_TRUE(m.informative.contains("Tried:\n- scale 2.40-3.60\"/px, within 3.0 deg"))
        << m.informative.toStdString();
    // By default solve-field writes its results beside its input, so the whole list of files is
    // compared and not just a count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "noise.fits" });
    std::printf("noise: %s after %.2f s\n", qPrintable(m.text), out.seconds);
}
