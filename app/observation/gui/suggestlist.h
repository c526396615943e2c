// The side list of the comparison-star assistant: one line per suggested
// star (label, star, score) with its reasons below it and in its tooltip,
// then the stars marked as red, and the expected comet magnitude on top.
// It only shows: picking stays the observer's.
#pragma once

#include "observation/compstarrules.h"

#include <QStringList>
#include <QTreeWidget>

class SuggestList : public QTreeWidget {
    Q_OBJECT
public:
    explicit SuggestList(QWidget* parent = nullptr);

    // Shows the suggested stars of `scores` by rank. `labels` and `names`
    // are indexed like the stars the scores were made for (SuggestScore::
    // index). `red` lists indices of stars to show as red stars. `heading`
    // is the first line (the expected comet magnitude).
    // With `others`, every star not suggested follows (collapsed), with its
    // score or "never" and its reasons.
    void showScores(const QString& heading, const QList<SuggestScore>& scores,
        const QStringList& labels, const QStringList& names, const QList<int>& red = {},
        bool others = false);

    // The texts of the top-level lines, for tests and the console.
    QStringList lines() const;
};
