// The text display dialog, and the CCD window's header display built on it.
#pragma once

#include <QDialog>

class FitsHeader;
class QTextEdit;

// Modal dialog titled with the caption, showing the caption as a label, the
// text in a read-only text box of at least 600 x 600 pixels, and "Close".
class MagDataOutput : public QDialog {
    Q_OBJECT
public:
    MagDataOutput(const QString& text, const QString& caption, QWidget* parent = nullptr);
    QTextEdit* textBox() const { return text_; }

private:
    QTextEdit* text_;
};

// "FITS Header": the header's cards one a line (without END) under "Fits
// header"; without a header the critical message "Errors were encountered" /
// "Load image first!".
void fitsheader(QWidget* parent, const FitsHeader& header);
