// "Solve" in the CCD window: a frame without world coordinates solved by
// astrometry.net and reduced to a comet magnitude and Afrho exactly as the
// same frame with its true world coordinates; the hints, the sidecar and its
// use when the frame is opened again, a read-only folder, a failed solve,
// Cancel, and the solve offered where the overlay finds no coordinates (a
// scripted solver where the window is tested, the real one where solving is).
#include "ccd/gui/scrollccd.h"
#include "ccd/gui/solveprogress.h"
#include "common/numtext.h"
#include "config/configfiles.h"
#include "imaging/gui/imagedialog.h"
#include "imaging/skycoords.h"
#include "imaging/wcssidecar.h"
#include "observation/gui/obsoutput.h"
#include "observation/reduction.h"
#include "support/darksite.h"
#include "support/fakeserver.h"
#include "support/fitswriter.h"
#include "support/indexsky.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/syntheticsky.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <fitsio.h>
#include <unistd.h>

// Runs each test against a fresh work directory, a scripted set of dialog answers and a local fake
// server, which init() builds and cleanup() deletes. A test writes a synthetic FITS frame, opens
// it through the window with openFrame(), clicks "Solve" and then checks the messages shown, the
// header held by the session and the .wcs file beside the frame. truth() is the shared reference:
// it supplies the cards of frames with coordinates, the bytes the scripted solver returns and the
// positions that solved headers are compared with. Dialog answers must be queued, and a modal
// watcher set up, before the click that needs them, because the click does not return until its
// dialogs are closed.
class TestCcdSolve : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void solvedFrameReducesAsWithItsTrueCoordinates();
    void hintsSidecarAndReopening();
    void readOnlyFolderKeepsTheSolutionInMemory();
    void failedSolveSaysWhatWasTried();
    void cancelEndsTheSolver();
    void overlayOffersTheSolve();

private:
    // Owned by the fixture and valid only between init() and cleanup(), so a test must not keep
    // them beyond its own run.
    TempWorkDir* work_ = nullptr;
    ScriptedDialogs* shown_ = nullptr;
    FakeServer* server_ = nullptr;
};

