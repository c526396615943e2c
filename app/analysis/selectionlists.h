// The edits the analysis settings dialog makes to the settings vector and
// to the lists of kinds, returns and observers, without widgets.
#pragma once

#include "analysis/analysisrows.h"

// The colours of `colors` that no enabled return uses, in list order.
QStringList FreeColors(const ReturnList& returns, const QStringList& colors);

// Returns sorted by label (the dialog's order).
ReturnList SortedByLabel(ReturnList returns);

// Kinds sorted by kind name (the rows of the dialog's "Types" tab).
KindList SortedByKind(KindList kinds);

// Excludes (flag 0, no colour) or includes the returns of `labels`. Each
// newly included return takes the last free colour, which is then no longer
// free; when no colour is free the colours cycle from the end of the list.
// The list comes back sorted by label.
ReturnList MoveReturns(
    const ReturnList& returns, const QStringList& labels, bool include, const QStringList& colors);

// Sets the flag of the observers of `codes`.
ObserverList MoveObservers(const ObserverList& observers, const QStringList& codes, bool include);

// The texts of the settings dialog's fields, in the order of the settings
// vector: the band (3), the dust-to-gas ratio (8), the slope n (10) and the
// minimum of observations per observer (13).
struct SettingFields {
    QString band;
    QString ratio;
    QString slope;
    QString minimum;
};

// The outcome of reading them: the values, or the field that cannot be
// used and why (a number that is not finite, a band or ratio <= 0, a
// minimum that is not a whole number >= 2).
struct SettingFieldsRead {
    double band = 1.0;
    double ratio = 1.0;
    double slope = 4.0;
    double minimum = 10;
    QString field;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
SettingFieldsRead ReadSettingFields(const SettingFields& fields);

// A value in its shortest decimal form, as the dialog's fields show it
// (1.0, 4.0, 0.25).
QString ShortNumber(double value);
