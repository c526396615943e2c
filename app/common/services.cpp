#include "common/services.h"

#include "common/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// A base address is kept when it is an absolute http or https address with a
// host; anything else in the file falls back to the default, so that a typo
// cannot send requests somewhere unexpected.
QString checkedBase(const QString& value, const QString& fallback)
{
    QString text = value.trimmed();
    while (text.endsWith(u'/'))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http")
        || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return fallback;
    return text;
}

} // namespace

Services DefaultServices()
{
    Services s;
    s.mpc = QStringLiteral("https://www.minorplanetcenter.net");
    s.cobs = QStringLiteral("https://cobs.si");
    s.vizier = QStringLiteral("https://vizier.cds.unistra.fr");
    // The program's own data server has no public address. A name under the
    // reserved ".invalid" domain never resolves and HttpGet requests nothing
    // from it, so the one-time comet data download fails at once, silently,
    // and leaves CometData.dat empty; point "data" at a real server (and
    // delete the empty file) to fill it.
    s.data = QStringLiteral("https://data.olvek.invalid");
    s.timeoutSeconds = 30;
    return s;
}

Services LoadServices()
{
    Services s = DefaultServices();
    const std::optional<QString> text = readTextFile(QString::fromLatin1(kServicesPath));
    if (!text)
        return s;
    const Services defaults = s;
    const QStringList lines = text->split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"mpc")
            s.mpc = checkedBase(value, defaults.mpc);
        else if (key == u"cobs")
            s.cobs = checkedBase(value, defaults.cobs);
        else if (key == u"vizier")
            s.vizier = checkedBase(value, defaults.vizier);
        else if (key == u"data")
            s.data = checkedBase(value, defaults.data);
        else if (key == u"timeout") {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            if (ok && seconds > 0 && seconds <= 3600)
                s.timeoutSeconds = seconds;
        }
    }
    return s;
}

QString DefaultServicesText()
{
    const Services s = DefaultServices();
    return QStringLiteral("# Base addresses (scheme and host) of the outside services and the\n"
                          "# network time-out in seconds (time without any data received).\n"
                          "mpc=%1\ncobs=%2\nvizier=%3\ndata=%4\ntimeout=%5\n")
        .arg(s.mpc, s.cobs, s.vizier, s.data)
        .arg(s.timeoutSeconds);
}

bool EnsureServicesFile()
{
    const QString path = QString::fromLatin1(kServicesPath);
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeTextAtomic(path, DefaultServicesText());
}
