#include "stars/zonecatalog.h"

#include "common/numread.h"
#include "common/parallel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

QString ZoneFileName(int k)
{
    return QStringLiteral("%1%2.txt")
        .arg(k < 0 ? QStringLiteral("zm") : QStringLiteral("zp"))
        .arg(std::abs(5 * k));
}

namespace {

QString zonePath(const QString& dir, int k)
{
    QString d = dir;
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d + ZoneFileName(k);
}

// ' ', '\t', '\r', '\v' and '\f' (not the line end): one bit each.
inline bool isBlank(char c)
{
    const unsigned u = static_cast<unsigned char>(c);
    constexpr unsigned long long blanks
        = (1ULL << ' ') | (1ULL << '\t') | (1ULL << '\r') | (1ULL << '\v') | (1ULL << '\f');
    return u <= ' ' && ((blanks >> u) & 1) != 0;
}

// Reads a number that fills a whole field starting at p (before `end`);
// advances p past it. False when the field is not a number.
inline bool readNumber(const char*& p, const char* end, double& value)
{
    if (p < end && *p == '+')
        ++p;
    const auto [ptr, ec] = ReadDecimal(p, end, value);
    if (ec != std::errc() || (ptr < end && !isBlank(*ptr)))
        return false;
    p = ptr;
    return true;
}

// The end of the field at p (the first blank or the line end), eight bytes
// at a time while they lie inside the text (`textEnd`): a word whose bytes
// are all above ' ' holds no blank and no line end.
inline const char* fieldEnd(const char* p, const char* lineEnd, const char* textEnd)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    while (textEnd - p >= 8 && lineEnd - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        // A high bit for every byte below 0x21 (and perhaps for bytes after
        // it), and none when there is none.
        if (((word - ones * 0x21) & ~word & highs) != 0)
            break;
        p += 8;
    }
    while (p < lineEnd && !isBlank(*p))
        ++p;
    return p;
}

// The whole part of a plain decimal field at p: an optional "+", 1 to 9
// digits, optionally a point and digits, then a blank or the line end.
// Nothing for any other field (signs, exponents, text), which is read whole.
inline std::optional<unsigned> plainWholePart(const char* p, const char* end)
{
    if (p < end && *p == '+')
        ++p;
    const char* start = p;
    unsigned whole = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10 && p - start < 9)
        whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == start)
        return std::nullopt;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && static_cast<unsigned char>(*p - '0') < 10)
            ++p;
    }
    if (p < end && !isBlank(*p))
        return std::nullopt;
    return whole;
}

} // namespace

bool catCheck(const QString& dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    for (int k = -18; k <= 17; ++k) {
        const QString path = zonePath(dir, k);
        if (!QFileInfo::exists(path)) {
            std::printf("Missing file: %s\n", qUtf8Printable(path));
            std::fflush(stdout);
            return false;
        }
    }
    return true;
}

QList<int> ZoneRange(double de, double field)
{
    const RaDeBox box(0.0, de, field);
    auto held = [](double d) { return d < -90.0 ? -90.0 : (d > 90.0 ? 89.9999999999 : d); };
    const int lo = int(std::floor(held(box.deLo) / 5.0));
    const int hi = int(std::floor(held(box.deHi) / 5.0));
    QList<int> zones;
    for (int k = lo; k <= hi; ++k)
        if (k >= -18 && k <= 17)
            zones.append(k);
    return zones;
}

RaDeBox::RaDeBox(double ra, double de, double field)
{
    const double f = std::fabs(field);
    deLo = de - f / 2;
    deHi = de + f / 2;
    wrapLo = 1.0;
    wrapHi = 0.0; // empty
    // Half the field along a parallel is f / (2 cos Dec) degrees of RA; the
    // cosine of the box edge nearer the pole keeps the image corners in.
    const double poleward = std::max(std::fabs(deLo), std::fabs(deHi));
    const double halfRa = poleward < 90.0 ? f / (2.0 * std::cos(poleward * M_PI / 180.0)) : 360.0;
    if (!(halfRa < 180.0)) {
        // The box takes in a pole, or every RA: the whole circle. Round a
        // pole the corners of an image reach f / sqrt(2) from the centre.
        raLo = 0.0;
        raHi = 360.0;
        deLo = de - f / M_SQRT2;
        deHi = de + f / M_SQRT2;
        return;
    }
    raLo = ra - halfRa;
    raHi = ra + halfRa;
    if (raLo < 0) {
        wrapLo = raLo + 360.0;
        wrapHi = 360.0;
    } else if (raHi > 360.0) {
        wrapLo = 0.0;
        wrapHi = raHi - 360.0;
    }
}

int FilterRADE(const RaDeBox& box, double ra, double de)
{
    return box.group(ra, de);
}

