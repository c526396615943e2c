// A labelled horizontal slider over a range of real numbers, with its value
// shown beside it (the "Min" and "Max" display-range sliders).
#pragma once

#include <QWidget>

class QLabel;
class QSlider;

class RangeSlider : public QWidget {
    Q_OBJECT
public:
    RangeSlider(const QString& label, QWidget* parent = nullptr);

    // Range lo..hi (lo > hi is turned round) and the value, without signalling.
    void setRange(double lo, double hi, double value);
    double minimum() const { return lo_; }
    double maximum() const { return hi_; }
    double value() const { return value_; }
    // Moves the slider as the user would; emits valueChanged.
    void setValue(double value);
    QSlider* slider() const { return slider_; }

signals:
    void valueChanged(double value);

private:
    void fromSlider(int position);
    void showValue();
    static constexpr int kSteps = 1000;
    QSlider* slider_;
    QLabel* valueLabel_;
    double lo_ = 0.0;
    double hi_ = 1.0;
    double value_ = 0.0;
};
