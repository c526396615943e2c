#include "imaging/imagestats.h"

#include "common/parallel.h"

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

// The key of a float's bit pattern, without a branch.
inline std::uint32_t orderKeyOfBits(std::uint32_t u)
{
    return u ^ (std::uint32_t(std::int32_t(u) >> 31) | 0x80000000u);
}

// Bins that hold only keys of infinities and NaNs: the exponent of every
// bit pattern in them is all ones.
constexpr std::size_t kLowFiniteBin = 0x00800000u >> kShift; // first bin of -FLT_MAX
constexpr std::size_t kHighFiniteBin = 0xFF7FFFFFu >> kShift; // last bin of +FLT_MAX

// The pieces the passes over a large image are split into, run side by
// side; every result is the same for any number of pieces.
constexpr std::size_t kPieces = 4;

struct Piece {
    std::size_t begin = 0;
    std::size_t end = 0;
};

Piece pieceOf(std::size_t size, std::size_t k)
{
    return { size * k / kPieces, size * (k + 1) / kPieces };
}

// The histogram of the finite values' keys, and their count.
struct Histogram {
    std::vector<std::uint32_t> counts;
    std::size_t count = 0;
};

void countKeys(const float* data, std::size_t begin, std::size_t end, std::uint32_t* counts)
{
    for (std::size_t i = begin; i < end; ++i) {
        std::uint32_t u;
        std::memcpy(&u, data + i, sizeof u);
        ++counts[orderKeyOfBits(u) >> kShift];
    }
}

Histogram histogram(const float* data, std::size_t size)
{
    Histogram h;
    std::vector<std::vector<std::uint32_t>> parts(kPieces);
    ForEachIndex(qsizetype(kPieces), [&](qsizetype k) {
        parts[std::size_t(k)].assign(kBins, 0);
        const Piece piece = pieceOf(size, std::size_t(k));
        countKeys(data, piece.begin, piece.end, parts[std::size_t(k)].data());
    });
    h.counts = std::move(parts[0]);
    for (std::size_t k = 1; k < kPieces; ++k)
        for (std::size_t b = 0; b < kBins; ++b)
            h.counts[b] += parts[k][b];
    // Infinities and NaNs were counted in bins of their own: left out.
    std::fill(h.counts.begin(), h.counts.begin() + std::ptrdiff_t(kLowFiniteBin), 0u);
    std::fill(h.counts.begin() + std::ptrdiff_t(kHighFiniteBin + 1), h.counts.end(), 0u);
    for (std::uint32_t c : h.counts)
        h.count += c;
    return h;
}

