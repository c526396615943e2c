// The comparison-star assistant: the rules observers are taught for
// choosing comparison stars, in one table with their thresholds and the
// reasons behind them, the scoring of visual chart stars and CCD overlay
// stars by those rules, the choice of the suggested stars, and the comet
// magnitude the visual rules compare with.
//
// Suggestions only advise: nothing here picks a star. The visual window
// labels the suggested stars and lists their reasons; the CCD window's
// "Pick suggested" clicks the suggested stars for the observer, who can
// un-pick any of them.
//
// Where the thresholds come from (the common rules of the observing
// handbooks; the table below carries each one's reason as its text):
// - The ICQ's guidance on visual comet photometry (D. W. E. Green, "Guide
//   to Observing Comets", ICQ special issue, and the ICQ's notes on
//   comparison-star sources): comparison stars as close as possible in
//   brightness to the comet, ideally one brighter and one fainter and not
//   more than about a magnitude away (we allow 1.5); colour index B-V near
//   the comet's, red stars (B-V above about +1.1, late K and M) avoided;
//   stars near the comet and, without an extinction correction, at the
//   comet's altitude; magnitudes from visual-band photometry (Johnson V,
//   Tycho-2 V from BT and VT, APASS V) rather than photographic or
//   red-band catalogues.
// - The same rules in the comet sections' handbooks (e.g. the BAA Comet
//   Section's observing guide): bracket the comet, avoid red stars.
// - For CCD work, the AAVSO CCD Observing Manual and the usual aperture
//   photometry practice: keep the peak well inside the detector's linear
//   range (we ask for 80 % of the saturation level), keep other stars out
//   of the aperture and the sky ring, a signal-to-noise ratio of 50 or more
//   (0.02 mag) and never below 20 (0.05 mag); comet CCD guides (ICQ, the
//   pro-am comet groups) ask for comparison stars of nearly solar colour,
//   since the comet's dust reflects sunlight (the Sun's B-V is 0.65; we
//   take +/- 0.3); comparison stars spread over the field average out
//   flat-field errors.
#pragma once

#include <QList>
#include <QString>
#include <optional>

// The rules, visual first.
enum class SuggestRule {
    Magnitude, // visual: within 1.5 mag of the comet's expected magnitude
    Bracket, // visual: the suggestions bracket the comet
    Colour, // visual: B-V between 0.0 and +1.0
    RedStar, // visual: B-V above +1.1 (a red star)
    Distance, // visual: closer to the comet is better
    Altitude, // visual: altitude near the comet's when extinction applies
    Catalogue, // visual: visual-band magnitudes
    Saturation, // CCD: peak below 80 % of the saturation level
    Crowding, // CCD: no other star in the aperture or the sky ring
    SignalToNoise, // CCD: S/N in the chosen aperture
    SolarColour, // CCD: B-V within 0.3 of the Sun's
    Spread, // CCD: the picked stars spread over the field
};

enum class SuggestKind { Visual, Ccd };

// One rule of the table.
struct SuggestRuleInfo {
    SuggestRule rule;
    SuggestKind kind;
    const char* name; // short name in lists ("Magnitude")
    double limit; // the rule's threshold (unit in `threshold`)
    double limit2; // its second threshold; 0 where it has none
    double points; // the most points the rule gives a star
    bool veto; // a star failing the rule is never suggested
    const char* threshold; // the thresholds as the user reads them
    const char* reason; // why observers follow the rule
};

// The whole table, in the order of SuggestRule.
const QList<SuggestRuleInfo>& SuggestRules();
const SuggestRuleInfo& RuleOf(SuggestRule rule);
// The table as text, one rule a line: "Name: threshold - reason".
QString SuggestRulesText(SuggestKind kind);

// What one rule said about one star: the points it gave (negative for a
// fault), whether it rules the star out, and the reason as text.
struct SuggestReason {
    SuggestRule rule = SuggestRule::Magnitude;
    double points = 0.0;
    bool veto = false;
    QString text;
};

// A star's score: the sum of its reasons' points; vetoed when a veto rule
// failed. `suggested` and `rank` (1 = best, 0 = not suggested) are set by
// the choice of the suggestions; `index` is the star's place in the input.
struct SuggestScore {
    int index = -1;
    double score = 0.0;
    bool vetoed = false;
    bool suggested = false;
    int rank = 0;
    QList<SuggestReason> reasons;
    // "score 4.3: + within 0.4 mag of the comet; ..." for a tooltip.
    QString summary() const;
};

