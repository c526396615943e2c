#include "imaging/imagestats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Below this many values the selection runs on a copy of all of them.
constexpr std::size_t kDirectLimit = 1 << 16;
// Histogram bins: the top 20 bits of an order-preserving key of the float.
constexpr int kShift = 12;
constexpr std::size_t kBins = std::size_t(1) << (32 - kShift);

// Maps a float to an unsigned key with the same order (for non-NaN values).
inline std::uint32_t orderKey(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// Ranks in ascending order, with where each result goes.
struct RankList {
    std::vector<std::size_t> sorted; // ascending ranks
    std::vector<std::size_t> target; // index in the caller's order
};

RankList sortRanks(const std::vector<std::size_t>& ranks, std::size_t count)
{
    RankList r;
    r.target.resize(ranks.size());
    for (std::size_t i = 0; i < ranks.size(); ++i)
        r.target[i] = i;
    std::sort(r.target.begin(), r.target.end(),
        [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
    for (std::size_t i : r.target)
        r.sorted.push_back(std::min(ranks[i], count - 1));
    return r;
}

// Values of ascending ranks in `v`, selecting on the part not yet ordered so
// that every nth_element works on a shrinking range.
void selectNested(std::vector<float>& v, const std::vector<std::size_t>& ranks,
    const std::vector<std::size_t>& target, std::vector<double>& out)
{
    std::size_t done = 0; // v[0, done) hold the `done` smallest values, in order
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        const std::size_t k = ranks[i];
        if (k >= done) {
            const auto from = v.begin() + std::ptrdiff_t(done);
            if (k == done)
                std::iter_swap(from, std::min_element(from, v.end()));
            else
                std::nth_element(from, v.begin() + std::ptrdiff_t(k), v.end());
            done = k + 1;
        }
        out[target[i]] = v[k];
    }
}

void selectDirect(const float* data, std::size_t size, std::size_t count, const RankList& r,
    std::vector<double>& out)
{
    std::vector<float> v;
    v.reserve(count);
    for (std::size_t i = 0; i < size; ++i)
        if (std::isfinite(data[i]))
            v.push_back(data[i]);
    selectNested(v, r.sorted, r.target, out);
}

// The histogram of the finite values' keys; also their count and maximum.
struct Histogram {
    std::vector<std::uint32_t> counts;
    std::size_t count = 0;
    float max = -std::numeric_limits<float>::infinity();
};

Histogram histogram(const float* data, std::size_t size)
{
    Histogram h;
    h.counts.assign(kBins, 0);
    for (std::size_t i = 0; i < size; ++i) {
        const float v = data[i];
        if (!std::isfinite(v))
            continue;
        ++h.counts[orderKey(v) >> kShift];
        h.max = std::max(h.max, v);
    }
    for (std::uint32_t c : h.counts)
        h.count += c;
    return h;
}

// Narrows each rank to its histogram bin, gathers the values of those few
// bins in one more pass, and selects inside each bin.
void selectInBins(const float* data, std::size_t size, const std::vector<std::uint32_t>& counts,
    const RankList& r, std::vector<double>& out)
{
    const std::size_t nr = r.sorted.size();
    std::vector<std::uint32_t> binOf(nr, 0);
    std::vector<std::size_t> binStart(nr, 0);
    std::size_t cum = 0, i = 0;
    for (std::size_t b = 0; b < kBins && i < nr; ++b) {
        const std::size_t next = cum + counts[b];
        for (; i < nr && r.sorted[i] < next; ++i) {
            binOf[i] = std::uint32_t(b);
            binStart[i] = cum;
        }
        cum = next;
    }

    std::vector<std::uint8_t> slotOf(kBins, 0);
    std::vector<std::vector<float>> slots;
    for (std::size_t k = 0; k < nr; ++k)
        if (slotOf[binOf[k]] == 0) {
            slots.emplace_back().reserve(counts[binOf[k]]);
            slotOf[binOf[k]] = std::uint8_t(slots.size());
        }
    for (std::size_t k = 0; k < size; ++k) {
        const float v = data[k];
        if (!std::isfinite(v))
            continue;
        if (const std::uint8_t s = slotOf[orderKey(v) >> kShift])
            slots[s - 1].push_back(v);
    }

    for (std::size_t s = 0; s < slots.size(); ++s) {
        std::vector<std::size_t> local, target;
        for (std::size_t k = 0; k < nr; ++k)
            if (slotOf[binOf[k]] == s + 1) {
                local.push_back(r.sorted[k] - binStart[k]);
                target.push_back(r.target[k]);
            }
        selectNested(slots[s], local, target, out);
    }
}

// Ranks k and k + 1 around each percentile position p/100 * (count - 1).
struct PercentileRanks {
    std::vector<std::size_t> ranks;
    std::vector<double> fracs;
};

PercentileRanks percentileRanks(const std::vector<double>& p, std::size_t count)
{
    PercentileRanks pr;
    for (double q : p) {
        const double pos = std::clamp(q, 0.0, 100.0) / 100.0 * double(count - 1);
        const std::size_t k = std::min(std::size_t(std::floor(pos)), count - 1);
        pr.ranks.push_back(k);
        pr.ranks.push_back(std::min(k + 1, count - 1));
        pr.fracs.push_back(pos - double(k));
    }
    return pr;
}

std::vector<double> interpolated(const PercentileRanks& pr, const std::vector<double>& v)
{
    std::vector<double> out(pr.fracs.size(), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double lower = v[2 * i], upper = v[2 * i + 1];
        out[i] = pr.fracs[i] > 0.0 ? lower + (upper - lower) * pr.fracs[i] : lower;
    }
    return out;
}

// Mean of the finite values not above `threshold`, branch-free in short
// float blocks added up in double (float precision, as a mean of float
// pixels; the loop vectorises).
double meanNotAbove(const float* data, std::size_t size, double threshold)
{
    // The largest float not above the threshold: for float values,
    // v <= limit exactly when v <= threshold (false for NaN).
    float limit = float(threshold);
    if (double(limit) > threshold)
        limit = std::nextafter(limit, -std::numeric_limits<float>::infinity());
    constexpr float lowest = std::numeric_limits<float>::lowest(); // -inf is left out
    double total = 0.0;
    std::size_t n = 0;
    constexpr std::size_t kBlock = 1024;
    for (std::size_t i = 0; i < size; i += kBlock) {
        const std::size_t end = std::min(size, i + kBlock);
        float blockSum = 0.0f;
        unsigned blockCount = 0;
        for (std::size_t k = i; k < end; ++k) {
            const float v = data[k];
            const bool in = (v <= limit) & (v >= lowest);
            blockSum += in ? v : 0.0f;
            blockCount += in;
        }
        total += blockSum;
        n += blockCount;
    }
    return n ? total / double(n) : 0.0;
}

} // namespace

std::vector<double> RankValues(
    const float* data, std::size_t size, std::size_t count, std::vector<std::size_t> ranks)
{
    std::vector<double> out(ranks.size(), 0.0);
    if (count == 0 || ranks.empty())
        return out;
    const RankList r = sortRanks(ranks, count);
    if (count <= kDirectLimit)
        selectDirect(data, size, count, r, out);
    else
        selectInBins(data, size, histogram(data, size).counts, r, out);
    return out;
}

std::vector<double> Percentiles(const std::vector<float>& values, const std::vector<double>& p)
{
    std::size_t count = 0;
    for (float v : values)
        count += std::isfinite(v) ? 1 : 0;
    if (count == 0)
        return std::vector<double>(p.size(), 0.0);
    const PercentileRanks pr = percentileRanks(p, count);
    return interpolated(pr, RankValues(values.data(), values.size(), count, pr.ranks));
}

ImageStatistics ImageStats(const ImageArray& image)
{
    ImageStatistics s;
    const float* data = image.pixels.data();
    const std::size_t size = image.pixels.size();
    const std::vector<double> p { 5.0, 50.0, 60.0, 99.0 };
    std::vector<double> q;
    if (size <= kDirectLimit) {
        std::size_t count = 0;
        float maxValue = -std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < size; ++i)
            if (std::isfinite(data[i])) {
                ++count;
                maxValue = std::max(maxValue, data[i]);
            }
        if (count == 0)
            return s;
        s.saturation = maxValue;
        const PercentileRanks pr = percentileRanks(p, count);
        q = interpolated(pr, RankValues(data, size, count, pr.ranks));
    } else {
        const Histogram h = histogram(data, size);
        if (h.count == 0)
            return s;
        s.saturation = h.max;
        const PercentileRanks pr = percentileRanks(p, h.count);
        std::vector<double> v(pr.ranks.size(), 0.0);
        selectInBins(data, size, h.counts, sortRanks(pr.ranks, h.count), v);
        q = interpolated(pr, v);
    }
    s.dmin = q[0];
    s.median = q[1];
    s.dmax = q[3];
    s.sky = meanNotAbove(data, size, q[2]);
    return s;
}
