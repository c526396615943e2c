// The quick-look light curve: a comet's recent COBS magnitudes (blue "+")
// and the model with the mean absolute magnitude (black line) against days
// from now, bright magnitudes up.
#pragma once

#include "planner/gui/plotwindow.h"

struct ActualCurve;
class QCPTextElement;

class QuickLookWindow : public PlotWindow {
    Q_OBJECT
public:
    explicit QuickLookWindow(QWidget* parent);

    // Shows `curve` alone (an earlier comet's curves are removed).
    void showCurve(const ActualCurve& curve);

    QCPTextElement* title;
};
