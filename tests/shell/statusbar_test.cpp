/*
 * Pins down the status bar line for a workspace, a location and the chosen equipment. StatusBarFor
 * takes the records as string lists and returns an action, a text, a setup message and a list of
 * problems; one table of cases feeds a parameterized test that checks all four. Smaller tests call
 * the functions for focal ratio, pixel scale and camera field directly, to fix their rounding and
 * their handling of unusable numbers. The last test covers a separate text about shipped comet
 * elements, which depends on a file in the working directory.
 */
#include "shell/statusbar.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

using Action = StatusBarText::Action;

// These records must stay above kCases: objects at namespace scope in one source file are
// initialized in order of definition, and the table copies them.
const QStringList kHome { "Home", "19.0", "47.5", "120", "1" };
// With the 25 mm eyepiece below, the zoom is 1000/25 = 40, the field 52/40 = 1.30 degrees and the
// focal ratio 1000/200 = 5.
const QStringList kNewton { "Newton", "L", "200", "1000", "", "" };
const QStringList kOldRefractor { "Old", "R", "80", "400" }; // 4-field record
// The focal length is empty, and zoom 10 and field 5.2 are given directly. The visual text takes
// these instead of computing them from the eyepiece, and leaves out the focal ratio.
const QStringList kBinocular { "Binocular", "B", "50", "", "10", "5.2" };
const QStringList kNakedEye { "Naked Eye", "E", "1", "0" };
const QStringList kPlossl { "Plossl 25", "25", "52" };
// At 1000 mm, 9/1000*206.3 = 1.857 is shown as 1.9, and 1024*1.857/3600 = 0.528 as 0.53. The field
// must come from the unrounded scale, as 1.9 would give 0.54.
const QStringList kCamera { "ST-8", "ST8", "KAF-1600", "K16", "1024", "1024", "9", "9", "" };
const QStringList kNone;

struct StatusCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits or underscores.
    const char* name;
    QString option;
    QStringList location, telescope, eyepiece, camera;
    // Set with an empty text clears the line, as when no location is chosen; Keep expects no new
    // text; Setup names the missing item in setupMessage.
    Action action;
    QString text; // for Set
    QString setupMessage; // for Setup
    // A damaged field counts once, however many results it spoils: a focal length of "abc" turns
    // ratio, zoom and field into "?" but gives 1. The camera record with two fields gives 4, for
    // both pixel sizes and both resolutions.
    int problems = 0; // number of fields reported as unusable
};

// GoogleTest prints the parameter with this operator, so a failure shows the case name instead of
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const StatusCase& c)
{
    return out << c.name;
}

class StatusBarCases : public testing::TestWithParam<StatusCase> { };

TEST_P(StatusBarCases, TextActionAndProblems)
{
    const StatusCase& c = GetParam();
    // The table also fixes which check comes first. A missing location wins over the workspace. In
    // ScrollVisual a missing eyepiece asks for setup even with Naked Eye. In ScrollCCD Naked Eye
    // wins over a missing camera, and a missing camera wins over a fixed zoom.
    const StatusBarText result
        = StatusBarFor(c.option, c.location, c.telescope, c.eyepiece, c.camera);
    EXPECT_EQ(result.action, c.action);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.setupMessage, c.setupMessage);
    EXPECT_EQ(result.problems.size(), c.problems) << result.problems.join('\n').toStdString();
}

// Numbers are padded to a minimum width, four characters for the pixel size and five for the
// field, hence the double spaces.
const QString kCcdNewton = QString::fromUtf8(
    "Location: Home, Aperture: 200mm (f/5), Camera: ST-8 (Pixelsize:  1.9\"x 1.9\", "
    "FOV:  0.53°x 0.53°)");

