// The analysis settings dialog: the settings vector and the kinds, returns
// and observers that take part, with the marker of each kind and the colour
// of each return. The classes live in `setupobs` (the program's settings
// dialog has classes of the same names).
#pragma once

#include "analysis/analysisrows.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace setupobs {

// "Settings": settings 4-11, and the observer offsets (12, 13). A check box
// followed by a number field enables that field.
class MainSetTab : public QWidget {
    Q_OBJECT
public:
    explicit MainSetTab(const AnalysisSettings& settings, QWidget* parent = nullptr);

    QCheckBox* asymmetry;
    QCheckBox* personal;
    QCheckBox* phase;
    QCheckBox* forward;
    QLineEdit* ratio;
    QCheckBox* fixedSlope;
    QLineEdit* slope;
    QCheckBox* bortle;
    QCheckBox* offsets;
    QLineEdit* minimum;
};

// "Exclude": settings 0-3; the band field only while its check box is on.
class GeneralTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralTab(const AnalysisSettings& settings, QWidget* parent = nullptr);

    QCheckBox* uncertain;
    QCheckBox* negative;
    QCheckBox* border;
    QLineEdit* band;
};

// "Types": one row per kind, sorted by kind name.
class ItemTab : public QWidget {
    Q_OBJECT
public:
    explicit ItemTab(const KindList& kinds, QWidget* parent = nullptr);
    // The kinds as the rows show them, in row order.
    KindList kinds() const;

    QList<QCheckBox*> checks;
    QList<QComboBox*> markers;
    QPushButton* selectAll;
    QPushButton* selectNone;

private:
    QStringList names_;
};

// "Returns" (with "Change color") and "Observers": the enabled entries in
// "Included", the others in "Excluded".
class ListTab : public QWidget {
    Q_OBJECT
public:
    ListTab(const ReturnList& returns, QWidget* parent = nullptr);
    ListTab(const ObserverList& observers, QWidget* parent = nullptr);

    ReturnList returns; // the Returns tab's entries, label order
    ObserverList observers; // the Observers tab's entries

    QListWidget* included;
    QListWidget* excluded;
    QPushButton* excludeButton;
    QPushButton* includeButton;
    QPushButton* colorButton = nullptr;

public slots:
    void button_click_exclude();
    void button_click_include();
    void button_click_color();

private:
    void build();
    void fill();
    bool returnsTab_;
};

// The colour chooser of a return.
class Selector : public QDialog {
    Q_OBJECT
public:
    Selector(const QString& label, const QString& current, const QStringList& colors,
        QWidget* parent = nullptr);

    QString color; // the chosen colour; the current one unless "Ok" was pressed
    QComboBox* list;
    QPushButton* okButton;
};

class TabDialog : public QDialog {
    Q_OBJECT
public:
    TabDialog(const AnalysisSettings& settings, const KindList& kinds,
        const ObserverList& observers, const ReturnList& returns, QWidget* parent = nullptr);

    // The results: the given values until OK succeeds.
    AnalysisSettings settings;
    KindList kinds;
    ReturnList returns;
    ObserverList observers;

    QTabWidget* tabs;
    MainSetTab* mainTab;
    GeneralTab* generalTab;
    ItemTab* itemTab;
    ListTab* returnTab;
    ListTab* observerTab;
    QPushButton* okButton;
    QPushButton* cancelButton;

public slots:
    void savequit();
};

} // namespace setupobs
