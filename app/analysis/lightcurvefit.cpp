/*
 * Fits H0 and n to magnitude rows by least squares, and converts such formulas between numbers,
 * display lines and stored lines. Analysis reads the settings, splits the rows at perihelion when
 * asked and gives each part to FitRows, which solves for H0, the slope and the observer offsets
 * together. ReadFormulaText is the one parser of formula lines: FormulaFromText turns its texts
 * into numbers, while SaveMagParams stores the texts themselves. The lines FitResultText adds
 * below a formula start with a parenthesis, which both box readers skip, so a whole result can
 * stand in a text box.
 */
#include "analysis/lightcurvefit.h"

#include "catalogue/cataloguefiles.h"
#include "common/textfile.h"
#include "records/obsfiles.h"

#include <Eigen/Dense>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Sorting comes first because std::unique only collapses neighbours: 0.3, 0.1, 0.3 sorts to 0.1,
// 0.3, 0.3 and counts as 2. The comparison is exact, so values that differ in the last bit count
// apart.
int distinctLogr(const AnalysisRows& rows)
{
    std::vector<double> values;
    values.reserve(rows.size());
    for (const AnalysisRow& row : rows)
        values.push_back(row.logr);
    std::sort(values.begin(), values.end());
    return static_cast<int>(std::unique(values.begin(), values.end()) - values.begin());
}

// Stops at the first row that differs from row 0, so no sort is needed where only yes or no
// matters. With no rows the loop body does not run, rows[0] is not read and the answer is false.
bool twoDistinctLogr(const AnalysisRows& rows)
{
    for (const AnalysisRow& row : rows)
        if (row.logr != rows[0].logr)
            return true;
    return false;
}

void printRows(const AnalysisRows& rows)
{
    std::printf("TypeError in working_list\n");
    for (const AnalysisRow& row : rows)
        std::printf("  days %.2f logr %.4f mag %.2f %s\n", row.days, row.logr, row.mag,
            qPrintable(row.observer));
    std::fflush(stdout);
}

} // namespace

