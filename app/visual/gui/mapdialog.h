// "Map parameters": the chart centre, size, limiting magnitude and source,
// edited before the chart is drawn again.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;

class MapDialog : public QDialog {
    Q_OBJECT
public:
    // `magparams`: the chart parameters (at least seven texts). The caller
    // runs the dialog with exec() and reads `output`.
    explicit MapDialog(const QStringList& magparams, QWidget* parent = nullptr);

    // Seven texts after "Ok": centre RA, centre Dec, size, limit, the
    // source's catalogue ("TYC-2" or "UCAC4"), and the comet position (items
    // 6 and 7 unchanged); the parameters given after "Cancel" or a close.
    QStringList output;

    QLineEdit* raEdit = nullptr;
    QLineEdit* deEdit = nullptr;
    QLineEdit* sizeEdit = nullptr;
    QLineEdit* limitEdit = nullptr;
    QComboBox* sourceCombo = nullptr;

public slots:
    // "Ok": refuses texts that are not numbers in their range with an
    // "Input error" naming the field, and stays open.
    void button_click_ok();
};
