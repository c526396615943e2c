// The user guide: "Help" > "User Guide" hands its front page to the
// system's browser (seen here through the URL seam), and the guide's pages
// hold together: every link and picture of docs/guide/*.html resolves,
// every page is reachable from the front page and every picture is used.
#include "common/gui/externalurl.h"
#include "common/shippedfiles.h"
#include "gui/mainwindow.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QMenu>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Checks how the main window opens the user guide, and whether the guide's own pages are
// consistent. The menu tests build a Started, which fills a temporary configuration and puts a
// RecordingOpener in place of the browser, then trigger the guide action and look at the recorded
// URLs and messages. The link test needs no window: ReadPage turns each HTML file into a Page, and
// the links are then resolved, followed from index.html and compared with the files on disk. Its
// findings gather in one list that is judged at the end.
class RecordingOpener : public UrlOpener {
public:
    // Returned by open() for every URL; false plays a browser that does not start, though the URL
    // is still recorded.
    bool answer = true;
    QList<QUrl> opened;
    bool open(const QUrl& url) override
    {
        opened << url;
        return answer;
    }
};

// A working directory with a complete configuration; the start-up makes no
// request.
struct Started {
    TempWorkDir work;
    ScriptedDialogs shown;
    RecordingOpener opener;
    // The configuration is copied and the opener installed here, so a Started has to be declared
    // before the MainWindow that relies on them; it is then also destroyed after the window.
    Started()
    {
        const QDir source(testData(QStringLiteral("shell/sound")));
        for (const QString& name : source.entryList(QDir::Files)) {
            QFile file(source.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                work.write(QStringLiteral("config-files/") + name, file.readAll());
        }
        setUrlOpener(&opener);
    }
    // The destructor body runs before the members are destroyed, so the seam is cleared while
    // opener still exists.
    ~Started() { setUrlOpener(nullptr); }
};

// What one page of the guide holds.
struct Page {
    QSet<QString> ids;
    QStringList links; // href of <a> and <link>
    QStringList images; // src of <img>
    QStringList problems;
};

// Problems are collected in the returned Page and not asserted here, so one bad page does not hide
// the findings of the others.
Page ReadPage(const QString& path)
{
    Page page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.problems << QStringLiteral("cannot be read");
        return page;
    }
    // The pages are written as well-formed XML (XHTML syntax of HTML5), so
    // a strict reader sees every tag.
    QXmlStreamReader xml(&file);
    // atEnd() also becomes true after a parse error, so a malformed page ends the loop; what was
    // read up to there is kept and the error is added below.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.hasAttribute(QStringLiteral("id")))
            page.ids << a.value(QStringLiteral("id")).toString();
        const QStringView name = xml.name();
        // <link> counts as well, so a missing style sheet is reported just like a missing page.
        if ((name == u"a" || name == u"link") && a.hasAttribute(QStringLiteral("href")))
            page.links << a.value(QStringLiteral("href")).toString();
        if (name == u"img") {
            page.images << a.value(QStringLiteral("src")).toString();
            // A missing attribute reads as an empty value, so no alt and a blank alt are treated
            // alike.
            if (a.value(QStringLiteral("alt")).trimmed().isEmpty())
                page.problems << QStringLiteral("a picture without alt text: ")
                        + a.value(QStringLiteral("src")).toString();
        }
    }
    if (xml.hasError())
        page.problems << QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return page;
}

bool IsExternal(const QString& link)
{
    // A relative link such as "images/a.png" has an empty scheme and counts as internal. Schemes
    // other than these three are also taken for file names.
    const QString scheme = QUrl(link).scheme();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

} // namespace

class TestUserGuide : public QObject {
    Q_OBJECT
private slots:
    void helpOpensTheGuideInTheBrowser();
    void aBrowserThatDoesNotStartIsReported();
    void linksAndPicturesResolve();
};

void TestUserGuide::helpOpensTheGuideInTheBrowser()
{
    Started started;
    MainWindow window([] { return QString(); });
    QCOMPARE(window.menu[4]->title(), QString("Help"));
    // The guide has to be the first entry of the fifth menu.
    QCOMPARE(window.menu[4]->actions().first(), window.guideAction);
    QCOMPARE(window.guideAction->shortcut(), QKeySequence(QKeySequence::HelpContents));

    window.guideAction->trigger();

    QCOMPARE(started.opener.opened.size(), 1);
    const QUrl url = started.opener.opened.first();
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toLocalFile(), UserGuideIndex());
    QVERIFY(url.toLocalFile().endsWith(QStringLiteral("/index.html")));
    QVERIFY(QFileInfo(url.toLocalFile()).isFile());
    // A successful start must stay silent; the next test covers the message shown on failure.
    QVERIFY(started.shown.messages.isEmpty());
}

