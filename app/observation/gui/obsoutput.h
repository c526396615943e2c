// The observation output dialog: the ICQ record and the readable text (with
// the Afρ table of a CCD measurement), the plot, and the buttons to compare
// with COBS, save the plot, append the record to the personal file and close.
#pragma once

#include "observation/afrhotable.h"
#include "observation/plotrecord.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QPlainTextEdit;
class QPushButton;
class VisObsCanvas;

class ObsOutput : public QDialog {
    Q_OBJECT
public:
    // record: the record text (ICQ line, ";", note with its line break);
    // readable: the observation summary with the observer and location
    // appended; obscode: the observer's ICQ code (names the personal file);
    // plot: the fit or growth curve; afrho: the Afρ rows (empty for visual
    // work and band C: then neither the table nor the Afρ axis is shown).
    ObsOutput(const QString& record, const QString& readable, const QString& obscode,
        const PlotRecord& plot, const QList<AfrhoRow>& afrho = {}, QWidget* parent = nullptr);

    QPlainTextEdit* text = nullptr;
    VisObsCanvas* canvas = nullptr;
    QPushButton* cobsButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* appendButton = nullptr;
    QPushButton* closeButton = nullptr;

    // Called after "Append ICQ code" has appended the record to the personal
    // file (the workspace marks its journal entry as submitted).
    void setAppendedHandler(std::function<void()> handler) { appended_ = std::move(handler); }

    // The button actions, for the buttons and for tests.
    void compareWithCobs();
    void saveFigure();
    void appendRecord();

private:
    QString record_;
    QString readable_;
    QString obscode_;
    QString title_;
    std::function<void()> appended_;
};
