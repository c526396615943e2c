// The CCD rules of the comparison-star assistant on the LT frame, with a
// local APASS copy that puts catalogue stars on stars of the frame: the
// brightest, saturated star is never suggested; a star with a neighbour in
// its sky ring ranks below an isolated one of the same magnitude; "Pick
// suggested" measures exactly what clicks on the same stars measure.
#include "ccd/ccdsession.h"
#include "ccd/ccdsuggest.h"
#include "imaging/fitsread.h"
#include "imaging/imagestats.h"
#include "imaging/skycoords.h"
#include "stars/stardata.h"
#include "support/fakeserver.h"
#include "support/localcatalogue.h"
#include "support/scripteddialogs.h"
#include "support/vizieranswers.h"
#include "support/workdir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The LT frame in a session, with the overlay read from a local APASS copy
// holding `stars` (and nothing from the network).
class LtFrame {
public:
    explicit LtFrame(const QList<LtStar>& stars)
    {
        PointServicesAt(server);
        const FitsImageFile f = ReadFitsImage(testData(kLtFrame));
        EXPECT_EQ(f.status, FitsImageFile::Status::Image);
        session.image = f.image;
        session.header = f.header;
        const ImageStatistics st = ImageStats(session.image);
        session.skyLevel = st.sky;
        saturation = st.saturation;
        QList<LocalApassStar> local;
        for (const LtStar& s : stars) {
            const auto w = PixToWorld(f.header, s.x, s.y);
            EXPECT_TRUE(w.has_value());
            local << LocalApassStar { w->ra, w->de, s.v + s.bv, s.v };
        }
        WriteLocalApass(work, local);
        const StarSelection sel = StarData(f.header, 16.0, 1, {});
        EXPECT_EQ(sel.failure, StarSelection::Failure::None);
        for (const CatalogStar& c : sel.stars)
            session.starlist << SessionStar { c.x, c.y, c.mag, c.bv, c.bvText() };
        EXPECT_EQ(server.requestCount(), 0);
    }

    ClickInput click(int R) const
    {
        ClickInput in;
        in.mode = MeasureMode::Stars;
        in.radius.px = R;
        in.limit = saturation;
        in.centroid = true;
        in.place = { "2024/09/15", "00:10", 14.5, 46.0, "APASS V mag" };
        return in;
    }
    // The starlist index of the star nearest to (x, y).
    int indexAt(double x, double y) const
    {
        int best = -1;
        double bestD = 1e9;
        for (int i = 0; i < session.starlist.size(); ++i) {
            const double d = std::hypot(session.starlist[i].x - x, session.starlist[i].y - y);
            if (d < bestD) {
                best = i;
                bestD = d;
            }
        }
        return best;
    }

    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    CcdSession session;
    double saturation = 0.0;
};

// The pixel of the largest value: the core of the frame's brightest star.
LtStar brightest()
{
    const FitsImageFile f = ReadFitsImage(testData(kLtFrame));
    const auto it = std::max_element(f.image.pixels.cbegin(), f.image.pixels.cend());
    const auto at = int(it - f.image.pixels.cbegin());
    return { double(at % f.image.cols), double(at / f.image.cols), 11.0, 0.6 };
}

} // namespace

// Whatever the aperture and however many stars are asked for, the star
// whose core holds the frame's largest value is never suggested; the
// isolated ones are.
TEST(CcdSuggest, BrightestSaturatedStarIsNeverSuggested)
{
    QList<LtStar> stars(std::begin(kLtStars), std::end(kLtStars));
    stars << brightest();
    LtFrame frame(stars);
    ASSERT_EQ(frame.session.starlist.size(), 6);
    const int bright = frame.indexAt(stars.back().x, stars.back().y);
    for (const int R : { 4, 8, 12 }) {
        SCOPED_TRACE(R);
        const CcdSuggestions got
            = SuggestSessionStars(frame.session, { R, frame.saturation, true }, 6);
        EXPECT_TRUE(got.facts[bright].measurable);
        EXPECT_GE(got.facts[bright].peak, 0.8 * frame.saturation);
        EXPECT_TRUE(got.scores[bright].vetoed);
        EXPECT_FALSE(got.scores[bright].suggested);
        EXPECT_EQ(got.suggested().size(), 5);
        // Clear of neighbours in the smaller apertures (the 12-pixel one
        // reaches 28 pixels out, where the frame has faint stars).
        for (int i = 0; i < 6; ++i)
            if (i != bright && R <= 8) {
                EXPECT_EQ(got.facts[i].neighboursInAperture + got.facts[i].neighboursInRing, 0);
                EXPECT_GE(got.facts[i].snr, 50.0);
            }
    }
}

