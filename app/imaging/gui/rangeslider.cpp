/*
 * Maps the slider's whole-number positions 0 to kSteps onto the real range lo_ to hi_. The real
 * number lives in value_: code that sets it moves the slider with signals blocked, while a user's
 * move comes back through fromSlider. Both paths end in showValue, so the label follows value_.
 */
#include "imaging/gui/rangeslider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

RangeSlider::RangeSlider(const QString& label, QWidget* parent)
    : QWidget(parent)
    , slider_(new QSlider(Qt::Horizontal, this))
    , valueLabel_(new QLabel(this))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(250, 250, 210)); // light golden-yellow
    setPalette(p);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    auto* name = new QLabel(label, this);
    row->addWidget(name);
    row->addWidget(slider_, 1);
    row->addWidget(valueLabel_);
    valueLabel_->setMinimumWidth(70);
    slider_->setRange(0, kSteps);
    connect(slider_, &QSlider::valueChanged, this, &RangeSlider::fromSlider);
    showValue();
}

void RangeSlider::setRange(double lo, double hi, double value)
{
    lo_ = std::min(lo, hi);
    hi_ = std::max(lo, hi);
    value_ = std::clamp(value, lo_, hi_);
    // Unblocked, the slider would call fromSlider, which replaces value_ by the nearest step and
    // emits valueChanged.
    const QSignalBlocker block(slider_);
    const double span = hi_ - lo_;
    // An empty range has span 0; position 0 avoids dividing by it.
    slider_->setValue(span > 0 ? int(std::lround((value_ - lo_) / span * kSteps)) : 0);
    showValue();
}

void RangeSlider::setValue(double value)
{
    value_ = std::clamp(value, lo_, hi_);
    const double span = hi_ - lo_;
    {
        const QSignalBlocker block(slider_);
        slider_->setValue(span > 0 ? int(std::lround((value_ - lo_) / span * kSteps)) : 0);
    }
    showValue();
    emit valueChanged(value_);
}

void RangeSlider::fromSlider(int position)
{
    // With a range of 200 to 1200, position 250 gives 200 + 1000 * 250 / 1000 = 450.
    value_ = lo_ + (hi_ - lo_) * position / double(kSteps);
    showValue();
    emit valueChanged(value_);
}

void RangeSlider::showValue()
{
    valueLabel_->setText(QString::number(value_, 'g', 6));
}
