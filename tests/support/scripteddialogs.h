// A dialog seam for tests: records every message and answers questions,
// inputs and file dialogs from queues (cancel when a queue is empty).
// Installs itself on construction and restores the console fall-back on
// destruction.
#pragma once

#include "common/dialogs.h"

#include <QList>
#include <deque>
#include <functional>

class ScriptedDialogs final : public Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    QList<ShownMessage> messages; // every message box, in order
    QStringList progressLabels; // every progress indication begun
    QStringList questionsAsked; // titles of the questions asked
    // Every status-bar notice, in order, as "topic: text" ("topic: " when
    // withdrawn).
    QStringList notices;

    // Answers, taken from the front. A null QString() answers "Cancel".
    std::deque<bool> questionAnswers;
    std::deque<QString> textAnswers;
    std::deque<QString> itemAnswers;
    std::deque<QString> fileAnswers;
    // Called when a message box is shown (after it is recorded); lets a test
    // act while a modal dialog would be open.
    std::function<void(const ShownMessage&)> onMessage;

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
    // The confirmOverwrite argument of every saveFileName call, in order.
    QList<bool> saveConfirmOverwrite;
    void progressBegin(const QString& label) override;
    void notice(const QString& topic, const QString& text) override;

    // Titles of the recorded messages, in order.
    QStringList titles() const;
};
