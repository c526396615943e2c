#include "analysis/lightcurvefit.h"

#include "catalogue/cataloguefiles.h"
#include "common/textfile.h"
#include "records/obsfiles.h"

#include <Eigen/Dense>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int distinctLogr(const AnalysisRows& rows)
{
    QSet<double> values;
    for (const AnalysisRow& row : rows)
        values << row.logr;
    return static_cast<int>(values.size());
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
    if (count < 3 || (!slope && distinctLogr(rows) < 2))
        return std::nullopt;

    // Observers with their own offset: columns 2.. (or 1.. with a fixed
    // slope) of the normal equations.
    QHash<QString, int> column;
    QStringList offsetObservers;
    QList<int> offsetCounts;
    const int base = slope ? 1 : 2;
    if (minOffsetRows > 0) {
        QHash<QString, int> perObserver;
        for (const AnalysisRow& row : rows)
            ++perObserver[row.observer];
        for (const AnalysisRow& row : rows) {
            const int n = perObserver.value(row.observer);
            if (n >= minOffsetRows && !column.contains(row.observer)) {
                column.insert(row.observer, base + static_cast<int>(offsetObservers.size()));
                offsetObservers << row.observer;
                offsetCounts << n;
            }
        }
    }
    const int k = static_cast<int>(offsetObservers.size());
    const int size = base + k;

    // Normal equations N p = u, accumulated row by row. Each row touches
    // H0, the slope and at most one offset column.
    Eigen::MatrixXd normal = Eigen::MatrixXd::Zero(size + 1, size + 1);
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(size + 1);
    for (const AnalysisRow& row : rows) {
        const double x = 2.5 * row.logr;
        const double y = slope ? row.mag - *slope * x : row.mag;
        const int c = column.value(row.observer, -1);
        normal(0, 0) += 1.0;
        rhs(0) += y;
        if (!slope) {
            normal(0, 1) += x;
            normal(1, 1) += x * x;
            rhs(1) += x * y;
        }
        if (c >= 0) {
            normal(0, c) += 1.0;
            if (!slope)
                normal(1, c) += x;
            normal(c, c) += 1.0;
            rhs(c) += y;
        }
    }
    Eigen::MatrixXd full = normal.selfadjointView<Eigen::Upper>();
    // The constraint sum over rows of the offsets = 0 (a Lagrange row).
    for (int j = 0; j < k; ++j) {
        full(size, base + j) = offsetCounts[j];
        full(base + j, size) = offsetCounts[j];
    }
    const int unknowns = k > 0 ? size + 1 : size;
    const Eigen::MatrixXd system = full.topLeftCorner(unknowns, unknowns);
    const Eigen::VectorXd u = rhs.head(unknowns);
    const Eigen::VectorXd p = system.partialPivLu().solve(u);
    // A singular system (the slope or an offset not determined by the rows)
    // shows as a solution that is not finite or does not satisfy it.
    if (!p.allFinite() || (system * p - u).norm() > 1e-8 * (system.norm() * p.norm() + u.norm()))
        return std::nullopt;

    FitResult fit;
    fit.h0 = p(0);
    fit.n = slope ? *slope : p(1);
    fit.count = count;
    double sum = 0.0;
    fit.from = rows[0].days;
    fit.to = rows[0].days;
    for (const AnalysisRow& row : rows) {
        const int c = column.value(row.observer, -1);
        const double model = fit.h0 + 2.5 * fit.n * row.logr + (c >= 0 ? p(c) : 0.0);
        sum += (row.mag - model) * (row.mag - model);
        fit.from = std::min(fit.from, row.days);
        fit.to = std::max(fit.to, row.days);
    }
    fit.dispersion = std::sqrt(sum / count);
    for (int j = 0; j < k; ++j)
        fit.offsets << ObserverOffset { offsetObservers[j], p(base + j), offsetCounts[j] };
    if (!std::isfinite(fit.h0) || !std::isfinite(fit.n) || !std::isfinite(fit.dispersion))
        return std::nullopt;
    return fit;
}

AnalysisResult Analysis(const AnalysisRows& rows, const AnalysisSettings& settings)
{
    AnalysisResult out;
    const int minOffset = settings.value(kObserverOffsets) != 0
        ? std::max(2, static_cast<int>(settings.value(kOffsetMinimum, 10)))
        : 0;
    if (settings.value(kAsymmetry) == 0) {
        std::optional<double> slope;
        if (settings.value(kFixedSlope) != 0)
            slope = settings.value(kSlopeValue, 4.0);
        out.counts << FitCount { static_cast<int>(rows.size()), distinctLogr(rows) };
        if (const auto fit = FitRows(rows, slope, minOffset))
            out.fits << *fit;
        return out;
    }

    AnalysisRows before, after;
    double first = 0.0, last = 0.0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        (rows[i].days <= 0 ? before : after) << rows[i];
        first = i == 0 ? rows[i].days : std::min(first, rows[i].days);
        last = i == 0 ? rows[i].days : std::max(last, rows[i].days);
    }
    for (int side = 0; side < 2; ++side) {
        const AnalysisRows& part = side == 0 ? before : after;
        if (part.isEmpty())
            continue;
        out.counts << FitCount { static_cast<int>(part.size()), distinctLogr(part) };
        auto fit = FitRows(part, std::nullopt, minOffset);
        if (!fit) {
            printRows(part);
            continue;
        }
        fit->from = side == 0 ? first : 0.0;
        fit->to = side == 0 ? 0.0 : last;
        out.fits << *fit;
    }
    return out;
}

QString StoredFormulaText(
    const QString& h0, const QString& n, const QString& from, const QString& to)
{
    return QStringLiteral("H0=%1 mag, n=%2 [%3, %4]").arg(h0, -5).arg(n, -5).arg(from, to);
}

namespace {

QString fixed(double value, int width, int decimals)
{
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
    if (QFileInfo::exists(kMagParamsPath)) {
        const auto text = readTextFile(kMagParamsPath);
        if (!text)
            return { false, error,
                QStringLiteral("%1 cannot be read; nothing was saved.").arg(kMagParamsPath) };
        for (const QString& line : SplitLines(*text))
            if (line.section(u',', 0, 0) != designation)
                kept << line;
    }
    QString out;
    for (const QString& line : kept + formulas)
        out += line + u'\n';
    QString why;
    if (!writeTextAtomic(kMagParamsPath, out, &why))
        return { false, error,
            QStringLiteral("%1 could not be written: %2").arg(kMagParamsPath, why) };
    return { true, QStringLiteral("Success"), QStringLiteral("Magnitude parameters saved") };
}
