/*
 * Creates one label per prefix in a fixed list and later rewrites each as its prefix plus a
 * number, the list index tying prefix, label and value together.
 */
#include "observation/gui/infolabels.h"

#include "common/gui/fonts.h"
#include "common/numtext.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const QStringList kInfoStart { QStringLiteral("Dist.(AU)= "), QStringLiteral("r(AU)= "),
    QStringLiteral("Alt.(\u00b0)= "), QStringLiteral("Sun alt.(\u00b0)= "),
    QStringLiteral("Moon alt.(\u00b0)= ") };

} // namespace

InfoLabels::InfoLabels(QSize button, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (const QString& text : kInfoStart) {
        auto* l = new QLabel(text, this);
        l->setFont(SmallFont());
        // Half the button height plus one pixel: a 30 pixel button allows 16.
        l->setMaximumHeight(button.height() / 2 + 1);
        l->setMinimumWidth(button.width());
        row->addWidget(l);
        labels << l;
    }
}

void InfoLabels::showCircumstances(const ObsCircumstances& c)
{
    // Must keep the order and length of kInfoStart, because the loop pairs them by index. The Sun
    // and Moon altitudes are passed on without rounding here.
    const double values[] = { RoundHalfAway(c.comet.dist, 3), RoundHalfAway(c.comet.r, 3),
        RoundHalfAway(c.comet.alt, 2), c.sunAlt, c.moonAlt };
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(kInfoStart[i] + PlainNumber(values[i]));
}