std::optional<FitResult> FitRows(
    const AnalysisRows& rows, std::optional<double> slope, int minOffsetRows)
{
    const int count = static_cast<int>(rows.size());
    // A free slope needs two different logr, since at a single value any change of n can be made
    // up by H0. The count check also guarantees that rows[0] exists further down.
    if (count < 3 || (!slope && !twoDistinctLogr(rows)))
        return std::nullopt;

    // The offset column of every row (-1: the shared b = 0): observers with
    // at least minOffsetRows rows, in order of first appearance.
    std::vector<int> offsetOf(rows.size(), -1);
    QStringList offsetObservers;
    std::vector<int> offsetCounts;
    // Two passes are needed because an observer's total is known only after all rows have been
    // seen. The first numbers the observers and counts their rows, the second hands out columns.
    // With a minimum of 2 and rows by A, B, A the counts are 2 and 1, so offsetOf becomes 0, -1,
    // 0.
    if (minOffsetRows > 0) {
        QHash<QString, int> id;
        std::vector<int> perObserver;
        std::vector<int> idOf(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const auto it = id.constFind(rows[i].observer);
            if (it == id.constEnd()) {
                idOf[i] = static_cast<int>(perObserver.size());
                id.insert(rows[i].observer, idOf[i]);
                perObserver.push_back(0);
            } else {
                idOf[i] = it.value();
            }
            ++perObserver[idOf[i]];
        }
        std::vector<int> column(perObserver.size(), -1);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int o = idOf[i];
            if (perObserver[o] < minOffsetRows)
                continue;
            // The name and count are appended in the same step that opens the column, so
            // offsetObservers, offsetCounts and the matrix columns share one index.
            if (column[o] < 0) {
                column[o] = static_cast<int>(offsetCounts.size());
                offsetObservers << rows[i].observer;
                offsetCounts.push_back(perObserver[o]);
            }
            offsetOf[i] = column[o];
        }
    }
    const int k = static_cast<int>(offsetCounts.size());
    const int m = slope ? 1 : 2; // H0, and the slope when it is free

    // Normal equations, accumulated row by row in blocks: A (H0 and the
    // slope), B (those against each offset) and the diagonal D of the
    // offsets (their row counts), with right-hand sides u and v. Each row
    // touches A, u and at most one column of B, D and v.
    double a00 = 0, a01 = 0, a11 = 0, u0 = 0, u1 = 0;
    Eigen::MatrixXd b = Eigen::MatrixXd::Zero(m, k);
    Eigen::VectorXd d = Eigen::VectorXd::Zero(k);
    Eigen::VectorXd v = Eigen::VectorXd::Zero(k);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The factor 2.5 goes into x, so the second unknown is n itself. A fixed slope moves its
        // term to the left side: n = 4 at logr 0.2 gives x = 0.5, and y is the magnitude minus 2.
        const double x = 2.5 * rows[i].logr;
        const double y = slope ? rows[i].mag - *slope * x : rows[i].mag;
        a00 += 1.0;
        a01 += x;
        a11 += x * x;
        u0 += y;
        u1 += x * y;
        const int c = offsetOf[i];
        if (c >= 0) {
            b(0, c) += 1.0;
            // With a fixed slope b has a single row, so row index 1 exists only when m is 2.
            if (m == 2)
                b(1, c) += x;
            d(c) += 1.0;
            v(c) += y;
        }
    }
    Eigen::MatrixXd system(m, m);
    Eigen::VectorXd right(m);
    if (m == 2) {
        system << a00, a01, a01, a11;
        right << u0, u1;
    } else {
        system << a00;
        right << u0;
    }
    // With the constraint sum_k d_k b_k = 0 (multiplier l), the offsets are
    // b = D^-1 (v - B' p) - l and l = (sum v - s' p) / M with s = B 1 and
    // M = sum d; what is left for p is the small system S p = r.
    double total = 0.0, sumV = 0.0;
    Eigen::VectorXd s = Eigen::VectorXd::Zero(m);
    // Without offsets total would be 0 and the divisions would give NaN. With them each d is at
    // least minOffsetRows, hence above 0, and can be inverted.
    if (k > 0) {
        const Eigen::VectorXd dInverse = d.cwiseInverse();
        total = d.sum();
        sumV = v.sum();
        s = b.rowwise().sum();
        system -= b * dInverse.asDiagonal() * b.transpose() - s * s.transpose() / total;
        right -= b * dInverse.cwiseProduct(v) - s * (sumV / total);
    }
    // A rank below m means the rows cannot separate the unknowns. That can happen even with
    // different logr: if A observed at one r only, B at another, and both have offsets, the
    // offsets can hide any change of slope.
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(system);
    if (lu.rank() < m)
        return std::nullopt;
    const Eigen::VectorXd p = lu.solve(right);
    Eigen::VectorXd offsets = Eigen::VectorXd::Zero(k);
    if (k > 0) {
        // The constraint is weighted by row counts: if A with 10 rows lies 0.1 above the curve, B
        // with 5 rows lies 0.2 below it.
        const double multiplier = (sumV - s.dot(p)) / total;
        offsets = (v - b.transpose() * p).cwiseQuotient(d).array() - multiplier;
    }
    if (!p.allFinite() || !offsets.allFinite())
        return std::nullopt;

    FitResult fit;
    fit.h0 = p(0);
    fit.n = slope ? *slope : p(1);
    fit.count = count;
    double sum = 0.0;
    fit.from = rows[0].days;
    fit.to = rows[0].days;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const AnalysisRow& row = rows[i];
        const int c = offsetOf[i];
        // Rows without a column take offset 0, as they did in the equations, so the residuals
        // belong to the model that was solved.
        const double model = fit.h0 + 2.5 * fit.n * row.logr + (c >= 0 ? offsets(c) : 0.0);
        sum += (row.mag - model) * (row.mag - model);
        fit.from = std::min(fit.from, row.days);
        fit.to = std::max(fit.to, row.days);
    }
    // Divides by the row count, not by the degrees of freedom: residuals 0.1, -0.1, 0.2 and -0.2
    // give sqrt(0.10 / 4), about 0.16.
    fit.dispersion = std::sqrt(sum / count);
    for (int j = 0; j < k; ++j)
        fit.offsets << ObserverOffset { offsetObservers[j], offsets(j), offsetCounts[j] };
    if (!std::isfinite(fit.dispersion))
        return std::nullopt;
    return fit;
}

