// The program's first start from the desktop's menu: no working directory
// chosen, so it works in the per-user folder ($XDG_DATA_HOME/olvek, here a
// temporary folder). Without an answer from the Minor Planet Center the
// comet element list shipped with the program is put in place and named in
// the status bar; the next start that reaches the fake MPC replaces it.
#include "catalogue/elementupdate.h"
#include "common/shippedfiles.h"
#include "gui/icons.h"
#include "gui/mainwindow.h"
#include "gui/startfolder.h"
#include "support/fakeserver.h"
#include "support/modalwatch.h"
#include "support/scopedenv.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

const QString kListPath = QStringLiteral("/iau/Ephemerides/Comets/Soft00Cmt.txt");

QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Writes the services file of `folder` with `write` (which writes
// ./config-files/services.dat), coming back to the current directory.
void WriteServicesIn(const QString& folder, const std::function<void()>& write)
{
    const QString back = QDir::currentPath();
    QDir().mkpath(folder + QStringLiteral("/config-files"));
    QDir::setCurrent(folder);
    write();
    QDir::setCurrent(back);
}

// The built-in copy of an icon, as the program holds it.
QByteArray BuiltInIcon(const QString& name)
{
    return FileBytes(IconPath(QStringLiteral("./no-such-folder/") + name, name));
}

} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT
private slots:
    void shippedListUntilTheFirstDownload_data();
    void shippedListUntilTheFirstDownload();
    void startedInAWorkingDirectoryStaysThere();
};

void TestFirstStart::shippedListUntilTheFirstDownload_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("connection refused") << true;
    QTest::newRow("MPC answers 503") << false;
}

void TestFirstStart::shippedListUntilTheFirstDownload()
{
    QFETCH(bool, refused);
    QTemporaryDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path());
    const QString perUser = data.filePath(QStringLiteral("olvek"));
    TempWorkDir menuStart; // the desktop starts the program in some folder
    ScriptedDialogs shown;
    ModalWatch watch(RejectDialog);

    // The per-user folder holds nothing but the services file that points
    // at the fake services.
    FakeServer offline;
    offline.serveStatus(kListPath, 503, "Service unavailable");
    WriteServicesIn(perUser, [&] {
        if (refused)
            PointServicesAtNothing(2);
        else
            PointServicesAt(offline, 2);
    });

    {
        QCOMPARE(Canonical(EnterStartFolder()), Canonical(perUser));
        MainWindow window(DataCheck);
        QCOMPARE(Canonical(QDir::currentPath()), Canonical(perUser));
        QCOMPARE(offline.requests().contains(kListPath), !refused);

        // Laid out as a working directory, icons included.
        for (const char* path : { "config-files/settings.dat", "config-files/CometData.dat",
                 "comet-data", "icons/telescope.png", "icons/obsplanner.png",
                 "icons/observations.png", "exit.png" })
            QVERIFY2(QFileInfo::exists(path), path);
        QCOMPARE(FileBytes(QStringLiteral("icons/analysis.png")),
            BuiltInIcon(QStringLiteral("analysis.png")));
        QCOMPARE(FileBytes(QStringLiteral("exit.png")), BuiltInIcon(QStringLiteral("exit.png")));
        // The start folder was left as it was.
        QVERIFY(QDir(menuStart.path()).isEmpty());

        // The shipped list, byte for byte, named with its epoch.
        QCOMPARE(FileBytes(QStringLiteral("config-files/Elements.txt")),
            readTestData(QStringLiteral("catalogue/CometEls_epoch2026-01-03.txt")));
        QCOMPARE(ShippedElementsEpoch(), QString("2026-01-03"));
        QCOMPARE(window.elementsText(),
            QString("Shipped comet elements of 2026-01-03 (no download yet)"));
        QCOMPARE(watch.seen, QStringList { "TabDialog" });
        QVERIFY(shown.titles().contains("Configuration incomplete"));
    }

    // The next start, a minute later, reaches the MPC: the fresh list
    // replaces the shipped one although its file is new.
    FakeServer online;
    online.serveFile(kListPath, testData(QStringLiteral("services/Soft00Cmt.txt")));
    WriteServicesIn(perUser, [&] { PointServicesAt(online, 2); });
    QDir::setCurrent(menuStart.path());
    {
        QCOMPARE(Canonical(EnterStartFolder()), Canonical(perUser));
        MainWindow window(DataCheck);
        QVERIFY(online.requests().contains(kListPath));
        QCOMPARE(FileBytes(QStringLiteral("config-files/Elements.txt")),
            readTestData(QStringLiteral("services/Soft00Cmt.txt")));
        QVERIFY(!QFileInfo::exists(QString::fromLatin1(kShippedElementsMarker)));
        QCOMPARE(window.elementsText(), QString());
    }

    // Offline again: the downloaded list stays.
    WriteServicesIn(perUser, [] { PointServicesAtNothing(2); });
    QDir::setCurrent(menuStart.path());
    {
        EnterStartFolder();
        MainWindow window(DataCheck);
        QCOMPARE(FileBytes(QStringLiteral("config-files/Elements.txt")),
            readTestData(QStringLiteral("services/Soft00Cmt.txt")));
        QCOMPARE(window.elementsText(), QString());
    }
}

// Started from a terminal inside a working directory: it stays there and
// its files are the program's, as before.
void TestFirstStart::startedInAWorkingDirectoryStaysThere()
{
    QTemporaryDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path());
    TempWorkDir work;
    ScriptedDialogs shown;
    ModalWatch watch(RejectDialog);
    const QByteArray list = readTestData(QStringLiteral("services/Soft00Cmt.txt"));
    work.write(QStringLiteral("config-files/Elements.txt"), list);
    PointServicesAtNothing(2);

    QCOMPARE(Canonical(EnterStartFolder()), Canonical(work.path()));
    MainWindow window(DataCheck);
    QCOMPARE(Canonical(QDir::currentPath()), Canonical(work.path()));
    QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("olvek"))));
    QCOMPARE(work.read(QStringLiteral("config-files/Elements.txt")), list);
    QVERIFY(!work.exists(QStringLiteral("icons"))); // as today: icons come from scripts/run
    QCOMPARE(window.elementsText(), QString());
}

QTEST_MAIN(TestFirstStart)
#include "test_firststart.moc"
