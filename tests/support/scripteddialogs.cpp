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
    if (questionAnswers.empty())
        return false;
    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

template <typename T>
static T takeFront(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}

std::optional<QString> ScriptedDialogs::getText(const QString&, const QString&, const QString&)
{
    return takeFront<std::optional<QString>>(textAnswers, std::nullopt);
}

std::optional<QString> ScriptedDialogs::getItem(const QString&, const QString&,
                                                const QStringList&, int)
{
    return takeFront<std::optional<QString>>(itemAnswers, std::nullopt);
}

QString ScriptedDialogs::openFileName(const QString&, const QString&, const QString&)
{
    return takeFront<QString>(fileAnswers, QString());
}

QString ScriptedDialogs::saveFileName(const QString&, const QString&, const QString&)
{
    return takeFront<QString>(fileAnswers, QString());
}

void ScriptedDialogs::progressBegin(const QString& label)
{
    progressLabels.append(label);
}

QStringList ScriptedDialogs::titles() const
{
    QStringList out;
    for (const ShownMessage& m : messages)
        out.append(m.title);
    return out;
}
