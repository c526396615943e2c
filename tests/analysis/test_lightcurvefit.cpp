// The light-curve fit: exact lines, the dispersion, asymmetry, the minimum
// rows, the observer offsets, real NEOWISE and Hale-Bopp fits, the formula
// text lines and the saving of formulas.
#include "analysis/lightcurvefit.h"

#include "analysis/analyzerstate.h"
#include "analysisfixtures.h"
#include "catalogue/cataloguefiles.h"
#include "records/obsfiles.h"
#include "support/scripteddialogs.h"

#include <Eigen/Dense>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Makes a row for the fit, which works on logr and the magnitude. The days matter only for the
// printed range and for the split at perihelion, so most callers leave them at 1.
AnalysisRow fitRow(double r, double y, double days = 1, const QString& observer = "AAA")
{
    AnalysisRow row = Row(days, y, "vis", observer);
    row.r = r;
    row.logr = std::log10(r);
    return row;
}

// Starts from the initial settings and overrides only the listed ones, each given as index and
// value, so a test shows just what it depends on.
AnalysisSettings settingsWith(std::initializer_list<std::pair<int, double>> values)
{
    AnalysisSettings s = InitialSettings();
    for (const auto& [i, v] : values)
        s[i] = v;
    return s;
}

TEST(Fit, PointsOnAnExactLine)
{
    // The model is m = H0 + 2.5 n log10(r), so a slope of 10 per unit of log10(r) means n = 4. The
    // days are r * 10 - 20, which puts the ends of the fitted range at -15 for r 0.5 and 5 for r
    // 2.5.
    AnalysisRows rows;
    for (double r : { 0.5, 0.8, 1.0, 1.7, 2.5 })
        rows << fitRow(r, 6.0 + 10.0 * std::log10(r), r * 10 - 20);
    const AnalysisResult got = Analysis(rows, InitialSettings());
    ASSERT_EQ(got.fits.size(), 1);
    EXPECT_NEAR(got.fits[0].h0, 6.0, 1e-12);
    EXPECT_NEAR(got.fits[0].n, 4.0, 1e-12);
    EXPECT_NEAR(got.fits[0].dispersion, 0.0, 1e-12);
    EXPECT_EQ(got.fits[0].count, 5);
    EXPECT_EQ(got.fits[0].from, -15);
    EXPECT_EQ(got.fits[0].to, 5);
    const QStringList text = FitResultText(got.fits[0]);
    // The exact spacing matters, because this text goes into the formula box and is read back by
    // the formula reader.
    EXPECT_EQ(text,
        (QStringList {
            "H0= 6.00 mag, n= 4.00 [ -15.0,    5.0]", "(number:    5, +/-: 0.00 mag)" }));
}

TEST(Fit, DispersionIsTheRmsResidualForFreeAndFixedSlopes)
{
    const AnalysisRows rows = { fitRow(0.5, 4.0), fitRow(1.0, 6.3), fitRow(1.5, 7.1),
        fitRow(2.0, 9.2), fitRow(3.0, 10.4) };
    QList<double> x, y;
    for (const AnalysisRow& row : rows) {
        x << row.logr;
        y << row.mag;
    }
    // The rows do not lie on a line, so the residuals are real, and the reference is computed by a
    // separate least squares routine of the fixtures.
    const LineFit ref = IndependentFit(x, y);
    const FitResult free = Analysis(rows, InitialSettings()).fits.at(0);
    EXPECT_NEAR(free.dispersion, ref.rms, 1e-12);
    // The fixed slope equal to the free one prints the same +/-.
    const FitResult fixed
        = Analysis(rows, settingsWith({ { kFixedSlope, 1 }, { kSlopeValue, free.n } })).fits.at(0);
    // Holding the slope at its best value must lead back to the same H0. The dispersion agrees
    // only if its divisor is the same in both modes, so it must not depend on how many parameters
    // were free.
    EXPECT_NEAR(fixed.h0, free.h0, 1e-9);
    EXPECT_NEAR(fixed.dispersion, free.dispersion, 1e-12);
    EXPECT_EQ(FitResultText(fixed)[1], FitResultText(free)[1]);
}