void ScanZoneText(std::string_view text, const RaDeBox& box, std::vector<QByteArray>& first,
    std::vector<QByteArray>& wrapped)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* lineStart = p;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        p = nl ? nl + 1 : end;

        const char* q = lineStart;
        while (q < lineEnd && isBlank(*q))
            ++q;
        q = fieldEnd(q, lineEnd, end); // field 0, the identifier
        while (q < lineEnd && isBlank(*q))
            ++q;
        if (q >= lineEnd)
            continue;
        // Most lines lie outside the box by their whole degrees of RA: a
        // plain field ("123.456789", digits and a point only) holds a value
        // from its whole part to one more, so it is out when that range
        // misses both RA ranges, without reading the number.
        if (const std::optional<unsigned> whole = plainWholePart(q, lineEnd)) {
            const double lo = *whole, hi = *whole + 1.0;
            if ((hi < box.raLo || lo > box.raHi) && (hi < box.wrapLo || lo > box.wrapHi))
                continue;
        }
        double ra, de;
        if (!readNumber(q, lineEnd, ra))
            continue;
        if (!(ra >= box.raLo && ra <= box.raHi) && !(ra >= box.wrapLo && ra <= box.wrapHi))
            continue;
        while (q < lineEnd && isBlank(*q))
            ++q;
        if (q >= lineEnd || !readNumber(q, lineEnd, de))
            continue;
        const int group = box.group(ra, de);
        if (group == 0)
            continue;
        const char* e = lineEnd;
        while (e > lineStart && e[-1] == '\r')
            --e;
        (group == 1 ? first : wrapped).emplace_back(lineStart, qsizetype(e - lineStart));
    }
}

namespace {

// ScanZoneText over a piece of whole lines, in parts side by side: the
// parts end at line ends and their lines are appended in file order, so
// the records come out as from one scan.
void scanParts(std::string_view text, const RaDeBox& box, std::vector<QByteArray>& first,
    std::vector<QByteArray>& wrapped)
{
    constexpr std::size_t kParts = 4;
    constexpr std::size_t kSmall = std::size_t(1) << 16;
    if (text.size() < kSmall) {
        ScanZoneText(text, box, first, wrapped);
        return;
    }
    std::size_t bounds[kParts + 1] = { 0 };
    for (std::size_t k = 1; k < kParts; ++k) {
        const std::size_t from = std::max(bounds[k - 1], text.size() * k / kParts);
        const std::size_t nl = text.find('\n', from);
        bounds[k] = nl == std::string_view::npos ? text.size() : nl + 1;
    }
    bounds[kParts] = text.size();
    std::vector<QByteArray> partFirst[kParts], partWrapped[kParts];
    ForEachIndex(qsizetype(kParts), [&](qsizetype k) {
        const std::size_t from = bounds[k], to = bounds[k + 1];
        ScanZoneText(text.substr(from, to - from), box, partFirst[k], partWrapped[k]);
    });
    for (std::size_t k = 0; k < kParts; ++k) {
        first.insert(first.end(), std::make_move_iterator(partFirst[k].begin()),
            std::make_move_iterator(partFirst[k].end()));
        wrapped.insert(wrapped.end(), std::make_move_iterator(partWrapped[k].begin()),
            std::make_move_iterator(partWrapped[k].end()));
    }
}

// Scans a zone file read in pieces into one buffer, kept for the next file
// and the next call: plain reads of the page cache are several times quicker
// than the page faults of a mapping. Each piece ends at a line end; the
// part of a line cut at the end of the buffer is moved to its front and
// completed by the next read. False when reading fails.
bool scanFile(QFile& file, const RaDeBox& box, std::vector<QByteArray>& first,
    std::vector<QByteArray>& wrapped)
{
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    thread_local std::vector<char> buffer;
    if (buffer.size() < 2 * kPiece)
        buffer.resize(2 * kPiece);
    std::size_t kept = 0; // the start of a line carried over
    while (true) {
        if (buffer.size() - kept < kPiece)
            buffer.resize(kept + kPiece); // a line longer than the buffer
        const qint64 got = file.read(buffer.data() + kept, qint64(buffer.size() - kept));
        if (got < 0)
            return false;
        const std::size_t filled = kept + std::size_t(got);
        if (got == 0) {
            // The last line, without a line end.
            ScanZoneText(std::string_view(buffer.data(), filled), box, first, wrapped);
            return true;
        }
        const char* lastEnd = static_cast<const char*>(memrchr(buffer.data(), '\n', filled));
        const std::size_t whole = lastEnd ? std::size_t(lastEnd - buffer.data()) + 1 : 0;
        scanParts(std::string_view(buffer.data(), whole), box, first, wrapped);
        kept = filled - whole;
        std::memmove(buffer.data(), buffer.data() + whole, kept);
    }
}

} // namespace

bool ReadZoneRecords(const QString& dir, double ra, double de, double field,
    std::vector<QByteArray>& records, QString* error)
{
    const RaDeBox box(ra, de, field);
    std::vector<QByteArray> first, wrapped;
    bool ok = true;
    for (int k : ZoneRange(de, field)) {
        const QString path = zonePath(dir, k);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            if (error)
                *error = QStringLiteral("Cannot read ") + path;
            ok = false;
            break;
        }
        if (!scanFile(file, box, first, wrapped)) {
            if (error)
                *error = QStringLiteral("Cannot read ") + path;
            ok = false;
            break;
        }
    }
    records.reserve(records.size() + first.size() + wrapped.size());
    for (auto& r : first)
        records.push_back(std::move(r));
    for (auto& r : wrapped)
        records.push_back(std::move(r));
    return ok;
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<double> FieldNumber(std::string_view field)
{
    const char* p = field.data();
    const char* end = p + field.size();
    double v;
    if (p == end || !readNumber(p, end, v) || p != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}
