/*
 * Plays the user's part in a test: it registers itself as the program's dialogs, logs what is
 * shown or asked, and replies from queues filled beforehand. Each reply is removed as it is given,
 * so answers must be queued in the order of the calls. Open and save dialogs share one queue,
 * while questions, texts and items have their own.
 */
#include "support/scripteddialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogs(nullptr);
}

void ScriptedDialogs::message(const ShownMessage& shown)
{
    messages.append(shown);
    if (onMessage)
        onMessage(shown);
}

bool ScriptedDialogs::question(const QString& title, const QString&)
{
    questionsAsked.append(title);
    // A question without a queued answer counts as No.
    if (questionAnswers.empty())
        return false;
    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

static QString takeFront(std::deque<QString>& queue)
{
    if (queue.empty())
        return QString();
    QString value = queue.front();
    queue.pop_front();
    return value;
}

static std::optional<QString> answerOrCancel(std::deque<QString>& queue)
{
    const QString answer = takeFront(queue);
    // Tests for null, not for empty: a queued "" is returned as an empty text, while QString() or
    // a used-up queue means Cancel.
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

std::optional<QString> ScriptedDialogs::getText(const QString&, const QString&, const QString&)
{
    return answerOrCancel(textAnswers);
}

std::optional<QString> ScriptedDialogs::getItem(
    const QString&, const QString&, const QStringList&, int)
{
    return answerOrCancel(itemAnswers);
}

QString ScriptedDialogs::openFileName(const QString&, const QString&, const QString&)
{
    // Cancel is the null string itself here, not nullopt.
    return takeFront(fileAnswers);
}

QString ScriptedDialogs::saveFileName(
    const QString&, const QString&, const QString&, bool confirmOverwrite)
{
    saveConfirmOverwrite.append(confirmOverwrite);
    return takeFront(fileAnswers);
}

void ScriptedDialogs::progressBegin(const QString& label)
{
    progressLabels.append(label);
}

void ScriptedDialogs::notice(const QString& topic, const QString& text)
{
    notices.append(topic + QStringLiteral(": ") + text);
}

QStringList ScriptedDialogs::titles() const
{
    QStringList out;
    for (const ShownMessage& m : messages)
        out.append(m.title);
    return out;
}