void TestUserGuide::aBrowserThatDoesNotStartIsReported()
{
    Started started;
    started.opener.answer = false;
    MainWindow window([] { return QString(); });
    window.guideAction->trigger();
    QCOMPARE(started.opener.opened.size(), 1);
    // Comparing the whole list also proves that exactly one message appeared.
    QCOMPARE(started.shown.titles(), QStringList { "User guide" });
    QCOMPARE(started.shown.messages[0].type, 1);
    QCOMPARE(started.shown.messages[0].informative,
        QString("Open %1 in a web browser.").arg(UserGuideIndex()));
}

void TestUserGuide::linksAndPicturesResolve()
{
    const QString index = UserGuideIndex();
    QVERIFY(!index.isEmpty());
    const QDir guide = QFileInfo(index).absoluteDir();
    const QStringList names = guide.entryList({ QStringLiteral("*.html") }, QDir::Files);
    QVERIFY(names.contains(QStringLiteral("index.html")));

    // All pages are read before any link is checked, since a link may point to an anchor in a page
    // that sorts later.
    QMap<QString, Page> pages;
    for (const QString& name : names)
        pages.insert(name, ReadPage(guide.filePath(name)));

    QStringList problems;
    // Paths are kept relative to the guide's directory, in the cleaned form, to match the
    // "images/..." names built further down.
    QSet<QString> usedFiles;
    QMap<QString, QStringList> linksTo; // page -> pages it links to
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        const QString& name = it.key();
        for (const QString& p : it->problems)
            problems << name + QStringLiteral(": ") + p;
        const QStringList targets = it->links + it->images;
        for (const QString& link : targets) {
            if (IsExternal(link))
                continue;
            // For "a.html#top" hash is 6, which gives the file "a.html" and the fragment "top";
            // "#top" gives an empty file, which stands for the page itself.
            const qsizetype hash = link.indexOf(u'#');
            const QString file = hash < 0 ? link : link.left(hash);
            const QString fragment = hash < 0 ? QString() : link.mid(hash + 1);
            // cleanPath folds detours, so "images/../a.html" becomes "a.html" and matches the keys
            // of pages.
            const QString target = file.isEmpty() ? name : QDir::cleanPath(file);
            // After cleaning, any remaining climb stands at the front: "x/../../a.html" becomes
            // "../a.html" and is reported.
            if (target.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(target)) {
                problems << name + QStringLiteral(": leaves the guide: ") + link;
                continue;
            }
            if (!QFileInfo(guide.filePath(target)).isFile()) {
                problems << name + QStringLiteral(": missing: ") + link;
                continue;
            }
            usedFiles << target;
            if (target.endsWith(QStringLiteral(".html"))) {
                // The link is recorded before the anchor is checked, so a wrong fragment does not
                // also make the target page look unreachable.
                linksTo[name] << target;
                if (!fragment.isEmpty() && !pages.value(target).ids.contains(fragment))
                    problems << name + QStringLiteral(": no anchor: ") + link;
            }
        }
        for (const QString& src : it->images) {
            QImageReader picture(guide.filePath(src));
            // An existing file is not enough: Qt must recognise its format and find a size that is
            // not empty.
            if (!IsExternal(src) && (!picture.canRead() || picture.size().isEmpty()))
                problems << name + QStringLiteral(": not a picture: ") + src;
        }
    }

    // Every page reachable from the front page.
    QSet<QString> reached { QStringLiteral("index.html") };
    // Pages whose links are still to be followed, taken from the front, so the walk goes outwards
    // from index.html.
    QStringList queue { QStringLiteral("index.html") };
    while (!queue.isEmpty())
        for (const QString& next : linksTo.value(queue.takeFirst()))
            if (!reached.contains(next)) {
                // Marked when queued and not when taken out, so a page enters the queue once and
                // pages linking to each other do not loop for ever.
                reached << next;
                queue << next;
            }
    for (const QString& name : names)
        if (!reached.contains(name))
            problems << name + QStringLiteral(": not reachable from index.html");

    // Every picture used; all of them small.
    qint64 pictureBytes = 0;
    const QDir images(guide.filePath(QStringLiteral("images")));
    // usedFiles also holds href targets, so a picture that is only linked to counts as used.
    for (const QFileInfo& picture : images.entryInfoList(QDir::Files)) {
        pictureBytes += picture.size();
        if (!usedFiles.contains(QStringLiteral("images/") + picture.fileName()))
            problems << QStringLiteral("images/") + picture.fileName()
                    + QStringLiteral(": used by no page");
    }
    // The limit is on the sum, 819200 bytes, and exactly that much still passes. The message
    // rounds down: 830000 bytes are shown as 810 KB.
    if (pictureBytes > 800 * 1024)
        problems
            << QStringLiteral("the pictures take %1 KB (at most 800 KB)").arg(pictureBytes / 1024);

    // Judged once at the end, so a single run lists every problem found, one to a line.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_MAIN(TestUserGuide)
#include "test_userguide.moc"
