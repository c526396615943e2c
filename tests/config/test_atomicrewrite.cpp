// A rewrite that fails leaves the old configuration file as it was.
#include "config/configfiles.h"
#include "config/settingsfile.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Lets this process open no further file, so that the temporary file of a
// rewrite cannot be created (file permissions would not stop root).
class NoMoreFiles {
public:
    // Takes the lowest free descriptor number from a trial open of /dev/null and makes it the
    // limit, so that the next open fails.
    NoMoreFiles()
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::open("/dev/null", O_RDONLY);
        ::close(lowestFree);
        // Only the soft limit is changed. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        rlimit limit = saved_;
        // The limit is one above the highest number a new descriptor may get. With 0 to 5 open,
        // the trial open returns 6, and a limit of 6 leaves just the numbers already in use.
        limit.rlim_cur = rlim_t(lowestFree);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~NoMoreFiles() { setrlimit(RLIMIT_NOFILE, &saved_); }
    NoMoreFiles(const NoMoreFiles&) = delete;
    NoMoreFiles& operator=(const NoMoreFiles&) = delete;

private:
    rlimit saved_ {};
};

// Makes a folder immutable: its files can be read and written in place, but
// no file can be created, renamed or removed in it. Needs the capability to
// set the flag; ok() tells whether it was set.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const QString& path)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) != 0)
            return;
        // The other flags of the folder are kept, and flags_ itself stays unchanged because the
        // destructor writes it back.
        int immutable = flags_ | FS_IMMUTABLE_FL;
        ok_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &immutable) == 0;
    }
    ~ImmutableFolder()
    {
        // The flag has to be cleared while fd_ is still open, and only if this object set it.
        if (ok_)
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would restore the flags and close the same descriptor a second time.
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    int flags_ = 0;
    bool ok_ = false;
};

// Makes fields that differ from each other and hold no separator: record(3) gives "aaa", "bbb",
// "ccc".
QStringList record(int width)
{
    QStringList fields;
    for (int i = 0; i < width; ++i)
        fields << QString(3, QChar(u'a' + i));
    return fields;
}

} // namespace

TEST(AtomicRewrite, FailedWriteKeepsTheOldFile)
{
    struct Row {
        const char* name;
        QString path;
        std::function<bool(QString*)> rewrite;
    };
    const Row rows[] = {
        { "equipment file", "config-files/location.dat",
            [](QString* error) { return doWrite("location", { record(5) }, error); } },
        { "settings.dat selection", "config-files/settings.dat",
            [](QString* error) {
                return SettingsUpdate(
                    { record(3), record(13), record(5), record(6), record(3), record(9) }, error);
            } },
        { "settings.dat observer and defaults", "config-files/settings.dat",
            [](QString* error) { return SettingsWriteHead(record(3), record(13), error); } },
    };
    const QByteArray old = "old,content\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        work.write(row.path, old);
        QString error;
        // Starts as true, so the check below passes only if the rewrite itself returned false.
        bool written = true;
        {
            // The limit lasts for this block only, since the checks after it must open the file
            // and list the folder again.
            NoMoreFiles limit;
            written = row.rewrite(&error);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(work.read(row.path), old);
        EXPECT_EQ(QDir("config-files").entryList(QDir::Files).size(), 1) << "no temporary left";
    }
}

TEST(AtomicRewrite, FailedCameraUpgradeIsReportedAndKeepsTheFile)
{
    TempWorkDir work;
    QByteArray file;
    // Each line has eight fields, one short of a full camera record, so reading the file calls for
    // a rewrite with the ninth field added.
    for (int i = 0; i < 20; ++i)
        file += "ST-8 number " + QByteArray::number(i) + ",ST8,KAF-1603ME,K6M,1530,1020,9,9\n";
    work.write("config-files/camera.dat", file);
    EquipmentList list;
    {
        ImmutableFolder frozen("config-files");
        if (!frozen.ok())
            GTEST_SKIP() << "this file system or user cannot make a folder immutable";
        list = ReadEquipment("camera");
    }
    ASSERT_EQ(list.records.size(), 20);
    // The records in memory are upgraded to nine fields even though the file could not be changed.
    // The failure is reported once for the file, not once for each record.
    EXPECT_EQ(list.records[0].size(), 9);
    ASSERT_EQ(list.problems.size(), 1);
    EXPECT_TRUE(list.problems[0].contains("camera.dat could not be rewritten"));
    EXPECT_EQ(work.read("config-files/camera.dat"), file);
}

TEST(AtomicRewrite, SoundCameraFileIsNotWrittenAgain)
{
    TempWorkDir work;
    // The second line ends with a comma, so its ninth field is empty but present and neither
    // record needs an upgrade.
    const QByteArray file = "A,ATI,x,ICY,1392,1040,6.45,6.45,560\nB,ST8,y,K6M,1530,1020,9,9,\n";
    work.write("config-files/camera.dat", file);
    EquipmentList list;
    {
        ImmutableFolder frozen("config-files");
        if (!frozen.ok())
            GTEST_SKIP() << "this file system or user cannot make a folder immutable";
        list = ReadEquipment("camera");
    }
    EXPECT_EQ(list.records.size(), 2);
    // A rewrite tried in the frozen folder would fail and leave a problem text, as in the test
    // above, so an empty list shows that none was tried.
    EXPECT_TRUE(list.problems.isEmpty()) << list.problems.join('\n').toStdString();
    EXPECT_EQ(work.read("config-files/camera.dat"), file);
}