// Two isolated stars given the same magnitude and colour score alike; a
// catalogue star put into the sky ring of the brighter-looking one (16
// pixels off, between the aperture of 8 and the outer box of 18) costs it
// 2 points and its place ahead of the other.
TEST(CcdSuggest, NeighbourInTheSkyRingRanksBelow)
{
    const LtStar a { kLtStars[0].x, kLtStars[0].y, 13.3, 0.65 };
    const LtStar b { kLtStars[3].x, kLtStars[3].y, 13.3, 0.65 };
    const LtStar ringStar { a.x + 16, a.y, 15.5, 0.65 };
    {
        LtFrame alone({ a, b });
        const CcdSuggestions got
            = SuggestSessionStars(alone.session, { 8, alone.saturation, true }, 2);
        const int ia = alone.indexAt(a.x, a.y), ib = alone.indexAt(b.x, b.y);
        EXPECT_NEAR(got.scores[ia].score - got.scores[ia].reasons.back().points,
            got.scores[ib].score - got.scores[ib].reasons.back().points, 1e-9); // without Spread
    }
    LtFrame crowded({ a, b, ringStar });
    const CcdSuggestions got
        = SuggestSessionStars(crowded.session, { 8, crowded.saturation, true }, 3);
    const int ia = crowded.indexAt(a.x, a.y), ib = crowded.indexAt(b.x, b.y);
    EXPECT_EQ(got.facts[ia].neighboursInRing, 1);
    EXPECT_EQ(got.facts[ia].neighboursInAperture, 0);
    EXPECT_EQ(got.facts[ib].neighboursInRing, 0);
    EXPECT_LT(got.scores[ia].score, got.scores[ib].score);
    EXPECT_LT(got.scores[ib].rank, got.scores[ia].rank);
    bool said = false;
    for (const SuggestReason& r : got.scores[ia].reasons)
        said = said
            || (r.rule == SuggestRule::Crowding && r.text == "1 other star(s) in the sky ring");
    EXPECT_TRUE(said);
}

// "Pick suggested" on the frame gives the records, marks and measured-star
// map that right clicks on the same stars in the same order give; the
// saturated star is not among them and a Shift-click un-picks a suggestion.
TEST(CcdSuggest, PickSuggestedMeasuresAsClicksDo)
{
    QList<LtStar> stars(std::begin(kLtStars), std::end(kLtStars));
    stars << brightest();
    LtFrame frame(stars);
    CcdSession picked = frame.session;
    const CcdSession::SuggestPick pick = picked.pickSuggested(frame.click(8), 5);
    EXPECT_TRUE(pick.messages.isEmpty());
    ASSERT_EQ(pick.picked.size(), 5);
    EXPECT_FALSE(pick.picked.contains(frame.indexAt(stars.back().x, stars.back().y)));
    EXPECT_EQ(pick.scores.size(), 6);

    CcdSession clicked = frame.session;
    for (int i : pick.picked) {
        ClickInput in = frame.click(8);
        in.x = clicked.starlist[i].x;
        in.y = clicked.starlist[i].y;
        EXPECT_TRUE(clicked.click(in).message.isEmpty());
    }
    ASSERT_EQ(picked.refstars.size(), 5);
    EXPECT_EQ(picked.refstars, clicked.refstars);
    EXPECT_EQ(picked.marks, clicked.marks);
    EXPECT_EQ(picked.measured, clicked.measured);
    for (const RefStar& r : picked.refstars)
        EXPECT_TRUE(std::isfinite(r.value) && r.source == "APASS V mag");

    ClickInput unpick = frame.click(8);
    unpick.x = picked.starlist[pick.picked[0]].x;
    unpick.y = picked.starlist[pick.picked[0]].y;
    unpick.shift = true;
    picked.click(unpick);
    EXPECT_EQ(picked.refstars.size(), 4);
}