namespace {

const QString kDate = QStringLiteral("2024/09/15"), kTime = QStringLiteral("00:10");
// At 3" per pixel this makes a field of 1300 * 3 / 60 = 65.0' by 950 * 3 / 60 = 47.5', the figures
// hintsSidecarAndReopening() expects in the message.
constexpr int kCols = 1300, kRows = 950;
constexpr double kScale = 3.0; // 9.7 um pixels at 667 mm
// With the coma cut at 30 px its whole light is 3000 * 30 = 90000.
constexpr double kComa = 3000.0; // light of the coma within rho px: k rho

// A solver that answers from a script and records what it was asked.
class ScriptedSolver final : public PlateSolver {
public:
    SolveOutcome answer;
    // Grows by one per call, so its size tells a test whether a click reached the solver at all.
    QList<SolveRequest> requests;
    SolveOutcome solve(const SolveRequest& request, const SolveMonitor& monitor) override
    {
        requests << request;
        // The monitor may be empty, and calling it then would throw; otherwise it gets one report
        // before the answer is returned.
        if (monitor)
            monitor(QStringLiteral("solving"));
        return answer;
    }
};

QString card(const char* key, const QString& value)
{
    return FitsHeader::stringCard(QString::fromLatin1(key), value);
}

void writeSettings(const TempWorkDir& work, const QString& site)
{
    // The focal length of 667 and the pixel size of 9.7 here are what the scale hint is later
    // checked against, so a change to either must be carried over to kScale and to that check.
    work.write("config-files/settings.dat",
        ("NOV01;Ivan;Novak\n5;2;1;60000;3;2;7;100;0;0;0;2;0\n" + site
            + "\nScope;L;200;667;;\nPlossl 26;26;52\nCam;ATK;Chip;KAF;1300;950;9.7;9.7;\n")
            .toUtf8());
}

// The comet's J2000 place at the observation time.
SkyPoint cometPlace()
{
    const ObsCircumstances c = CometObsInf("2P", kDate, kTime, 0, 0);
    const SkyPlace j = j2000rade(c.comet.ra, c.comet.de, kDate, kTime);
    // The right ascension comes in hours and the projection works in degrees, hence the factor 15:
    // 2 h becomes 30 degrees.
    return SkyPoint { j.ra * 15, j.de };
}

// The true projection: centred near the comet, turned by 20 degrees.
TanFrame truth()
{
    const SkyPoint c = cometPlace();
    // The offsets keep the comet away from the reference point: 0.04 degrees of declination is
    // 144", or 48 px. A test can therefore tell the comet's place from the centre of the frame.
    return TanFrame::Make(c.ra + 0.05, c.de - 0.04, kScale, 20.0, false, kCols, kRows);
}

QStringList frameCards(bool withWcs)
{
    // Both kinds of frame carry these observation cards, so the world coordinates are the only
    // difference between them.
    QStringList cards { card("DATE-OBS", "2024-09-15T00:10:00"),
        FitsHeader::numberCard("EXPTIME", 60.0), card("FILTER", "V"), card("SUBFRMS", "3") };
    if (withWcs)
        cards << truth().cards();
    return cards;
}

// The solver's WCS file for the true projection: a FITS header counting
// pixels from 1.
QByteArray wcsFileOf(const TanFrame& t)
{
    // The projection in memory counts pixels from 0, so a reference pixel of 650 has to be written
    // as 651. Without the shift the solved frame would be off by one pixel on each axis, about 3"
    // along each.
    TanFrame fits = t;
    fits.crpix1 += 1.0;
    fits.crpix2 += 1.0;
    QStringList cards { "SIMPLE  =                    T", "BITPIX  =                    8",
        "NAXIS   =                    0" };
    cards << fits.cards();
    QByteArray out;
    for (const QString& c : cards)
        out += c.toLatin1().leftJustified(80, ' ', true);
    out += QByteArray("END").leftJustified(80, ' ');
    // Pads to one FITS block of 2880 bytes, which holds 36 cards including END. A longer header
    // would be left as it is, not padded to the next block.
    return out.leftJustified(2880, ' ');
}

SolveOutcome solvedOutcome()
{
    SolveOutcome out;
    out.status = SolveOutcome::Status::Solved;
    out.wcsFile = wcsFileOf(truth());
    // Read back from the very bytes in wcsFile, so the cards and the sidecar contents cannot
    // disagree. The dereference relies on wcsFileOf() giving a header that parses.
    out.solution = *WcsFileCards(out.wcsFile);
    out.tried << "scale 2.88-4.32\"/px, within 3.3 deg of RA 1 Dec 2";
    out.seconds = 1.5;
    return out;
}

// A frame of simple stars (no index stars needed): for the window's own
// behaviour with a scripted solver.
QString plainFrame(const QString& path, bool withWcs)
{
    std::vector<double> v(std::size_t(kCols) * kRows, 1000.0);
    // Pixels are stored row by row, so row 2, column 5 is element 2 * 1300 + 5 = 2605. Nothing
    // checks the bounds here; sources must lie far enough inside the frame.
    const AddPixel add
        = [&v](int row, int col, double value) { v[std::size_t(row) * kCols + col] += value; };
    // The multipliers scatter the stars in a repeatable way, and the remainders keep the centres
    // at least 40 px from the edges. For i = 4, x = 40 + 1588 % 1220 = 408 and y = 40 + 844 % 870
    // = 884.
    for (int i = 0; i < 30; ++i)
        AddStar(add, 40 + (i * 397) % (kCols - 80), 40 + (i * 211) % (kRows - 80), 20000);
    // An empty path tells the caller that the frame could not be written.
    if (!WriteFitsImage(path, FLOAT_IMG, { kCols, kRows }, v, frameCards(withWcs)))
        return QString();
    return path;
}

// Both answers are queued before the click, since the comet's name and the file are asked for
// while it is being handled. The messages shown on opening stay in `shown`; a test that wants only
// later ones clears them first.
void openFrame(CCD& w, ScriptedDialogs& shown, const QString& path)
{
    shown.textAnswers.push_back("2P");
    shown.fileAnswers.push_back(path);
    QTest::mouseClick(w.newObsButton, Qt::LeftButton);
}

// What a whole observation gives: the records and the output text.
struct Reduction {
    QList<RefStar> records;
    double magnitude = 0.0;
    QString output;
    // The second line of the output text, cut out so that it can be compared exactly while other
    // lines are given a tolerance.
    QString record;
};

} // namespace

