// The CCD observation workspace: a FITS image of a comet on the canvas with
// the catalogue stars of its field, the comet measured with a growth curve
// of apertures, comparison stars measured and picked, the tail measured, and
// "Process obs." which reduces the measurements to an ICQ record with Afrho
// values. The measuring itself is CcdSession; the window reads its fields,
// calls it and draws what it holds.
#pragma once

#include "ccd/ccdsession.h"
#include "imaging/platesolver.h"
#include "imaging/skycoords.h"
#include "journal/journalkeeper.h"

#include <QScrollArea>
#include <QStringList>
#include <memory>
#include <optional>

class ImageDialog;
class InfoLabels;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class SuggestList;

class CCD : public QWidget {
    Q_OBJECT
public:
    explicit CCD(QWidget* parent = nullptr);

    // Left column.
    QPushButton* newObsButton = nullptr;
    QLineEdit* nameEdit = nullptr; // "Comet name", read-only
    QLineEdit* dateEdit = nullptr;
    QLineEdit* timeEdit = nullptr;
    QComboBox* filterCombo = nullptr;
    QComboBox* sourceCombo = nullptr;
    QComboBox* corrCombo = nullptr;
    QComboBox* binCombo = nullptr;
    QLineEdit* framesEdit = nullptr;
    QLineEdit* expEdit = nullptr;
    QLineEdit* comaEdit = nullptr;
    QLineEdit* tailEdit = nullptr;
    QLineEdit* paEdit = nullptr;
    QPushButton* refButton = nullptr;
    QComboBox* measureCombo = nullptr;
    QPushButton* processButton = nullptr;
    QComboBox* extinctionCombo = nullptr;
    QTextEdit* commentBox = nullptr;
    // Right column.
    QPushButton* openButton = nullptr;
    QCheckBox* centroidBox = nullptr;
    QCheckBox* acfBox = nullptr;
    QPushButton* headerButton = nullptr;
    QPushButton* solveButton = nullptr; // plate-solve the frame
    QLineEdit* limitEdit = nullptr; // "Star mag. limit"
    QLineEdit* apertureEdit = nullptr; // "Aperture radius"
    QLineEdit* saturationEdit = nullptr; // "Saturation level"
    // The comparison-star assistant: "Pick suggested" measures the best
    // overlay stars as clicks would; the list shows their scores and reasons.
    QPushButton* suggestButton = nullptr;
    SuggestList* suggestList = nullptr;
    ImageDialog* canvas = nullptr;
    InfoLabels* infoLabels = nullptr; // distance, r, altitude, Sun, Moon

    // Window state.
    CcdSession session;
    int naxis = 0;
    QString imagePath; // the frame shown (its sidecar holds a plate solution)
    QString maglim = QStringLiteral("0"); // star limit of the overlay shown
    std::optional<SkyPoint> com_rade; // comet J2000 (RA degrees, Dec)
    std::optional<double> delta; // comet distance (AU) from the last date/time check
    bool dateChecked = false; // a date/time check has passed for the fields shown
    QString cometImagePath; // the comet image's file (a star image leaves it)
    // The journal the observations are kept in (the last entry's id).
    JournalKeeper journal;

    // The actions, for the buttons and for tests.
    void button_click_new();
    // Image loading; a star image keeps the comet image's date, time,
    // exposure, frames, filter and source.
    void loadImage(bool starImage = false);
    // The date/time check and the information it refreshes; false when the
    // fields do not pass.
    bool onDateTime();
    // Writes an accepted date or time form ("2020/7/20", "9:07") as the
    // record needs it (PaddedDateText, PaddedTimeText); done when a date or
    // time field is left.
    void padDateTime();
    void displaySetup();
    void overlay();
    void onImageClick(double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void onApertureEdited();
    void onFilter(int index);
    // A new magnitude source: the overlay is read again in its band and the
    // stars already measured take their magnitudes from it (CcdSession::
    // ChangeSource); stars it lacks are removed and the message says how
    // many.
    void onSource(int index);
    void button_click_stars();
    void button_click_calc();
    void button_click_suggest(); // "Pick suggested"
    // "Solve": plate-solves the frame shown, puts the solution into the
    // header in memory and beside the frame, and redraws the overlay.
    void button_click_solve();
    // The solver "Solve" uses (astrometry.net unless a test puts another in
    // its place; not owned, nullptr restores astrometry.net).
    void setSolver(PlateSolver* solver);

private:
    // The aperture, saturation level and date check of a measuring click;
    // false (the message shown) when one of them refuses.
    bool measureInput(ClickInput& in);
    void performCometMeasure();
    void askNextMeasure(bool afterComet);
    void drawSession();
    bool lookupComet(const QString& answer);
    std::optional<double> pixelSizeDeg() const;
    void placeCometMarker();

    std::unique_ptr<PlateSolver> ownSolver_;
    PlateSolver* solver_ = nullptr;
};

class ScrollCCD : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollCCD(QWidget* parent = nullptr);

    CCD* w;
};
