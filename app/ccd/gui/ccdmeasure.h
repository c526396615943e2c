// "Measure choices": after a comet or tail measurement on the image, one
// button per next step; each sets the choice and closes.
#pragma once

#include <QDialog>

class CCDMeasure : public QDialog {
    Q_OBJECT
public:
    enum class After { Comet, Tail };
    // The caller runs the dialog with exec() and reads `measure` and
    // `openStarImage`.
    explicit CCDMeasure(After after, QWidget* parent = nullptr);

    // "Measure Stars", "Measure Tail" or "Measure Comet"; empty when the
    // dialog was closed by its frame.
    QString measure;
    // "Open star image" was chosen (measure is then "Measure Stars").
    bool openStarImage = false;
};
