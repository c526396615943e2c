// The line of information labels under a workspace's canvas: the comet's
// distance from the Earth and from the Sun, its altitude, and the altitudes
// of the Sun and the Moon.
#pragma once

#include "observation/reduction.h"

#include <QList>
#include <QSize>
#include <QWidget>

class QLabel;

class InfoLabels : public QWidget {
    Q_OBJECT
public:
    // Each label in the small font, at least `button` wide and half its height.
    InfoLabels(QSize button, QWidget* parent);

    // "Dist.(AU)= 1.234" and so on, distances to 3 decimals, the comet's
    // altitude to 2.
    void showCircumstances(const ObsCircumstances& c);

    QList<QLabel*> labels; // distance, r, altitude, Sun, Moon
};
