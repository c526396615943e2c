/*
 * Keeps one pointer to the current dialog implementation; while it is null, a console version
 * prints messages and answers questions as cancelled. InfoDialog goes through dialogs(), which
 * looks the pointer up on each call, so setDialogs takes effect from the next call on.
 */
#include "common/dialogs.h"

#include <cstdio>

namespace {

class ConsoleDialogs final : public Dialogs {
public:
    void message(const ShownMessage& shown) override
    {
        std::printf("%s: %s %s\n", qUtf8Printable(shown.title), qUtf8Printable(shown.message),
                    qUtf8Printable(shown.informative));
        std::fflush(stdout);
    }
    bool question(const QString&, const QString&) override { return false; }
    std::optional<QString> getText(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> getItem(const QString&, const QString&, const QStringList&,
                                   int) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, bool) override { return {}; }
};

ConsoleDialogs consoleDialogs;
// Not owned: the object must stay alive until setDialogs replaces it.
Dialogs* installed = nullptr;

}  // namespace

void Dialogs::notice(const QString& topic, const QString& text)
{
    if (text.isEmpty())
        return;
    std::printf("%s: %s\n", qUtf8Printable(topic), qUtf8Printable(text));
    std::fflush(stdout);
}

Dialogs& dialogs()
{
    return installed ? *installed : consoleDialogs;
}

void setDialogs(Dialogs* impl)
{
    installed = impl;
}

void InfoDialog(int type, const QString& title, const QString& message,
                const QString& informative, const QString& detailed)
{
    // The values fill ShownMessage in member order; four of them are QString, so a reordered
    // struct would still compile and mix up the texts.
    dialogs().message({type, title, message, informative, detailed});
}