// With asymmetry the fixed-slope settings are not read, as each side is fitted with a free slope.
// A count is added for each side tried, fitted or not, so fits can be shorter than counts and the
// two lists must not be matched by index.
AnalysisResult Analysis(const AnalysisRows& rows, const AnalysisSettings& settings)
{
    AnalysisResult out;
    // The minimum is raised to 2, because a single row could be fitted away by its own offset.
    const int minOffset = settings.value(kObserverOffsets) != 0
        ? std::max(2, static_cast<int>(settings.value(kOffsetMinimum, 10)))
        : 0;
    if (settings.value(kAsymmetry) == 0) {
        std::optional<double> slope;
        if (settings.value(kFixedSlope) != 0)
            slope = settings.value(kSlopeValue, 4.0);
        const auto fit = FitRows(rows, slope, minOffset);
        out.counts << FitCount { static_cast<int>(rows.size()), fit ? 0 : distinctLogr(rows) };
        if (fit)
            out.fits << *fit;
        return out;
    }

    AnalysisRows before, after;
    double first = 0.0, last = 0.0;
    // Day 0 goes to the side before perihelion. first and last start from row 0 and not from 0.0,
    // which would stretch a range that lies wholly on one side.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        (rows[i].days <= 0 ? before : after) << rows[i];
        first = i == 0 ? rows[i].days : std::min(first, rows[i].days);
        last = i == 0 ? rows[i].days : std::max(last, rows[i].days);
    }
    for (int side = 0; side < 2; ++side) {
        const AnalysisRows& part = side == 0 ? before : after;
        if (part.isEmpty())
            continue;
        auto fit = FitRows(part, std::nullopt, minOffset);
        out.counts << FitCount { static_cast<int>(part.size()), fit ? 0 : distinctLogr(part) };
        if (!fit) {
            printRows(part);
            out.unfitted << QStringLiteral(
                "(%1 perihelion not fitted: %2 observations, %3 different "
                "values of r; a fit needs at least 3 observations with 2 "
                "different values of r)")
                                .arg(side == 0 ? QStringLiteral("before") : QStringLiteral("after"))
                                .arg(part.size())
                                .arg(distinctLogr(part));
            continue;
        }
        // Replaces the day limits of the part's own rows so that the two formulas meet at 0
        // without a gap: sides reaching from -40 to -10 and from 25 to 60 become [-40, 0] and [0,
        // 60].
        fit->from = side == 0 ? first : 0.0;
        fit->to = side == 0 ? 0.0 : last;
        out.fits << *fit;
    }
    return out;
}

QString StoredFormulaText(
    const QString& h0, const QString& n, const QString& from, const QString& to)
{
    // The negative width pads on the right, so the text 4.5 gets two blanks after it.
    return QStringLiteral("H0=%1 mag, n=%2 [%3, %4]").arg(h0, -5).arg(n, -5).arg(from, to);
}

namespace {

QString fixed(double value, int width, int decimals)
{
    // A positive width pads on the left, so 4.5 with width 5 and 2 decimals gets one blank before
    // 4.50. Width 0 adds no padding, and longer numbers are not cut.
    return QStringLiteral("%1").arg(value, width, 'f', decimals);
}

} // namespace

QString ElementFormulaText(double h0, double n)
{
    return QStringLiteral("H0=%1 mag, n=%2 [inf, inf]").arg(fixed(h0, 5, 2), fixed(n, 5, 2));
}

QStringList FitResultText(const FitResult& fit)
{
    QStringList lines;
    lines << QStringLiteral("H0=%1 mag, n=%2 [%3, %4]")
                 .arg(fixed(fit.h0, 5, 2), fixed(fit.n, 5, 2), fixed(fit.from, 6, 1),
                     fixed(fit.to, 6, 1));
    lines << QStringLiteral("(number:%1, +/-:%2 mag)")
                 .arg(fixed(fit.count, 5, 0), fixed(fit.dispersion, 5, 2));
    for (const ObserverOffset& o : fit.offsets)
        lines << QStringLiteral("(observer %1: %2 mag, %3 obs)")
                     .arg(o.observer.trimmed(), fixed(o.offset, 0, 2))
                     .arg(o.count);
    return lines;
}

