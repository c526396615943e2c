/*
 * Builds a column of buttons from a table of next steps, which differs after a comet and after a
 * tail, and leaves the chosen step in two public fields for the caller.
 */
#include "ccd/gui/ccdmeasure.h"

#include "common/gui/fonts.h"

#include <QPushButton>
#include <QVBoxLayout>

CCDMeasure::CCDMeasure(After after, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Measure choices"));
    setWindowModality(Qt::ApplicationModal);
    setFont(DefaultFont());
    auto* layout = new QVBoxLayout(this);
    struct Choice {
        const char* text;
        const char* measure;
        bool starImage;
    };
    const QList<Choice> choices = after == After::Comet
        ? QList<Choice> { { "Measure Stars", "Measure Stars", false },
              { "Open star image", "Measure Stars", true },
              { "Measure Tail", "Measure Tail", false },
              { "Measure Comet Again", "Measure Comet", false } }
        : QList<Choice> { { "Measure Stars", "Measure Stars", false },
              { "Open star image", "Measure Stars", true },
              { "Measure Tail Again", "Measure Tail", false } };
    for (const Choice& c : choices) {
        auto* b = new QPushButton(QString::fromLatin1(c.text), this);
        layout->addWidget(b);
        // The choice is captured by value because the list is gone by the time a button is
        // clicked. Both fields are set before accept(), which ends the caller's exec().
        connect(b, &QPushButton::clicked, this, [this, c] {
            measure = QString::fromLatin1(c.measure);
            openStarImage = c.starImage;
            accept();
        });
    }
}
