/*
 * Turns scored stars into a three-column tree that is rebuilt from nothing on each call. The order
 * is fixed: heading, suggested stars by rank, red stars, then on request the remaining ones. A
 * shared helper builds each scored star with its reasons as child lines, and the callers differ
 * only in expanding or colouring the item it returns. The text export reads the top level of the
 * tree back, so it follows whatever was shown last.
 */
#include "observation/gui/suggestlist.h"

#include <QHeaderView>
#include <algorithm>

SuggestList::SuggestList(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels(
        { QStringLiteral("Mag."), QStringLiteral("Suggested star"), QStringLiteral("Score") });
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setWordWrap(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    setToolTip(QStringLiteral("Suggested comparison stars and the rules' reasons; the rules:\n")
        + SuggestRulesText(SuggestKind::Visual) + QLatin1Char('\n')
        + SuggestRulesText(SuggestKind::Ccd));
}

void SuggestList::showScores(const QString& heading, const QList<SuggestScore>& scores,
    const QStringList& labels, const QStringList& names, const QList<int>& red, bool others)
{
    clear();
    new QTreeWidgetItem(this, { heading, QString(), QString() });
    // Pointers into the caller's list avoid copying the scores; they are used only during this
    // call.
    QList<const SuggestScore*> chosen;
    for (const SuggestScore& s : scores)
        if (s.suggested)
            chosen << &s;
    std::sort(chosen.begin(), chosen.end(),
        [](const SuggestScore* a, const SuggestScore* b) { return a->rank < b->rank; });
    if (chosen.isEmpty())
        new QTreeWidgetItem(
            this, { QString(), QStringLiteral("No star passes the rules"), QString() });
    // Lets the heading run across all three columns. It refers to row 0, so the heading must
    // already be in the tree.
    setFirstColumnSpanned(0, QModelIndex(), true);
    auto addStar = [&](const SuggestScore* s) {
        // value() gives an empty string for an index outside the list, so short label or name
        // lists leave blank cells.
        auto* item = new QTreeWidgetItem(this,
            { labels.value(s->index), names.value(s->index),
                s->vetoed ? QStringLiteral("never") : QString::number(s->score, 'f', 1) });
        item->setToolTip(0, s->summary());
        item->setToolTip(1, s->summary());
        item->setToolTip(2, s->summary());
        for (const SuggestReason& r : s->reasons) {
            // A veto reads "never" whatever its points; otherwise 1.5 gives "+1.5", -0.5 gives
            // "-0.5" and 0 gives "0.0" without a sign.
            const QString points = r.veto ? QStringLiteral("never")
                : r.points > 0            ? QStringLiteral("+%1").arg(r.points, 0, 'f', 1)
                                          : QString::number(r.points, 'f', 1);
            auto* reason = new QTreeWidgetItem(item,
                { QString(), QLatin1String(RuleOf(r.rule).name) + QStringLiteral(": ") + r.text,
                    points });
            reason->setToolTip(1, QLatin1String(RuleOf(r.rule).reason));
        }
        return item;
    };
    for (const SuggestScore* s : std::as_const(chosen))
        addStar(s)->setExpanded(true);
    // Red stars come as indices and need not have a score; the tooltip is set only if a matching
    // one is found.
    for (int i : red) {
        const SuggestScore* s = nullptr;
        for (const SuggestScore& t : scores)
            if (t.index == i)
                s = &t;
        auto* item = new QTreeWidgetItem(this,
            { labels.value(i), names.value(i) + QStringLiteral(" (red star, not suggested)"),
                QString() });
        item->setForeground(0, QBrush(QColor(200, 40, 40)));
        item->setForeground(1, QBrush(QColor(200, 40, 40)));
        if (s)
            item->setToolTip(1, s->summary());
    }
    // These follow in the order of the scores, not by rank, and stay collapsed and grey.
    if (others)
        for (const SuggestScore& s : scores)
            if (!s.suggested)
                addStar(&s)->setForeground(1, QBrush(QColor(120, 120, 120)));
}

// Child lines with reasons are left out, and empty cells are skipped so they add no extra spaces:
// "93", "" and "4.5" give "93 4.5".
QStringList SuggestList::lines() const
{
    QStringList out;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < 3; ++c)
            if (!it->text(c).isEmpty())
                cells << it->text(c);
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}