TEST(Fit, MinimumRowsAndDistinctDistances)
{
    // A fit needs three rows in either mode. A free slope also needs two different distances,
    // since rows at a single r leave the slope undetermined; a fixed slope leaves only H0 to find
    // and works with one distance.
    const struct {
        const char* name;
        AnalysisRows rows;
        bool fixedSlope;
        bool fitted;
    } cases[] = {
        { "free_two_rows", { fitRow(1, 5), fitRow(2, 6) }, false, false },
        { "free_one_r", { fitRow(1, 5), fitRow(1, 6), fitRow(1, 7) }, false, false },
        { "free_three_rows_two_r", { fitRow(1, 5), fitRow(1, 6), fitRow(2, 7) }, false, true },
        { "fixed_one_r", { fitRow(1, 5), fitRow(1, 6), fitRow(1, 7) }, true, true },
        { "fixed_two_rows", { fitRow(1, 5), fitRow(2, 6) }, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnalysisResult got
            = Analysis(c.rows, settingsWith({ { kFixedSlope, c.fixedSlope ? 1.0 : 0.0 } }));
        EXPECT_EQ(got.fits.size(), c.fitted ? 1 : 0);
        // The row count is reported even when no fit was possible, so that the caller can say how
        // many rows there were.
        ASSERT_EQ(got.counts.size(), 1);
        EXPECT_EQ(got.counts[0].rows, c.rows.size());
    }
}

TEST(Fit, AsymmetryFitsBothSidesWithFreeSlopes)
{
    // The two sides lie on different exact lines: H0 5 with slope 10, so n = 4, before perihelion,
    // and H0 7 with slope 7.5, so n = 3, after it. One common fit could not recover either.
    AnalysisRows rows;
    for (double d : { -40.0, -30.0, -20.0, -10.0 })
        rows << fitRow(1 + std::abs(d) / 20, 5.0 + 10.0 * std::log10(1 + std::abs(d) / 20), d);
    for (double d : { 0.5, 10.0, 20.0, 40.0, 60.0 })
        rows << fitRow(1 + d / 20, 7.0 + 7.5 * std::log10(1 + d / 20), d);
    // The fixed slope is not used with asymmetry.
    const AnalysisResult got
        = Analysis(rows, settingsWith({ { kAsymmetry, 1 }, { kFixedSlope, 1 } }));
    ASSERT_EQ(got.fits.size(), 2);
    EXPECT_NEAR(got.fits[0].h0, 5.0, 1e-9);
    EXPECT_NEAR(got.fits[0].n, 4.0, 1e-9);
    // The fitted ranges meet at perihelion: the first side ends at 0 although its last row is at
    // -10, and the second starts at 0 although its first row is at 0.5.
    EXPECT_EQ(got.fits[0].from, -40);
    EXPECT_EQ(got.fits[0].to, 0);
    EXPECT_EQ(got.fits[0].count, 4);
    EXPECT_NEAR(got.fits[1].n, 3.0, 1e-9);
    EXPECT_EQ(got.fits[1].from, 0);
    EXPECT_EQ(got.fits[1].to, 60);
    EXPECT_EQ(got.fits[1].count, 5);
    // A side with too few rows gives no result.
    const AnalysisResult oneSide = Analysis(rows.mid(2), settingsWith({ { kAsymmetry, 1 } }));
    ASSERT_EQ(oneSide.fits.size(), 1);
    // Dropping the first two rows leaves the days -20 and -10 before perihelion, too few for a
    // fit. The only result is then the side after perihelion, so the first fit in the list is not
    // necessarily the side before it.
    EXPECT_EQ(oneSide.fits[0].from, 0);
    EXPECT_EQ(oneSide.counts[0].rows, 2);
    // ... and says why, in a line the formula reader skips.
    EXPECT_EQ(oneSide.unfitted,
        QStringList { "(before perihelion not fitted: 2 observations, 2 different values of r; "
                      "a fit needs at least 3 observations with 2 different values of r)" });
    EXPECT_TRUE(got.unfitted.isEmpty());
    // The explanation stands in parentheses like the other result lines, so the formula reader
    // neither takes it for a formula nor reports it as a bad line.
    QStringList bad;
    EXPECT_TRUE(AdditionalFormulas(oneSide.unfitted.join(u'\n'), &bad).isEmpty());
    EXPECT_TRUE(bad.isEmpty());
}

// Two observers a constant -0.5 and +0.5 mag off a true curve H0 6, n 4,
// on disjoint ranges of r.
AnalysisRows twoObservers()
{
    AnalysisRows rows;
    for (double r = 0.6; r < 1.2; r += 0.05)
        rows << fitRow(r, 6.0 + 10.0 * std::log10(r) - 0.5, 1, "AAA");
    for (double r = 1.5; r < 2.6; r += 0.1)
        rows << fitRow(r, 6.0 + 10.0 * std::log10(r) + 0.5, 1, "BBB");
    return rows;
}

TEST(ObserverOffsets, RecoverTheTrueCurve)
{
    const AnalysisRows rows = twoObservers();
    const FitResult plain = Analysis(rows, InitialSettings()).fits.at(0);
    // The observer near the Sun is 0.5 mag too bright and the one farther out 0.5 mag too faint.
    // With no shared distances the plain fit takes this step for a steeper slope, which is the
    // error the offsets have to remove.
    EXPECT_GT(std::abs(plain.n - 4.0), 0.5);
    const FitResult fit
        = Analysis(rows, settingsWith({ { kObserverOffsets, 1 }, { kOffsetMinimum, 5 } }))
              .fits.at(0);
    ASSERT_EQ(fit.offsets.size(), 2);
    // The offsets sum to zero over the rows (12 and 11 rows).
    const double balance = fit.offsets[0].offset * fit.offsets[0].count
        + fit.offsets[1].offset * fit.offsets[1].count;
    EXPECT_NEAR(balance, 0.0, 1e-9);
    EXPECT_NEAR(fit.n, 4.0, 1e-9);
    // The offsets are fixed only up to a common shift, which the zero sum over the rows settles.
    // With 12 and 11 rows they are -11/23 and 12/23, about -0.478 and 0.522, and H0 becomes 5.978
    // instead of 6. The slope and the difference of 1 mag are not affected, so only those are
    // compared with the true curve here.
    EXPECT_NEAR(fit.offsets[1].offset - fit.offsets[0].offset, 1.0, 1e-9);
    EXPECT_NEAR(fit.dispersion, 0.0, 1e-9);
    // Equal row counts make the true curve the balanced one.
    AnalysisRows even = rows.mid(0, 11) + rows.mid(12);
    const FitResult exact
        = Analysis(even, settingsWith({ { kObserverOffsets, 1 }, { kOffsetMinimum, 5 } }))
              .fits.at(0);
    // One row of AAA was left out above, so both observers have 11 rows. The zero sum is then met
    // by -0.5 and 0.5 themselves, and H0 comes out as exactly 6.
    EXPECT_NEAR(exact.h0, 6.0, 1e-9);
    EXPECT_NEAR(exact.n, 4.0, 1e-9);
    EXPECT_NEAR(exact.offsets[0].offset, -0.5, 1e-9);
    EXPECT_NEAR(exact.offsets[1].offset, 0.5, 1e-9);
    EXPECT_EQ(FitResultText(exact).at(2), QStringLiteral("(observer AAA: -0.50 mag, 11 obs)"));
    // With a fixed slope too.
    const FitResult fixed = Analysis(even,
        settingsWith({ { kObserverOffsets, 1 }, { kOffsetMinimum, 5 }, { kFixedSlope, 1 },
            { kSlopeValue,
                4 } })).fits.at(0);
    EXPECT_NEAR(fixed.h0, 6.0, 1e-9);
    EXPECT_NEAR(fixed.offsets[1].offset, 0.5, 1e-9);
}

TEST(ObserverOffsets, SingleObserverOrTooFewRowsGiveThePlainFit)
{
    AnalysisRows rows;
    for (const AnalysisRow& row : twoObservers())
        if (row.observer == u"BBB")
            rows << row;
    // Moving one row off the line gives the fit a dispersion above zero, so the comparisons below
    // are not between perfect fits.
    rows[3].mag += 0.2;
    const FitResult plain = Analysis(rows, InitialSettings()).fits.at(0);
    const FitResult one
        = Analysis(rows, settingsWith({ { kObserverOffsets, 1 }, { kOffsetMinimum, 5 } }))
              .fits.at(0);
    ASSERT_EQ(one.offsets.size(), 1);
    // With one observer the zero sum over the rows leaves no offset but 0, so the result must
    // equal the plain fit.
    EXPECT_NEAR(one.offsets[0].offset, 0.0, 1e-9);
    EXPECT_NEAR(one.h0, plain.h0, 1e-9);
    EXPECT_NEAR(one.n, plain.n, 1e-9);
    EXPECT_NEAR(one.dispersion, plain.dispersion, 1e-12);
    // Off: the plain fit; below the minimum: no offsets.
    const FitResult off
        = Analysis(twoObservers(), settingsWith({ { kOffsetMinimum, 5 } })).fits.at(0);
    EXPECT_TRUE(off.offsets.isEmpty());
    const FitResult few = Analysis(
        twoObservers(), settingsWith({ { kObserverOffsets, 1 }, { kOffsetMinimum, 50 } }))
                              .fits.at(0);
    // Neither observer reaches 50 rows, so no one gets an offset and H0 must be identical to that
    // of the plain fit, not just close to it.
    EXPECT_TRUE(few.offsets.isEmpty());
    EXPECT_EQ(few.h0, Analysis(twoObservers(), InitialSettings()).fits.at(0).h0);
}

// The rows of a real comet after the redraw, filtered for the fit.
AnalysisRows fittedRows(AnalyzerState& state, const QString& designation)
{
    // Follows the steps of the program: load the comet, read its local observation file, redraw,
    // then filter over the full date range of the rows. The caller must have written the catalogue
    // and the observation file, and the file must give at least one row, because the limits are
    // used without a check.
    state.entry.LoadComet(designation);
    RedrawInput in;
    in.lines = *ObsFileUpdate(QStringLiteral("local"), designation, {});
    in.newData = true;
    state.redraw(in);
    const auto limits = getranges(state.rows, kAxisDate);
    return filtered_obs(magparams(state.entry.magparams), state.rows, state.perihelions,
        state.settings, state.kinds, state.observers, state.returns,
        { kAxisDate, limits->from, limits->to }, state.corrections(1))
        .included;
}

// Compares a fit with the separate least squares routine on the same rows. It holds only for a
// free slope without observer offsets, and the rows must be exactly those that were fitted.
void expectIndependentFit(const AnalysisRows& rows, const FitResult& fit)
{
    QList<double> x, y;
    for (const AnalysisRow& row : rows) {
        x << row.logr;
        y << row.mag;
    }
    const LineFit ref = IndependentFit(x, y);
    EXPECT_NEAR(fit.h0, ref.h0, 1e-9);
    EXPECT_NEAR(fit.n, ref.n, 1e-9);
    EXPECT_NEAR(fit.dispersion, ref.rms, 1e-9);
    EXPECT_EQ(fit.count, rows.size());
}

TEST(RealFits, Neowise)
{
    TempWorkDir work;
    WriteCatalogue(work);
    work.write(QStringLiteral("comet-data/C2020F3.dat"),
        dataFile(QStringLiteral("records/C2020F3_NEOWISE_COBS_export_2020-07-10.dat")));
    AnalyzerState state;
    const AnalysisRows rows = fittedRows(state, QStringLiteral("C/2020 F3"));
    ASSERT_EQ(rows.size(), 203);
    // The rows of the fit are m - 5 log(dist).
    EXPECT_NEAR(rows[0].mag, state.rows[0].mag - 5 * std::log10(state.rows[0].dist), 1e-12);
    const AnalysisResult got = Analysis(rows, state.settings);
    ASSERT_EQ(got.fits.size(), 1);
    expectIndependentFit(rows, got.fits[0]);
    RecordProperty("neowise", FitResultText(got.fits[0]).join(u' ').toStdString());
    std::printf("NEOWISE: %s\n", qPrintable(FitResultText(got.fits[0]).join(u' ')));

    // Asymmetry: the test's own split at days <= 0 / > 0.
    state.settings[kAsymmetry] = 1;
    const AnalysisResult two = Analysis(rows, state.settings);
    AnalysisRows before, after;
    for (const AnalysisRow& row : rows)
        (row.days <= 0 ? before : after) << row;
    // A side without rows adds no fit, so the expected number depends on whether the data reach
    // across perihelion.
    ASSERT_EQ(two.fits.size(), before.isEmpty() || after.isEmpty() ? 1 : 2);
    // The side after perihelion comes last in the list. The checks below rely on that side having
    // rows, since they read its first one.
    const FitResult& last = two.fits.last();
    EXPECT_EQ(last.count, after.size());
    expectIndependentFit(after, last);
    // The largest day is searched for, so the check does not rely on the order of the rows.
    double maxDays = after[0].days;
    for (const AnalysisRow& row : after)
        maxDays = std::max(maxDays, row.days);
    EXPECT_EQ(last.from, 0.0);
    EXPECT_EQ(last.to, maxDays);
    if (!before.isEmpty()) {
        EXPECT_EQ(two.fits[0].count, before.size());
        EXPECT_EQ(two.fits[0].to, 0.0);
    }
    for (const FitResult& side : two.fits)
        std::printf("NEOWISE asymmetric: %s\n", qPrintable(FitResultText(side).join(u' ')));
}

// Constrained least squares solved independently (QR of the full design
// matrix with the offset of the last observer eliminated).
TEST(RealFits, HaleBopp)
{
    TempWorkDir work;
    WriteHaleBopp(work);
    AnalyzerState state;
    const AnalysisRows rows = fittedRows(state, QStringLiteral("C/1995 O1"));
    ASSERT_GT(rows.size(), 2000);
    const FitResult plain = Analysis(rows, state.settings).fits.at(0);
    expectIndependentFit(rows, plain);
    std::printf("Hale-Bopp: %s\n", qPrintable(FitResultText(plain).join(u' ')));

    state.settings[kObserverOffsets] = 1;
    // Only observers with at least this many rows get an offset of their own; the others are
    // fitted with none.
    state.settings[kOffsetMinimum] = 10;
    const FitResult offsets = Analysis(rows, state.settings).fits.at(0);
    ASSERT_GE(offsets.offsets.size(), 2);
    // The plain fit is the special case in which all offsets are zero, so the extra freedom can
    // only lower the sum of squares or leave it as it is.
    EXPECT_LE(offsets.dispersion, plain.dispersion);
    std::printf("Hale-Bopp with observer offsets: H0 %.4f n %.4f +/- %.4f (%lld observers with "
                "their own offset; plain fit H0 %.4f n %.4f +/- %.4f)\n",
        offsets.h0, offsets.n, offsets.dispersion, static_cast<long long>(offsets.offsets.size()),
        plain.h0, plain.n, plain.dispersion);

    // Independent: unknowns H0, a, b_1..b_{k-1}; b_k = -sum(n_j b_j)/n_k.
    const int k = static_cast<int>(offsets.offsets.size());
    QMap<QString, int> index;
    QList<double> counts;
    for (int j = 0; j < k; ++j) {
        // The columns follow the order of the offsets in the result, so the solution can be
        // compared entry by entry.
        index[offsets.offsets[j].observer] = j;
        counts << offsets.offsets[j].count;
    }
    Eigen::MatrixXd design = Eigen::MatrixXd::Zero(rows.size(), k + 1);
    Eigen::VectorXd y(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        design(i, 0) = 1.0;
        // The factor 2.5 belongs to the column, which makes the second unknown n itself and not
        // the slope 2.5 n.
        design(i, 1) = 2.5 * rows[i].logr;
        y(i) = rows[i].mag;
        // A row of an observer without an offset has only the H0 and n columns filled. It still
        // takes part in the fit and pulls on the common curve.
        if (!index.contains(rows[i].observer))
            continue;
        const int j = index[rows[i].observer];
        if (j < k - 1) {
            design(i, 2 + j) += 1.0;
        } else {
            // The last observer has no column. Its offset is replaced by minus the weighted sum of
            // the others, so each of its rows enters all their columns. With two observers of 12
            // and 11 rows, a row of the second would get -12/11 in the column of the first.
            for (int m = 0; m < k - 1; ++m)
                design(i, 2 + m) -= counts[m] / counts[k - 1];
        }
    }
    const Eigen::VectorXd p = design.colPivHouseholderQr().solve(y);
    EXPECT_NEAR(offsets.h0, p(0), 1e-7);
    EXPECT_NEAR(offsets.n, p(1), 1e-7);
    for (int j = 0; j < k - 1; ++j)
        EXPECT_NEAR(offsets.offsets[j].offset, p(2 + j), 1e-7);
}

TEST(FormulaText, RoundTrips)
{
    // The values are the fields of a fit in order: H0, n, dispersion, count, from, to and no
    // offsets. Only the first line of the text is a formula.
    const auto fit = ReadFormulaText(FitResultText({ 5.23, 3.45, 0.1, 12, -120, 80, {} })[0]);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->h0.toDouble(), 5.23);
    EXPECT_EQ(fit->n.toDouble(), 3.45);
    // The reader returns the numbers as texts, which lets a saved formula keep the digits the user
    // typed.
    EXPECT_EQ(fit->from.toDouble(), -120);
    EXPECT_EQ(fit->to.toDouble(), 80);
    const QString stored = StoredFormulaText("7.5", "5.2", "inf", "inf");
    EXPECT_EQ(stored, QStringLiteral("H0=7.5   mag, n=5.2   [inf, inf]"));
    const auto open = FormulaFromText(stored, "-");
    ASSERT_TRUE(open);
    // An open end is written as inf and becomes -9999 or 9999 days when the formula is made ready
    // for use.
    EXPECT_EQ(open->from, -9999);
    EXPECT_EQ(open->to, 9999);
    EXPECT_EQ(ElementFormulaText(7.5, 5.2), QStringLiteral("H0= 7.50 mag, n= 5.20 [inf, inf]"));
    const struct {
        const char* line;
        bool ok;
    } cases[] = { { "H0=6 mag, n=4 [-10, 10]", true }, { "H0=6mag,n=4[inf,inf]", true },
        { "H0=nan mag, n=4 [inf, inf]", false }, { "H0=6 mag, n=inf [inf, inf]", false },
        { "H0=6 mag, n=4 [soon, 10]", false }, { "H0=6 mag, n=4", false },
        { "(number: 5, +/-: 0.1 mag)", false }, { "n=4 [1, 2]", false } };
    // Spaces are optional, but the comma, the units and the bracketed limits are not. The word inf
    // is accepted for a limit and refused for H0 or n, which have to be finite numbers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ReadFormulaText(QString::fromLatin1(c.line)).has_value(), c.ok);
    }
}

