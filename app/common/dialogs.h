// The one seam through which every modal message box, input dialog, file
// dialog and progress indication of the program passes, and the status-bar
// notices of work running in the background.
//
// The program installs the Qt implementation at start-up; tests install a
// scripted one that records what was shown and answers without blocking.
// Without an installed implementation, messages go to the console and every
// question is answered as if cancelled.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct ShownMessage {
    int type = 0;  // 1 critical, 2 warning, otherwise information
    QString title;
    QString message;
    QString informative;
    QString detailed;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Modal message box with an OK button only.
    virtual void message(const ShownMessage& shown) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(const QString& title, const QString& text) = 0;
    // One line of text; nullopt when cancelled.
    virtual std::optional<QString> getText(const QString& title, const QString& label,
                                           const QString& initial) = 0;
    // One entry of a list; nullopt when cancelled.
    virtual std::optional<QString> getItem(const QString& title, const QString& label,
                                           const QStringList& items, int current) = 0;
    // File dialogs; an empty text when cancelled.
    virtual QString openFileName(const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    // `confirmOverwrite` false: an existing file is chosen without the
    // replace question (for files the caller appends to).
    virtual QString saveFileName(const QString& caption, const QString& dir,
                                 const QString& filter, bool confirmOverwrite = true) = 0;
    // A modal busy indication while a blocking operation (a download) runs.
    virtual void progressBegin(const QString& label) { (void)label; }
    virtual void progressEnd() {}
    // A notice of background work the user did not start (the element
    // update at start-up, the refresh of the recent observations): shown
    // without a modal box, in the main window's status bar, until the same
    // `topic` gives another text; an empty text withdraws it. The console
    // fall-back prints it.
    virtual void notice(const QString& topic, const QString& text);
};

// The installed implementation (a console fall-back when none is installed).
Dialogs& dialogs();
// Installs `impl` (not owned; nullptr restores the console fall-back).
void setDialogs(Dialogs* impl);

// The program's message box: type 1 critical, 2 warning, any other value
// information. Returns when the user closes it.
void InfoDialog(int type, const QString& title, const QString& message,
                const QString& informative = {}, const QString& detailed = {});
