// The Observations workspace: the journal's entries in a sortable list
// filtered by comet, date, kind and submitted state; an entry opened
// read-only, reduced again with another season or band (old and new side by
// side, the new result kept as a new entry on request), the chosen entries'
// ICQ lines exported, and the comparison plot of one comet.
#pragma once

#include "journal/journal.h"
#include "journal/rereduce.h"

#include <QDialog>
#include <QScrollArea>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTableWidget;

// An entry shown read-only with all its inputs.
class EntryView : public QDialog {
    Q_OBJECT
public:
    EntryView(const JournalEntry& entry, QWidget* parent = nullptr);
    QPlainTextEdit* text = nullptr;
};

// "Re-reduce": the season (and for CCD the band) to reduce with, old and new
// results side by side, and "Keep as new entry".
class ReReduceDialog : public QDialog {
    Q_OBJECT
public:
    ReReduceDialog(const JournalEntry& entry, Journal* journal, QWidget* parent = nullptr);

    QComboBox* extinctionCombo = nullptr;
    QComboBox* bandCombo = nullptr; // CCD only
    QPushButton* reduceButton = nullptr;
    QPushButton* keepButton = nullptr;
    QTableWidget* table = nullptr; // name, old, new, difference
    QPlainTextEdit* lines = nullptr; // the stored and the new ICQ line, changes marked
    QLabel* status = nullptr;

    void reduce();
    void keep();
    const ReReduction& result() const { return result_; }
    qint64 keptId() const { return keptId_; }

private:
    JournalEntry entry_;
    Journal* journal_;
    ReReduction result_;
    qint64 keptId_ = 0;
};

class Observations : public QWidget {
    Q_OBJECT
public:
    explicit Observations(QWidget* parent = nullptr);

    QLineEdit* cometFilter = nullptr;
    QLineEdit* dateFilter = nullptr;
    QComboBox* kindFilter = nullptr; // "All kinds", "Visual", "CCD"
    QComboBox* submittedFilter = nullptr; // "Submitted or not", "Submitted", "Not submitted"
    QTableView* table = nullptr;
    QStandardItemModel* model = nullptr;
    QSortFilterProxyModel* proxy = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* reReduceButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* plotButton = nullptr;
    QLabel* countLabel = nullptr;

    // The list read again from the journal.
    void reload();
    // The ids of the selected rows, in list order as shown.
    QList<qint64> selectedIds() const;
    // The actions of the buttons, for the buttons and for tests.
    void openEntry();
    void reReduce();
    void exportIcq();
    // The comparison plot of the selected entry's comet (or of the comet
    // filter's text when nothing is selected).
    void comparisonPlot();

    Journal* journal() { return journal_.get(); }

private:
    void applyFilter();
    std::unique_ptr<Journal> journal_;
};

class ScrollObservations : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollObservations(QWidget* parent = nullptr);
    Observations* w;
};
