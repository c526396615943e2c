// The facts the CCD rules of the comparison-star assistant need, measured on
// the image for each overlay star the way a right click in "Measure Stars"
// would measure it: centroid from the catalogue position, the aperture of the
// chosen radius, the sky of its square ring. Only measures; picking is
// CcdSession::pickSuggested.
#pragma once

#include "ccd/ccdsession.h"
#include "observation/compstarrules.h"

#include <QList>

// What the measurement needs besides the session's image and stars.
struct CcdSuggestInput {
    int R = 0; // aperture radius, pixels
    double saturation = 0.0; // the "Saturation level"
    bool centroid = true; // the "Centroid" box
};

// The facts of overlay star `index` of `session.starlist`:
// - unmeasurable: no catalogue magnitude (50), a click or an aperture off
//   the image, a centroid that lands more than R pixels from the catalogue
//   position (on another star), no sky, no positive net count;
// - peak: the largest pixel with weight in the aperture;
// - S/N = net / sqrt(net + n sigma^2), with n the aperture's area in pixels
//   and sigma the sky noise (1.4826 x the median absolute deviation of the
//   square ring); pixel values are taken as counts of one electron (the
//   window knows no gain);
// - neighbours: other overlay stars and the comet's aperture centre (when
//   the comet was measured) within R + 2 pixels of the centre (in the
//   aperture) or inside the outer sky box (in the ring); and stars of
//   the image: local maxima at least 3 pixels from the centre standing out
//   by more than 5 sigma above the median of the pixels at their distance
//   from the centre (so the star's own wings do not count), with a
//   neighbouring pixel above 2.5 sigma (so a single hot pixel does not
//   count), and not within 3 pixels of a counted overlay star.
CcdStarFacts MeasureStarFacts(const CcdSession& session, int index, const CcdSuggestInput& in);

// Every overlay star scored by the CCD rules and the best `count` suggested
// (SuggestCcd over the facts, the image diagonal for the spread).
struct CcdSuggestions {
    QList<CcdStarFacts> facts;
    QList<SuggestScore> scores;
    QList<int> suggested() const; // indices into starlist, by rank
};
CcdSuggestions SuggestSessionStars(const CcdSession& session, const CcdSuggestInput& in, int count);