// The indices of the suggested stars, best rank first. `scores` is in input
// order (scores[i].index == i), as SuggestVisual and SuggestCcd give it.
QList<int> SuggestedByRank(const QList<SuggestScore>& scores);

// ---- Visual ------------------------------------------------------------

// What the chart knows about a star.
struct VisualStarFacts {
    double mag = 0.0; // visual-band magnitude (Tycho-2: V from BT and VT)
    std::optional<double> bv; // Johnson B-V; none when the catalogue has none
    bool visualBand = true; // the magnitude is visual-band photometry
    QString catalogue; // "Tycho-2", "APASS", ... for the reason texts
    double distance = 0.0; // from the comet, degrees
    std::optional<double> altitude; // degrees; none when unknown
};

// What the visual rules compare with.
struct VisualContext {
    double cometMag = 0.0; // expected comet magnitude; NaN when unknown
    double maxDistance = 1.0; // degrees: the chart's half diagonal
    bool extinction = false; // an extinction season is chosen
    double cometAlt = 0.0; // degrees
};

// The visual rules on one star (Magnitude, Colour, RedStar, Distance,
// Altitude, Catalogue, in that order). With an unknown comet magnitude the
// Magnitude rule gives nothing and rules nothing out.
SuggestScore ScoreVisualStar(const VisualStarFacts& star, const VisualContext& context);

// Every star scored (in input order) and the best `count` stars that no
// veto rules out marked suggested, ranked by score (ties: the earlier
// star). Bracketing: when the suggestions hold no star brighter (or none
// fainter) than the comet and an allowed one exists, the best such star
// replaces the lowest-ranked suggestion on the other side; every
// suggestion then carries a Bracket reason saying its side.
QList<SuggestScore> SuggestVisual(
    const QList<VisualStarFacts>& stars, const VisualContext& context, int count);

// Johnson V of a Tycho-2 star from VT and BT (ESA 1997, Hipparcos and
// Tycho catalogues vol. 1, sect. 1.3): V = VT - 0.090 (BT - VT).
double TychoV(double vt, double bt);

// The chart label of a magnitude, in tenths without the point, as on
// variable-star charts: 9.5 -> "95", 10.04 -> "100", 8.96 -> "90".
QString MagLabel(double mag);

// ---- CCD ---------------------------------------------------------------

// What the image says about an overlay star measured in the chosen
// aperture (app/ccd measures it).
struct CcdStarFacts {
    double x = 0.0; // catalogue position on the image, pixels
    double y = 0.0;
    double mag = 0.0; // catalogue magnitude
    bool measurable = false; // aperture on the image, sky and net flux found
    QString unmeasurable; // why not, for the reason text
    double peak = 0.0; // largest pixel in the aperture
    double saturation = 0.0; // the saturation level of the window
    int neighboursInAperture = 0; // other stars (catalogue or image) in the aperture
    int neighboursInRing = 0; // in the sky boxes round it
    double snr = 0.0; // signal-to-noise ratio in the aperture
    std::optional<double> bv; // B-V; none when the catalogue has none
};

// The CCD rules on one star (Saturation, Crowding, SignalToNoise,
// SolarColour, in that order); an unmeasurable star is vetoed.
SuggestScore ScoreCcdStar(const CcdStarFacts& star);

// Every star scored and the best `count` allowed stars suggested, chosen
// one after another: each next choice is the star whose score plus its
// Spread points (up to 1 point, full when its nearest chosen star is at
// least a third of the image diagonal away) is highest (ties: the earlier
// star). `diagonal` is the image diagonal in pixels.
QList<SuggestScore> SuggestCcd(const QList<CcdStarFacts>& stars, double diagonal, int count);

// ---- The comet ---------------------------------------------------------

// The comet's expected total magnitude at a UT date "YYYY/MM/DD" and time
// "HH:MM": the element set chosen for the moment (comet::FindElements,
// with the MagParams.dat formula for the date when there is one, otherwise
// the element line's H0 and n), computed with m = H0 + 5 log delta +
// 2.5 n log r. Nothing when the comet, its elements or the texts cannot be
// used.
std::optional<double> ExpectedCometMag(
    const QString& destig, const QString& date, const QString& time);

// "Expected comet mag.: 9.3" (one decimal), or "Expected comet mag.: n/a".
QString ExpectedMagText(std::optional<double> mag);