namespace {

void addStar(ImageArray& a, double xc, double yc, double peak)
{
    for (int row = int(yc) - 8; row <= int(yc) + 8; ++row)
        for (int col = int(xc) - 8; col <= int(xc) + 8; ++col)
            a(row, col)
                += float(peak * std::exp(-(std::pow(col - xc, 2) + std::pow(row - yc, 2)) / 4.5));
}

} // namespace

// Stars of the image that the catalogue lacks: one in the sky ring and one
// in the aperture (7 pixels out, within R + 2 = 10) are found; a lone hot pixel and the star's own
// bright wings are not.
TEST(CcdSuggest, NeighboursOnTheImage)
{
    const std::tuple<const char*, double, double, double, int, int> cases[] = {
        { "isolated", 0, 0, 0, 0, 0 },
        { "in_the_sky_ring", 15, 3, 300, 0, 1 },
        { "in_the_aperture", 7, 0, 2000, 1, 0 },
        { "hot_pixel", 15, 3, -1, 0, 0 },
    };
    for (const auto& [name, dx, dy, peak, inAperture, inRing] : cases) {
        SCOPED_TRACE(name);
        CcdSession s;
        s.image = ImageArray::zeros(200, 200);
        // Sky 100 with a fixed pattern of +-5 for a noise level.
        for (int i = 0; i < int(s.image.pixels.size()); ++i)
            s.image.pixels[i] = 100.0f + float((i * 7919) % 11 - 5);
        s.skyLevel = 100.0;
        addStar(s.image, 100, 100, 20000);
        if (peak > 0)
            addStar(s.image, 100 + dx, 100 + dy, peak);
        else if (peak < 0)
            s.image(int(100 + dy), int(100 + dx)) += 5000.0f;
        s.starlist = { { 100, 100, 12.0, 0.6, {} } };
        const CcdStarFacts f = MeasureStarFacts(s, 0, { 8, 1e9, true });
        ASSERT_TRUE(f.measurable) << f.unmeasurable.toStdString();
        EXPECT_EQ(f.neighboursInAperture, inAperture);
        EXPECT_EQ(f.neighboursInRing, inRing);
    }
}

// The comet's aperture counts as a neighbour: on the star it rules the star
// out, in its sky ring it costs points.
TEST(CcdSuggest, TheCometIsNoComparisonStar)
{
    CcdSession s;
    s.image = ImageArray::zeros(200, 200);
    for (int i = 0; i < int(s.image.pixels.size()); ++i)
        s.image.pixels[i] = 100.0f + float((i * 7919) % 11 - 5);
    s.skyLevel = 100.0;
    addStar(s.image, 100, 100, 20000);
    s.starlist = { { 100, 100, 12.0, 0.6, {} } };
    s.cometClick = PixelPoint { 101, 99 };
    EXPECT_EQ(MeasureStarFacts(s, 0, { 8, 1e9, true }).neighboursInAperture, 1);
    s.cometClick = PixelPoint { 115, 100 };
    EXPECT_EQ(MeasureStarFacts(s, 0, { 8, 1e9, true }).neighboursInRing, 1);
    s.cometClick = PixelPoint { 160, 100 };
    const CcdStarFacts far = MeasureStarFacts(s, 0, { 8, 1e9, true });
    EXPECT_EQ(far.neighboursInAperture + far.neighboursInRing, 0);
}
