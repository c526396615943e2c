// The Qt implementation of the dialog seam: real modal message boxes, input
// dialogs, file dialogs and a busy indication. main() installs it with
// setDialogs().
#pragma once

#include "common/dialogs.h"

#include <QList>
#include <QPair>
#include <QPointer>

class QProgressDialog;

class QtDialogs final : public Dialogs {
public:
    QtDialogs() = default;
    ~QtDialogs() override;

    void message(const ShownMessage& shown) override;
    bool question(const QString& title, const QString& text) override;
    std::optional<QString> getText(
        const QString& title, const QString& label, const QString& initial) override;
    std::optional<QString> getItem(
        const QString& title, const QString& label, const QStringList& items, int current) override;
    QString openFileName(
        const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
        bool confirmOverwrite = true) override;
    void progressBegin(const QString& label) override;
    void progressEnd() override;
    // Shown in a label of the status bar of the application's main window
    // (object name "serviceNotice"), the newest first; kept for a main
    // window that does not exist yet.
    void notice(const QString& topic, const QString& text) override;

private:
    void showNotices();

    QList<QPair<QString, QString>> notices_; // topic and text, newest first
    QPointer<QProgressDialog> progress_;
    int progressDepth_ = 0;
};