// Strips the line down to its separators and splits on those: "H0= 4.50 mag, n= 4.00 [ -40.0,
// 60.0]" shrinks to "4.50,4.00[-40.0,60.0", which gives two texts on each side of the bracket.
std::optional<FormulaTexts> ReadFormulaText(const QString& line)
{
    QString t = line;
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    if (!t.startsWith(QStringLiteral("H0=")))
        return std::nullopt;
    for (const char* word : { "H0=", "mag", "n=", "]" })
        t.remove(QString::fromLatin1(word));
    const qsizetype bracket = t.indexOf(u'[');
    if (bracket < 0)
        return std::nullopt;
    const QStringList head = t.left(bracket).split(u',');
    const QStringList days = t.mid(bracket + 1).split(u',');
    if (head.size() != 2 || days.size() != 2)
        return std::nullopt;
    auto finite = [](const QString& text) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok && std::isfinite(v);
    };
    auto day = [&](const QString& text) { return text == u"inf" || finite(text); };
    if (!finite(head[0]) || !finite(head[1]) || !day(days[0]) || !day(days[1]))
        return std::nullopt;
    return FormulaTexts { head[0], head[1], days[0], days[1] };
}

std::optional<Formula> FormulaFromText(const QString& line, const QString& style)
{
    const auto texts = ReadFormulaText(line);
    if (!texts)
        return std::nullopt;
    Formula f;
    f.h0 = texts->h0.toDouble();
    f.n = texts->n.toDouble();
    f.from = texts->from == u"inf" ? -9999.0 : texts->from.toDouble();
    f.to = texts->to == u"inf" ? 9999.0 : texts->to.toDouble();
    f.style = style;
    return f;
}

FormulaList AdditionalFormulas(const QString& box, QStringList* bad)
{
    FormulaList out;
    for (const QString& raw : SplitLines(box)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'('))
            continue;
        const auto f = line.startsWith(QStringLiteral("H0="))
            ? FormulaFromText(line, QStringLiteral("--"))
            : std::nullopt;
        if (f)
            out << *f;
        else if (bad)
            *bad << line;
    }
    return out;
}

// Every line of the box is checked before the file is touched, so one bad line leaves the stored
// formulas as they were. A box without formulas is refused too, and therefore cannot be used to
// delete a comet's entries.
SaveOutcome SaveMagParams(const QString& designation, const QString& box)
{
    const QString error = QStringLiteral("Errors were encountered");
    QStringList formulas;
    for (const QString& raw : SplitLines(box)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'('))
            continue;
        const auto texts = ReadFormulaText(line);
        if (!texts)
            return { false, error, QStringLiteral("Not a formula line: ") + line };
        formulas << QStringList { designation, texts->h0, texts->n, texts->from, texts->to }.join(
            u',');
    }
    if (formulas.isEmpty())
        return { false, error, QStringLiteral("Fill all required fields!") };

    QStringList kept;
    // A missing file simply means there is nothing to keep. An existing file that cannot be read
    // must stop the save, or the rewrite would drop the lines of the other comets.
    if (QFileInfo::exists(kMagParamsPath)) {
        const auto text = readTextFile(kMagParamsPath);
        if (!text)
            return { false, error,
                QStringLiteral("%1 cannot be read; nothing was saved.").arg(kMagParamsPath) };
        for (const QString& line : SplitLines(*text))
            if (line.section(u',', 0, 0) != designation)
                kept << line;
    }
    // The new formulas go after the kept lines, so a comet that is saved again moves to the end of
    // the file.
    QString out;
    for (const QString& line : kept + formulas)
        out += line + u'\n';
    QString why;
    if (!writeTextAtomic(kMagParamsPath, out, &why))
        return { false, error,
            QStringLiteral("%1 could not be written: %2").arg(kMagParamsPath, why) };
    return { true, QStringLiteral("Success"), QStringLiteral("Magnitude parameters saved") };
}