// Qt Test calls this before every test function. The files come first, then the settings, and the
// services are redirected once the server exists.
void TestCcdSolve::init()
{
    work_ = new TempWorkDir;
    shown_ = new ScriptedDialogs;
    server_ = new FakeServer;
    work_->write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    work_->write("config-files/CustomElements.dat", "");
    work_->write("config-files/magmethods.dat", DefaultMagMethodsText().toUtf8());
    writeSettings(*work_, "Site;0;0;300;0");
    // The settings are written a second time with the site line from DarkSiteLine(), which is
    // worked out while the plain site of the first write is in place.
    writeSettings(*work_, DarkSiteLine("2P", kDate, kTime));
    PointServicesAt(*server_);
}

// Called after every test function, also after a failed one. The windows are locals of the tests,
// so they are gone before the server, dialogs and directory they use are deleted in reverse order
// of creation.
void TestCcdSolve::cleanup()
{
    delete server_;
    delete shown_;
    delete work_;
}

// The frame drawn from index stars and a comet, without world coordinates,
// goes from "Open FITS Image" through "Solve" to "Process obs." and gives the
// magnitudes and Afrho of the same frame with its true coordinates.
void TestCcdSolve::solvedFrameReducesAsWithItsTrueCoordinates()
{
    const QString why = SolverUnavailable();
    // This test needs the real solver; where it is not available the test is skipped rather than
    // failed.
    if (!why.isEmpty())
        QSKIP(qPrintable("real solving skipped: " + why));
    const TanFrame t = truth();
    const SkyPoint comet = cometPlace();
    const QList<FrameStar> stars = StarsOnFrame(t, IndexStars(t.crval1, t.crval2, 1.0), 12.0);
    QVERIFY2(stars.size() >= 15, qPrintable(QString::number(stars.size())));
    std::vector<double> pixels = RenderFrame(t, stars, 10.0, 11);
    // The dereference requires the comet to project onto a pixel position, which the small offsets
    // in truth() ensure.
    const auto cometPx = *t.toPixel(comet.ra, comet.de);
    AddComa([&pixels](int row, int col,
                double value) { pixels[std::size_t(row) * kCols + col] += value; },
        cometPx.first, cometPx.second, kComa, 30);
    const QString bare = work_->path() + "/2P bare.fits";
    const QString known = work_->path() + "/2P known.fits";
    // Both files are written from the same pixels, so a difference in the results can come only
    // from the world coordinates.
    QVERIFY(WriteFitsImage(bare, FLOAT_IMG, { kCols, kRows }, pixels, frameCards(false)));
    QVERIFY(WriteFitsImage(known, FLOAT_IMG, { kCols, kRows }, pixels, frameCards(true)));

    // The comparison stars: the brightest index stars away from the comet.
    QList<FrameStar> picked;
    // Takes the first four suitable stars in list order, so they are the brightest only if the
    // list is sorted that way. The distance of 80 px keeps them clear of the 30 px coma, and the
    // 60 px margin leaves room for measuring near the edges.
    for (const FrameStar& s : stars)
        if (picked.size() < 4 && std::hypot(s.x - cometPx.first, s.y - cometPx.second) > 80
            && s.x > 60 && s.y > 60 && s.x < kCols - 60 && s.y < kRows - 60)
            picked << s;
    QCOMPARE(picked.size(), 4);
    QByteArray answer = "#\n_r       _RAJ2000     _DEJ2000     B-V    Vmag\n"
                        "-------- ------------ ------------ ------ ------\n";
    // Every star on the frame is listed, not just the four picked, with the magnitude it was drawn
    // from; the colour is the same for all.
    for (const FrameStar& s : stars)
        answer += QString::asprintf(
            "%8.6f %12.8f %+12.8f %6.3f %6.3f\n", 0.01, s.star.ra, s.star.de, 0.6, s.star.mag)
                      .toUtf8();
    // The request is ignored and the whole table returned each time; the handler keeps its own
    // copy of the answer.
    server_->setHandler("/viz-bin/asu-txt", [answer](const QString&) {
        FakeAnswer a;
        a.body = answer;
        return a;
    });

    // Both frames go through this one sequence, each in a new window, so nothing from the first
    // session can leak into the second. If the window is not exposed an empty Reduction comes
    // back, which the checks after the calls turn into a failure.
    auto reduce = [&](const QString& path, bool solve) {
        Reduction r;
        ScrollCCD scroll;
        CCD& w = *scroll.w;
        if (!ShowExposed(scroll, 1400, 950))
            return r;
        shown_->messages.clear();
        openFrame(w, *shown_, path);
        if (solve) {
            // Only a warning: QCOMPARE leaves by a plain return, which a lambda returning a
            // Reduction does not allow.
            if (shown_->titles() != QStringList { "No world coordinates" })
                qWarning() << "opening" << shown_->titles();
            shown_->messages.clear();
            SaveShot(scroll, "ccd/solve-before.png");
            QTest::mouseClick(w.solveButton, Qt::LeftButton);
            if (shown_->titles() != QStringList { "Frame solved" })
                qWarning() << "solving" << shown_->titles();
            else
                std::printf("%s\n%s\n", qPrintable(shown_->messages[0].message),
                    qPrintable(shown_->messages[0].informative));
            shown_->messages.clear();
        }
        w.limitEdit->setText("13");
        // The overlay comes before the measurements, so that the catalogue stars are there for the
        // clicked stars to be matched with.
        w.overlay();
        w.canvas->redraw();
        SaveShot(scroll, solve ? "ccd/solve-solved.png" : "ccd/solve-known.png");
        // Must exist before the clicks below, whose modal dialogs would otherwise wait for a user.
        // Unexpected dialogs are rejected so that the run goes on instead of hanging.
        ModalWatch watch([&](QWidget* modal) {
            if (modal->windowTitle() == "Measure choices") {
                ClickButton(modal, "Measure Stars");
            } else if (auto* out = qobject_cast<ObsOutput*>(modal)) {
                // The text has to be read here, while the output dialog is still open.
                r.output = out->text->toPlainText();
                out->resize(1000, 900);
                QTest::qWait(50);
                if (solve)
                    SaveShot(*out, "ccd/solve-output.png");
                out->accept();
            } else if (auto* d = qobject_cast<QDialog*>(modal)) {
                d->reject();
            }
        });
        // Far above any pixel value, so that the bright centre of the coma is not taken for
        // saturated.
        w.saturationEdit->setText("1000000000");
        w.apertureEdit->setText("40");
        // The agreement is queued before the comet is clicked, and the wide aperture is set before
        // it too; the narrow one for the stars follows only after that click.
        shown_->questionAnswers.push_back(true);
        RightClickAt(w.canvas->canvas, cometPx.first, cometPx.second);
        w.apertureEdit->setText("8");
        for (const FrameStar& s : picked)
            RightClickAt(w.canvas->canvas, s.x, s.y);
        r.records = w.session.refstars;
        // Returns only after the watcher has accepted the output dialog, so r.output is filled by
        // the next line.
        QTest::mouseClick(w.processButton, Qt::LeftButton);
        r.record = r.output.section('\n', 1, 1);
        return r;
    };
    const Reduction solved = reduce(bare, true);
    QVERIFY2(QFile::exists(work_->path() + "/2P bare.wcs"), "no sidecar");
    const Reduction reference = reduce(known, false);
    // Five records: the comet and the four comparison stars. The count also guards the indexing in
    // the loop.
    QCOMPARE(solved.records.size(), 5);
    QCOMPARE(reference.records.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(solved.records[i].flag, reference.records[i].flag);
        // The pixels are the same, so the measured values must be too, provided both runs click
        // the same places.
        QCOMPARE(solved.records[i].value, reference.records[i].value); // instrumental
        QCOMPARE(solved.records[i].mag, reference.records[i].mag); // catalogue star matched
    }
    QVERIFY2(solved.output.contains("Afrho output:"), qPrintable(shown_->titles().join(", ")));
    // The record (magnitude, pixel scales) and the Afrho lines agree.
    QCOMPARE(solved.record, reference.record);
    const QStringList a = solved.output.split('\n'), b = reference.output.split('\n');
    QCOMPARE(a.size(), b.size());
    // The Afrho rows use the pixel scale of each header (3.00000" and the
    // solved 3.0000x"): their numbers agree within 1e-4.
    for (int i = 0; i < a.size(); ++i) {
        // Identical lines need no parsing. Others are compared field by field: numbers may differ
        // by 1e-4 of the reference, so 250 allows 0.025 and 0 allows nothing, while any field that
        // is not a number in both must match as text.
        if (a[i] == b[i])
            continue;
        const QStringList fa = a[i].split(','), fb = b[i].split(',');
        // Equal field counts are needed before fb is indexed with the positions of fa.
        QCOMPARE(fa.size(), fb.size());
        for (int k = 0; k < fa.size(); ++k) {
            bool oka = false, okb = false;
            const double va = fa[k].trimmed().toDouble(&oka), vb = fb[k].trimmed().toDouble(&okb);
            if (!oka || !okb)
                QCOMPARE(fa[k], fb[k]);
            else
                QVERIFY2(
                    std::fabs(va - vb) <= 1e-4 * std::fabs(vb), qPrintable(a[i] + " / " + b[i]));
        }
    }
    std::printf("%s\n", qPrintable(solved.output));
}

