/*
 * Offers the next steps that fit the measurement just made, and stores the clicked step in
 * `measure` before accepting, so the text is already set when exec() returns.
 */
#include "visual/gui/vismeasure.h"

#include "common/gui/fonts.h"

#include <QPushButton>
#include <QVBoxLayout>

VisMeasure::VisMeasure(After after, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Estimate choices"));
    setWindowModality(Qt::ApplicationModal);
    setFont(DefaultFont());
    auto* layout = new QVBoxLayout(this);
    const QList<QPair<QString, QString>> buttons = after == After::Coma
        ? QList<QPair<QString, QString>> { { "Input Stars", "Measure Stars" },
              { "Input Tail", "Measure Tail" }, { "Input Coma Again", "Measure Coma" } }
        : QList<QPair<QString, QString>> { { "Input Stars", "Measure Stars" },
              { "Input Tail Again", "Measure Tail" } };
    for (const auto& [text, choice] : buttons) {
        auto* b = new QPushButton(text, this);
        layout->addWidget(b);
        // The choice is captured by copy because the button list is local to the constructor and
        // gone by the time of a click.
        connect(b, &QPushButton::clicked, this, [this, choice = choice] {
            measure = choice;
            accept();
        });
    }
}