TEST(FormulaText, AdditionalBoxSkipsResultLinesAndNamesBadOnes)
{
    QStringList bad;
    const FormulaList got
        = AdditionalFormulas("H0= 6.00 mag, n= 4.00 [ -15.0,    5.0]\n(number:    5, +/-: 0.00 "
                             "mag)\n(observer AAA: -0.50 mag, 11 obs)\n\nH0=7 mag n=3\nnonsense\n",
            &bad);
    // The result lines in parentheses and the empty line are passed over in silence. The line with
    // H0=7 has no comma and no limits, so it is returned as bad together with the plain word, and
    // one bad line does not stop the good one from being read.
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].style, QStringLiteral("--"));
    EXPECT_EQ(got[0].from, -15);
    EXPECT_EQ(bad, (QStringList { "H0=7 mag n=3", "nonsense" }));
}

class SaveFormulas : public testing::Test {
protected:
    TempWorkDir work;
    // C/2020 F10 begins with the text C/2020 F1, so a comparison by prefix would delete its line
    // when F1 is saved.
    const QByteArray before
        = "C/2020 F10,1,2,inf,inf\nC/2020 F3,7.5,5.2,inf,inf\n2P,11.5,6.0,-10,10\n";
};

TEST_F(SaveFormulas, OtherCometsKeptOnlyThisCometReplaced)
{
    work.write("config-files/MagParams.dat", before);
    const SaveOutcome got = SaveMagParams("C/2020 F1",
        "H0= 6.00 mag, n= 4.00 [ -15.0,    5.0]\n(number:    5, +/-: 0.00 mag)\n(observer AAA: "
        "-0.50 mag, 11 obs)\nH0=7 mag, n=3 [inf, inf]\n");
    EXPECT_TRUE(got.saved);
    EXPECT_EQ(got.title, QStringLiteral("Success"));
    EXPECT_EQ(got.message, QStringLiteral("Magnitude parameters saved"));
    // Both formulas of the box are stored, one per line, with the digits as typed: 6.00 stays 6.00
    // and 7 stays 7. The lines already in the file keep their order and content.
    EXPECT_EQ(work.read("config-files/MagParams.dat"),
        before + "C/2020 F1,6.00,4.00,-15.0,5.0\nC/2020 F1,7,3,inf,inf\n");
    EXPECT_TRUE(SaveMagParams("C/2020 F3", "H0=1 mag, n=2 [inf, inf]").saved);
    // The old line of F3 is taken out and the new one is added at the end, so a saved comet moves
    // behind the others.
    EXPECT_EQ(work.read("config-files/MagParams.dat"),
        "C/2020 F10,1,2,inf,inf\n2P,11.5,6.0,-10,10\nC/2020 F1,6.00,4.00,-15.0,5.0\nC/2020 "
        "F1,7,3,inf,inf\nC/2020 F3,1,2,inf,inf\n");
}