void TestCcdSolve::hintsSidecarAndReopening()
{
    // Sets a time limit that the request must carry, which shows that the file is read.
    work_->write("config-files/solver.dat", "timelimit=25\n");
    // The space in the name checks that the sidecar's name is formed from the full base name.
    const QString frame = plainFrame(work_->path() + "/m 42.fits", false);
    QVERIFY(!frame.isEmpty());
    ScriptedSolver solver;
    solver.answer = solvedOutcome();
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    // The window is handed a pointer, and the solver is declared before it, so it outlives the
    // window.
    w.setSolver(&solver);
    QVERIFY(ShowExposed(scroll, 1400, 950));
    openFrame(w, *shown_, frame);
    QCOMPARE(shown_->titles(), QStringList { "No world coordinates" });
    shown_->messages.clear();
    QTest::mouseClick(w.solveButton, Qt::LeftButton);

    QCOMPARE(solver.requests.size(), 1);
    const SolveRequest& r = solver.requests[0];
    QCOMPARE(r.framePath, frame);
    QCOMPARE(r.width, kCols);
    QCOMPARE(r.height, kRows);
    QCOMPARE(r.timeLimitSeconds, 25);
    QVERIFY(r.hints.scaleArcsec.has_value());
    // 9.7 / 667 * 206.3 is about 3.00016, not the true 3.0. The tight tolerance thus proves that
    // the hint comes from the telescope and camera settings.
    QVERIFY(std::fabs(*r.hints.scaleArcsec - 9.7 / 667 * 206.3) < 1e-6);
    // A fifth either way, so a hint of 3.0" covers 2.4" to 3.6".
    QCOMPARE(r.hints.scaleTolerance, 0.2);
    QVERIFY(r.hints.centre.has_value());
    const SkyPoint c = cometPlace();
    // The hinted centre is the comet's computed place, not the centre of the frame, which lies
    // 0.05 degrees away in right ascension.
    QVERIFY(std::fabs(r.hints.centre->ra - c.ra) < 1e-9);
    QVERIFY(std::fabs(r.hints.centre->de - c.de) < 1e-9);
    QVERIFY(r.hints.radiusDeg >= 2.0);

    QCOMPARE(shown_->titles(), QStringList { "Frame solved" });
    const QString info = shown_->messages[0].informative;
    QVERIFY2(info.contains("Pixel scale 3.000\"/px"), qPrintable(info));
    QVERIFY2(info.contains("Rotation: up is PA 20.0"), qPrintable(info));
    QVERIFY2(info.contains("Field 65.0' x 47.5'"), qPrintable(info));
    QVERIFY2(info.contains(work_->path() + "/m 42.wcs"), qPrintable(info));
    QFile sidecar(work_->path() + "/m 42.wcs");
    QVERIFY(sidecar.open(QIODevice::ReadOnly));
    // The sidecar holds the solver's file byte for byte, not a header written anew.
    QCOMPARE(sidecar.readAll(), solver.answer.wcsFile);
    // The header in memory maps the array positions as the true projection.
    const TanFrame t = truth();
    const SkyPoint a = *PixToWorld(w.session.header, 100, 700);
    const SkyPoint b = *PixToWorld(FitsHeader(t.cards()), 100, 700);
    // The separation is in degrees and is turned into arcseconds. A reference pixel wrong by one
    // would show up as about 3", far beyond the limit.
    QVERIFY(SkySeparationPa(a, b).separation * 3600 < 1e-6);
    // Taking in the solution must leave the frame's other cards alone.
    QCOMPARE(w.session.header.value("FILTER").value_or(""), QString("V"));

    // Opened again, the frame comes with its solution.
    shown_->messages.clear();
    openFrame(w, *shown_, frame);
    // No message at all means that the missing coordinates were not reported this time; the
    // position check below shows that they came from the sidecar.
    QVERIFY2(shown_->messages.isEmpty(), qPrintable(shown_->titles().join(", ")));
    const SkyPoint again = *PixToWorld(w.session.header, 100, 700);
    QVERIFY(SkySeparationPa(again, b).separation * 3600 < 1e-6);
}

