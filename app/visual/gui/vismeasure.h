// "Estimate choices": after a coma or tail measurement on the chart, one
// button per next step; each sets the window's measure and closes.
#pragma once

#include <QDialog>

class VisMeasure : public QDialog {
    Q_OBJECT
public:
    enum class After { Coma, Tail };
    // The caller runs the dialog with exec() and reads `measure`.
    explicit VisMeasure(After after, QWidget* parent = nullptr);

    // The measure chosen ("Measure Stars", "Measure Tail", "Measure Coma");
    // empty when the dialog was closed by its frame.
    QString measure;
};