TEST_F(SaveFormulas, RefusedWithoutWriting)
{
    work.write("config-files/MagParams.dat", before);
    // In the first two cases a single bad line refuses the whole box, even after a valid formula.
    // In the last one the box has no formula at all, and saving it must not remove the line that
    // F3 already has.
    const struct {
        const char* name;
        QString box;
        QString message;
    } cases[] = {
        { "not_a_formula", "H0=6 mag, n=4 [inf, inf]\nbright comet\n",
            "Not a formula line: bright comet" },
        { "non_finite", "H0=inf mag, n=4 [inf, inf]\n",
            "Not a formula line: H0=inf mag, n=4 [inf, inf]" },
        { "empty", "\n(number: 3, +/-: 0.2 mag)\n", "Fill all required fields!" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveOutcome got = SaveMagParams("C/2020 F3", c.box);
        EXPECT_FALSE(got.saved);
        EXPECT_EQ(got.title, QStringLiteral("Errors were encountered"));
        EXPECT_EQ(got.message, c.message);
        EXPECT_EQ(work.read("config-files/MagParams.dat"), before);
    }
}

TEST_F(SaveFormulas, UnreadableFileIsNotRewritten)
{
    // A path that exists but cannot be read as a file.
    ASSERT_TRUE(QDir(work.path()).mkpath("config-files/MagParams.dat/kept"));
    const SaveOutcome got = SaveMagParams("C/2020 F3", "H0=1 mag, n=2 [inf, inf]");
    EXPECT_FALSE(got.saved);
    EXPECT_EQ(got.message,
        QStringLiteral("./config-files/MagParams.dat cannot be read; nothing was saved."));
    // The directory with its content must survive. Taking an unreadable file for a missing one
    // would write a new file with this comet only and lose the formulas of the others.
    EXPECT_TRUE(QDir(work.path() + "/config-files/MagParams.dat/kept").exists());
}

TEST_F(SaveFormulas, MissingFileIsCreated)
{
    // The folder is created beforehand and only the file is missing. This counts as an empty list,
    // unlike a path that exists but cannot be read.
    ASSERT_TRUE(QDir(work.path()).mkpath("config-files"));
    EXPECT_TRUE(SaveMagParams("2P", "H0=11.5 mag, n=6 [inf, inf]").saved);
    EXPECT_EQ(work.read("config-files/MagParams.dat"), "2P,11.5,6,inf,inf\n");
}

} // namespace