// clang-format off
const StatusCase kCases[] = {
    {"NoLocationEmptiesVisual", "ScrollVisual", kNone, kNewton, kPlossl, kCamera, Action::Set, "", ""},
    {"NoLocationEmptiesPlanner", "ScrollPlanner", kNone, kNewton, kPlossl, kCamera, Action::Set, "", ""},
    {"NoWorkspaceShowsLocation", "", kHome, kNewton, kPlossl, kCamera, Action::Set, "Location: Home ", ""},
    {"PlannerKeepsText", "ScrollPlanner", kHome, kNewton, kPlossl, kCamera, Action::Keep, "", ""},
    {"AnalyzerKeepsText", "ScrollAnalyzer", kHome, kNewton, kPlossl, kCamera, Action::Keep, "", ""},
    {"VisualNakedEye", "ScrollVisual", kHome, kNakedEye, kPlossl, kNone, Action::Set, "Location: Home, Naked Eye", ""},
    {"VisualNakedEyeWithoutEyepiece", "ScrollVisual", kHome, kNakedEye, kNone, kCamera, Action::Setup, "", "Input eyepiece first"},
    {"VisualWithoutEyepiece", "ScrollVisual", kHome, kNewton, kNone, kCamera, Action::Setup, "", "Input eyepiece first"},
    {"VisualFocalLength", "ScrollVisual", kHome, kNewton, kPlossl, kNone, Action::Set,
     QString::fromUtf8("Location: Home, Aperture: 200mm (f/5), Zoom: 40x, FOV:  1.30°"), ""},
    {"VisualFourFieldTelescope", "ScrollVisual", kHome, kOldRefractor, kPlossl, kNone, Action::Set,
     QString::fromUtf8("Location: Home, Aperture: 80mm (f/5), Zoom: 16x, FOV:  3.25°"), ""},
    {"VisualRoundsZoomHalfAwayAndTruncatesRatio", "ScrollVisual", kHome,
     {"Dob", "L", "254", "1200", "", ""}, {"16 mm", "16", "52"}, kNone, Action::Set,
     // 1200/254 = 4.72 -> f/4; 1200/16 = 75; 52/75 = 0.693 -> 0.69
     QString::fromUtf8("Location: Home, Aperture: 254mm (f/4), Zoom: 75x, FOV:  0.69°"), ""},
    {"VisualZoomHalfGoesUp", "ScrollVisual", kHome, kNewton, {"16 mm", "16", "50"}, kNone,
     Action::Set,
     // 1000/16 = 62.5 -> 63; 50/62.5 = 0.80
     QString::fromUtf8("Location: Home, Aperture: 200mm (f/5), Zoom: 63x, FOV:  0.80°"), ""},
    {"VisualWideFieldKeepsWidth", "ScrollVisual", kHome, {"Finder", "R", "50", "200", "", ""},
     {"40 mm", "40", "52"}, kNone, Action::Set,
     QString::fromUtf8("Location: Home, Aperture: 50mm (f/4), Zoom: 5x, FOV: 10.40°"), ""},
    {"VisualFixedZoom", "ScrollVisual", kHome, kBinocular, kPlossl, kNone, Action::Set,
     QString::fromUtf8("Location: Home, Aperture: 50mm , Zoom: 10x, FOV:  5.20°"), ""},
    {"CcdNakedEye", "ScrollCCD", kHome, kNakedEye, kPlossl, kCamera, Action::Set,
     "Location: Home, You cannot provide CCD measures with Naked Eye", ""},
    {"CcdNakedEyeWithoutCamera", "ScrollCCD", kHome, kNakedEye, kPlossl, kNone, Action::Set,
     "Location: Home, You cannot provide CCD measures with Naked Eye", ""},
    {"CcdFocalLength", "ScrollCCD", kHome, kNewton, kNone, kCamera, Action::Set, kCcdNewton, ""},
    {"CcdWithoutCamera", "ScrollCCD", kHome, kNewton, kPlossl, kNone, Action::Setup, "", "Input camera first"},
    {"CcdFixedZoomWithoutCamera", "ScrollCCD", kHome, kBinocular, kPlossl, kNone, Action::Setup, "", "Input camera first"},
    {"CcdFixedZoom", "ScrollCCD", kHome, kBinocular, kNone, kCamera, Action::Set,
     "Location: Home, You cannot provide CCD measures with Telescope with Fixed Zoom", ""},
    {"CcdSmallPixelsLongFocus", "ScrollCCD", kHome, {"SCT", "T", "280", "2800", "", ""}, kNone,
     {"Cam", "ST8", "", "K16", "3000", "2000", "5.4", "3.8", "540"}, Action::Set,
     // 5.4/2800*206.3 = 0.398 -> 0.4; 3.8 -> 0.280 -> 0.3; 3000*0.398/3600 = 0.33; 2000*0.280/3600 = 0.16
     QString::fromUtf8("Location: Home, Aperture: 280mm (f/10), Camera: Cam (Pixelsize:  0.4\"x 0.3\", "
                       "FOV:  0.33°x 0.16°)"), ""},

    // Damaged records: what can be computed is shown, "?" stands for the rest.
    {"DamagedFocalLength", "ScrollVisual", kHome, {"Newton", "L", "200", "abc", "", ""}, kPlossl, kNone,
     Action::Set, QString::fromUtf8("Location: Home, Aperture: 200mm (f/?), Zoom: ?x, FOV: ?°"), "", 1},
    {"ZeroAperture", "ScrollVisual", kHome, {"Newton", "L", "0", "1000", "", ""}, kPlossl, kNone,
     Action::Set, QString::fromUtf8("Location: Home, Aperture: 0mm (f/?), Zoom: 40x, FOV:  1.30°"), "", 1},
    {"ZeroEyepieceFocalLength", "ScrollVisual", kHome, kNewton, {"Bad", "0", "52"}, kNone,
     Action::Set, QString::fromUtf8("Location: Home, Aperture: 200mm (f/5), Zoom: ?x, FOV: ?°"), "", 1},
    {"EyepieceWithoutApparentField", "ScrollVisual", kHome, kNewton, {"Short", "25"}, kNone,
     Action::Set, QString::fromUtf8("Location: Home, Aperture: 200mm (f/5), Zoom: 40x, FOV: ?°"), "", 1},
    {"FixedZoomNotANumber", "ScrollVisual", kHome, {"Binocular", "B", "50", "", "ten", "5.2"}, kPlossl,
     kNone, Action::Set, QString::fromUtf8("Location: Home, Aperture: 50mm , Zoom: ?x, FOV:  5.20°"), "", 1},
    {"VisualTelescopeWithoutFocalOrZoom", "ScrollVisual", kHome, {"Broken", "L", "200", "", "", ""},
     kPlossl, kNone, Action::Set, "Location: Home ", "", 1},
    {"CcdTelescopeWithoutFocalOrZoom", "ScrollCCD", kHome, {"Broken", "L", "200"}, kNone, kCamera,
     Action::Set, "Location: Home ", "", 1},
    {"CcdEmptyPixelSize", "ScrollCCD", kHome, kNewton, kNone,
     {"ST-8", "ST8", "KAF-1600", "K16", "1024", "1024", "", "9", ""}, Action::Set,
     QString::fromUtf8("Location: Home, Aperture: 200mm (f/5), Camera: ST-8 (Pixelsize: ?\"x 1.9\", "
                       "FOV: ?°x 0.53°)"), "", 1},
    {"CcdResolutionNotANumber", "ScrollCCD", kHome, kNewton, kNone,
     {"ST-8", "ST8", "KAF-1600", "K16", "x", "1024", "9", "9", ""}, Action::Set,
     QString::fromUtf8("Location: Home, Aperture: 200mm (f/5), Camera: ST-8 (Pixelsize:  1.9\"x 1.9\", "
                       "FOV: ?°x 0.53°)"), "", 1},
    {"CcdShortCameraRecord", "ScrollCCD", kHome, kNewton, kNone, {"Stub", "ST8"}, Action::Set,
     QString::fromUtf8("Location: Home, Aperture: 200mm (f/5), Camera: Stub (Pixelsize: ?\"x?\", "
                       "FOV: ?°x?°)"), "", 4},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, StatusBarCases, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST(StatusBarPieces, ExamplesOfTheArithmetic)
{
    EXPECT_EQ(FocalRatioText("1000", "200"), "(f/5)");
    // 999/200 = 4.995 is cut to 4, not rounded to 5.
    EXPECT_EQ(FocalRatioText("999", "200"), "(f/4)");
    EXPECT_EQ(PixelScaleText("1000", "9", "9"), " 1.9\"x 1.9\"");
    EXPECT_EQ(CcdFieldText("1000", "9", "9", "1024", "1024"), QString::fromUtf8(" 0.53°x 0.53°"));
}

TEST(StatusBarPieces, UnusableValuesBecomeQuestionMarks)
{
    EXPECT_EQ(FocalRatioText("", "200"), "(f/?)");
    EXPECT_EQ(FocalRatioText("1000", "-200"), "(f/?)");
    EXPECT_EQ(PixelScaleText("1000", "nine", "9"), "?\"x 1.9\"");
    // Dividing by an infinite focal length would give a plausible 0.00, so it must be refused like
    // text. Both axes depend on it, so both become "?".
    EXPECT_EQ(CcdFieldText("inf", "9", "9", "1024", "1024"), QString::fromUtf8("?°x?°"));
}

// Needs extreme values, because ordinary ones hide the factor: the 9 um, 1024 pixel camera at 1000
// mm gives 0.53 with either 206.3 or 206.265.
TEST(StatusBarPieces, ArcsecondFactorIs2063)
{
    // 3600 pixels of 1000 um at 1000 mm span the factor itself in degrees:
    // 206.30 with 206.3 (206.27 with 206.265).
    EXPECT_EQ(
        CcdFieldText("1000", "1000", "1000", "3600", "3600"), QString::fromUtf8("206.30°x206.30°"));
}

} // namespace

namespace {

TEST(ElementsStatusText, NamesTheShippedListWhileItIsInUse)
{
    TempWorkDir work;
    EXPECT_EQ(ElementsStatusText(), QString());
    // The text appears once this file exists and takes its date from the content; the trailing
    // newline must not reach the status line.
    work.write("config-files/Elements.shipped", "2026-01-03\n");
    EXPECT_EQ(ElementsStatusText(), "Shipped comet elements of 2026-01-03 (no download yet)");
}

} // namespace
