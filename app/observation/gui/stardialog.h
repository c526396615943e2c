// The comparison-star dialog: the observer reviews and corrects the picked
// (visual form) or measured (CCD form) comparison stars before a reduction.
// The caller runs it modally and reads result(): an empty list means "Clear
// all stars"; otherwise it replaces the caller's records.
#pragma once

#include "records/refstar.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class StarDialog : public QDialog {
    Q_OBJECT
public:
    // kind: empty for the visual form, "ccd" for the CCD form. rowCount is
    // used only without records. The extinction text and the elevation are
    // not used; the comet designation, date, time and site give the comet
    // altitude shown while a season is chosen.
    StarDialog(const QString& kind, int rowCount, const QString& destig, const QString& date,
        const QString& time, const QString& extinction, double longitude, double latitude,
        double elevation, const RefStars& records, QWidget* parent = nullptr);

    // The records after the dialog closed: the saved rows, an empty list
    // after "Clear all stars", the records given after "Cancel" or a close.
    const RefStars& result() const { return result_; }

    bool isCcd() const { return ccd_; }

    // One star row of the grid.
    struct Row {
        QCheckBox* used;
        QLineEdit* value;
        QLineEdit* mag;
        QLineEdit* bv;
        QLineEdit* alt;
        QLineEdit* deviation; // CCD form only, else nullptr
    };
    const QList<Row>& rows() const { return rows_; }

    QLineEdit* sourceField = nullptr; // read-only magnitude source
    QComboBox* extinctionBox = nullptr;
    QLineEdit* cometAltitude = nullptr; // computed comet altitude, shown under a season
    QLabel* expectedLabel = nullptr; // "Expected comet mag.: 9.3" at the date and time
    QLineEdit* cometValue = nullptr; // CCD form: the comet's instrumental magnitude
    QLineEdit* cometAlt = nullptr; // CCD form: the comet record's altitude (read-only)
    QPushButton* clearButton = nullptr;
    QPushButton* updateButton = nullptr; // CCD form only
    QPushButton* saveButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void reject() override;

private:
    void onExtinction(int index);
    void updateDeviations();
    void saveAndQuit();
    void clearAll();

    bool ccd_ = false;
    QString destig_;
    QString date_;
    QString time_;
    double longitude_ = 0.0;
    double latitude_ = 0.0;
    RefStars given_;
    RefStars result_;
    QList<Row> rows_;
    QLabel* cometAltitudeLabel_ = nullptr;
};