// The float of an order key (the inverse of orderKey).
inline float floatOfKey(std::uint32_t key)
{
    const std::uint32_t u = (key & 0x80000000u) ? (key & 0x7FFFFFFFu) : ~key;
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

constexpr std::size_t kFine = std::size_t(1) << kShift; // keys in one bin

// Histograms of the low key bits inside the bins marked in `slotOf` (slot
// numbers from 1; slot 0 takes every other value and is not used): one pass
// side by side and without branches. A bin's key and the low bits make the
// whole key, so these give the exact values of the ranks in those bins.
std::vector<std::uint32_t> fineCounts(const float* data, std::size_t size,
    const std::vector<std::uint8_t>& slotOf, std::size_t slotCount)
{
    const std::size_t length = (slotCount + 1) * kFine;
    std::vector<std::vector<std::uint32_t>> parts(kPieces);
    ForEachIndex(qsizetype(kPieces), [&](qsizetype k) {
        auto& mine = parts[std::size_t(k)];
        mine.assign(length, 0);
        const Piece piece = pieceOf(size, std::size_t(k));
        const std::uint8_t* slot = slotOf.data();
        std::uint32_t* counts = mine.data();
        for (std::size_t i = piece.begin; i < piece.end; ++i) {
            std::uint32_t u;
            std::memcpy(&u, data + i, sizeof u);
            const std::uint32_t key = orderKeyOfBits(u);
            ++counts[std::size_t(slot[key >> kShift]) * kFine + (key & (kFine - 1))];
        }
    });
    for (std::size_t k = 1; k < kPieces; ++k)
        for (std::size_t j = kFine; j < length; ++j)
            parts[0][j] += parts[k][j];
    return std::move(parts[0]);
}

// The value of rank `local` (0-based) among the values of a slot.
float valueInSlot(const std::uint32_t* fine, std::size_t bin, std::size_t local)
{
    std::size_t cum = 0;
    for (std::size_t j = 0; j < kFine; ++j) {
        cum += fine[j];
        if (local < cum)
            return floatOfKey(std::uint32_t((bin << kShift) | j));
    }
    return floatOfKey(std::uint32_t((bin << kShift) | (kFine - 1)));
}

// Narrows each rank to its histogram bin, then finds its value in one more
// pass over the image from the low key bits of those few bins. With
// `maxOut`, also the largest finite value, from the highest bin that holds
// one.
void selectInBins(const float* data, std::size_t size, const std::vector<std::uint32_t>& counts,
    const RankList& r, std::vector<double>& out, float* maxOut = nullptr)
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
    std::size_t slotCount = 0;
    for (std::size_t k = 0; k < nr; ++k)
        if (slotOf[binOf[k]] == 0)
            slotOf[binOf[k]] = std::uint8_t(++slotCount);
    std::size_t topBin = kHighFiniteBin;
    while (topBin > 0 && counts[topBin] == 0)
        --topBin;
    if (maxOut && slotOf[topBin] == 0)
        slotOf[topBin] = std::uint8_t(++slotCount);

    const std::vector<std::uint32_t> fine = fineCounts(data, size, slotOf, slotCount);
    for (std::size_t k = 0; k < nr; ++k)
        out[r.target[k]] = valueInSlot(
            fine.data() + slotOf[binOf[k]] * kFine, binOf[k], r.sorted[k] - binStart[k]);
    if (maxOut)
        *maxOut = valueInSlot(fine.data() + slotOf[topBin] * kFine, topBin, counts[topBin] - 1);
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
// pixels; the loop vectorises). The blocks are summed side by side and their
// sums added in block order, so the result does not depend on the threads.
double meanNotAbove(const float* data, std::size_t size, double threshold)
{
    // The largest float not above the threshold: for float values,
    // v <= limit exactly when v <= threshold (false for NaN).
    float limit = float(threshold);
    if (double(limit) > threshold)
        limit = std::nextafter(limit, -std::numeric_limits<float>::infinity());
    constexpr float lowest = std::numeric_limits<float>::lowest(); // -inf is left out
    constexpr std::size_t kBlock = 1024;
    const std::size_t blocks = (size + kBlock - 1) / kBlock;
    std::vector<float> sums(blocks);
    std::vector<unsigned> counts(blocks);
    const auto sumBlocks = [&](std::size_t first, std::size_t last) {
        // Whole blocks eight at a time: each block's sum is still added in
        // its own order, but eight sums grow side by side instead of one
        // waiting on the addition before it.
        constexpr std::size_t kLanes = 8;
        std::size_t b = first;
        for (; b + kLanes <= last && (b + kLanes) * kBlock <= size; b += kLanes) {
            float laneSum[kLanes] = {};
            unsigned laneCount[kLanes] = {};
            const float* base = data + b * kBlock;
            for (std::size_t k = 0; k < kBlock; ++k) {
                for (std::size_t l = 0; l < kLanes; ++l) {
                    const float v = base[l * kBlock + k];
                    const bool in = (v <= limit) & (v >= lowest);
                    laneSum[l] += in ? v : 0.0f;
                    laneCount[l] += in;
                }
            }
            for (std::size_t l = 0; l < kLanes; ++l) {
                sums[b + l] = laneSum[l];
                counts[b + l] = laneCount[l];
            }
        }
        for (; b < last; ++b) {
            const std::size_t end = std::min(size, (b + 1) * kBlock);
            float blockSum = 0.0f;
            unsigned blockCount = 0;
            for (std::size_t k = b * kBlock; k < end; ++k) {
                const float v = data[k];
                const bool in = (v <= limit) & (v >= lowest);
                blockSum += in ? v : 0.0f;
                blockCount += in;
            }
            sums[b] = blockSum;
            counts[b] = blockCount;
        }
    };
    if (size <= kDirectLimit) {
        sumBlocks(0, blocks);
    } else {
        ForEachIndex(qsizetype(kPieces), [&](qsizetype k) {
            const Piece piece = pieceOf(blocks, std::size_t(k));
            sumBlocks(piece.begin, piece.end);
        });
    }
    double total = 0.0;
    std::size_t n = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        total += sums[b];
        n += counts[b];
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
        const PercentileRanks pr = percentileRanks(p, h.count);
        std::vector<double> v(pr.ranks.size(), 0.0);
        float maxValue = 0.0f;
        selectInBins(data, size, h.counts, sortRanks(pr.ranks, h.count), v, &maxValue);
        s.saturation = maxValue;
        q = interpolated(pr, v);
    }
    s.dmin = q[0];
    s.median = q[1];
    s.dmax = q[3];
    s.sky = meanNotAbove(data, size, q[2]);
    return s;
}