void TestCcdSolve::readOnlyFolderKeepsTheSolutionInMemory()
{
    QDir().mkpath(work_->path() + "/night");
    const QString frame = plainFrame(work_->path() + "/night/m42.fits", false);
    QVERIFY(!frame.isEmpty());
    // Done only after the frame is written, since a folder without write permission accepts no new
    // files.
    QFile::setPermissions(work_->path() + "/night", QFile::ReadOwner | QFile::ExeOwner);
    // Permissions do not stop the superuser: there the sidecar's name is
    // taken by a folder instead, which no file can replace.
    const bool root = ::geteuid() == 0;
    if (root) {
        QFile::setPermissions(
            work_->path() + "/night", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The inner folder keeps m42.wcs from being empty, so a rename cannot replace it either.
        QDir().mkpath(work_->path() + "/night/m42.wcs/x");
        QFile::setPermissions(work_->path() + "/night", QFile::ReadOwner | QFile::ExeOwner);
    }
    ScriptedSolver solver;
    solver.answer = solvedOutcome();
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    w.setSolver(&solver);
    openFrame(w, *shown_, frame);
    shown_->messages.clear();
    QTest::mouseClick(w.solveButton, Qt::LeftButton);
    // Restored before the first check, because a failed check returns at once and would leave the
    // folder read-only for the cleanup.
    QFile::setPermissions(
        work_->path() + "/night", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(shown_->titles(), QStringList { "Solution not saved" });
    QCOMPARE(shown_->messages[0].type, 2);
    QVERIFY(shown_->messages[0].informative.contains("m42.wcs cannot be written"));
    QVERIFY(shown_->messages[0].informative.contains("Pixel scale 3.000\"/px"));
    // Asks for a file rather than mere existence, as for the superuser a folder of that name is
    // there.
    QVERIFY(!QFileInfo(work_->path() + "/night/m42.wcs").isFile());
    // The solution is used for the open frame although it could not be saved.
    QVERIFY(SkyProjection::FromHeader(w.session.header).has_value());
    const SkyPoint a = *PixToWorld(w.session.header, 10, 20);
    const SkyPoint b = *PixToWorld(FitsHeader(truth().cards()), 10, 20);
    QVERIFY(SkySeparationPa(a, b).separation * 3600 < 1e-6);
}

void TestCcdSolve::failedSolveSaysWhatWasTried()
{
    const QString frame = plainFrame(work_->path() + "/noise.fits", false);
    ScriptedSolver solver;
    solver.answer.status = SolveOutcome::Status::NotSolved;
    solver.answer.tried << "scale 2.40-3.60\"/px, within 3.0 deg of RA 10.0000 Dec +20.0000"
                        << "scale 1.50-6.00\"/px, whole sky";
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    w.setSolver(&solver);
    openFrame(w, *shown_, frame);
    // A copy taken after opening and before the solve, to show below that a failed solve changes
    // no card.
    const FitsHeader before = w.session.header;
    shown_->messages.clear();
    QTest::mouseClick(w.solveButton, Qt::LeftButton);
    QCOMPARE(shown_->titles(), QStringList { "Not solved" });
    QCOMPARE(shown_->messages[0].message, QString("The frame could not be solved."));
    QVERIFY(shown_->messages[0].informative.contains(
        "Tried:\n- scale 2.40-3.60\"/px, within 3.0 deg of RA 10.0000 Dec +20.0000\n- scale "
        "1.50-6.00\"/px, whole sky"));
    QCOMPARE(w.session.header.cards(), before.cards());
    QVERIFY(!QFile::exists(work_->path() + "/noise.wcs"));

    // Without an image there is nothing to solve.
    ScrollCCD empty;
    // A second window with no frame opened but the same solver; the request count stays at the 1
    // of the first solve, so this click never reached it.
    empty.w->setSolver(&solver);
    shown_->messages.clear();
    QTest::mouseClick(empty.w->solveButton, Qt::LeftButton);
    QCOMPARE(shown_->titles(), QStringList { "Errors were encountered" });
    QCOMPARE(solver.requests.size(), 1);
}

// Cancel in the progress dialog ends the solver process (and what it
// started) at once, without a message.
void TestCcdSolve::cancelEndsTheSolver()
{
    QTemporaryDir dir;
    const QString program = dir.filePath("solve-field");
    {
        // The inner scope closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nsleep 300\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QDir(dir.path()).mkpath("index");
    QFile(dir.filePath("index/index-1.fits")).open(QIODevice::WriteOnly);
    QFile cfg(dir.filePath("a.cfg"));
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    cfg.write("add_path " + dir.filePath("index").toUtf8() + "\n");
    cfg.close();
    // The real solver class runs here, with the script as its program and a configuration naming a
    // folder that holds an index file.
    AstrometryNetSolver solver({ program, cfg.fileName() });
    const QString frame = plainFrame(work_->path() + "/f.fits", false);
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    w.setSolver(&solver);
    QVERIFY(ShowExposed(scroll, 1400, 950));
    openFrame(w, *shown_, frame);
    shown_->messages.clear();
    QString seenTitle;
    ModalWatch watch([&](QWidget* modal) {
        if (auto* p = qobject_cast<SolveProgress*>(modal)) {
            seenTitle = p->windowTitle();
            // Gives the script 300 ms to write its process number and, if the file is not there
            // yet, another 300 ms before cancelling anyway. Passing p as context drops the timer
            // if the dialog is destroyed first.
            QTimer::singleShot(300, p, [p, &dir] {
                if (QFile::exists(dir.filePath("pid")))
                    ClickButton(p, "Cancel");
                else
                    QTimer::singleShot(300, p, [p] { ClickButton(p, "Cancel"); });
            });
        }
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(w.solveButton, Qt::LeftButton);
    QCOMPARE(seenTitle, QString("Solve"));
    QVERIFY2(shown_->messages.isEmpty(), qPrintable(shown_->titles().join(", ")));
    // Well below the 300 s sleep, so the click did not simply wait for the script to finish.
    QVERIFY(clock.elapsed() < 30000);
    QFile pid(dir.filePath("pid"));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const pid_t id = pid_t(pid.readAll().trimmed().toLongLong());
    // Text that is no number converts to 0, and kill() with 0 would address the test's own process
    // group, so this check must come before the next one.
    QVERIFY(id > 0);
    // Signal 0 sends nothing and only asks whether the process exists. One that has ended but has
    // not been waited for still counts as existing, so a failure here means that it was also
    // reaped.
    QVERIFY(::kill(id, 0) != 0); // collected: it runs no more
    QVERIFY(!QFile::exists(work_->path() + "/f.wcs"));
}

// The overlay that finds no world coordinates offers the solve.
void TestCcdSolve::overlayOffersTheSolve()
{
    const QString frame = plainFrame(work_->path() + "/f.fits", false);
    ScriptedSolver solver;
    solver.answer = solvedOutcome();
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    w.setSolver(&solver);
    openFrame(w, *shown_, frame);
    w.limitEdit->setText("12");
    // The first overlay is answered with no and must leave the solver unasked; the second is
    // answered with yes and must make exactly one request.
    shown_->questionAnswers.push_back(false);
    w.overlay();
    QCOMPARE(shown_->questionsAsked, QStringList { "FITS Header error" });
    QCOMPARE(solver.requests.size(), 0);
    shown_->questionAnswers.push_back(true);
    w.overlay();
    QCOMPARE(solver.requests.size(), 1);
    QVERIFY(SkyProjection::FromHeader(w.session.header).has_value());
}

// Creates the application and runs the private slots as tests. The .moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCcdSolve)
#include "test_ccdsolve.moc"
