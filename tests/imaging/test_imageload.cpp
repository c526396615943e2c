/*
 * Runs ImageLoad with scripted answers in place of real dialogs and checks what it returns, which
 * message it shows and which folder it keeps in config-files/envdir.dat. Each call is given a
 * previous image and header, and whether these come back tells if the chosen file was taken or
 * refused. The dialogs object has to exist before ImageLoad is called, and a dialog without a
 * scripted answer counts as cancelled.
 */
#include "imaging/imageload.h"
#include "support/fitswriter.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QDir>
#include <fitsio.h>
#include <gtest/gtest.h>

namespace {

// Scripted answers that also remember where each file dialog opened.
class FolderRecordingDialogs final : public Dialogs {
public:
    // The body runs once the member scripted is complete, so this object is the one registered in
    // the end and sees the calls first.
    FolderRecordingDialogs() { setDialogs(this); }
    // Runs before the members are destroyed, so no dialog call can arrive at a half-destroyed
    // object.
    ~FolderRecordingDialogs() override { setDialogs(nullptr); }
    // Must stay declared above messages and fileAnswers: members are initialised in order of
    // declaration, and those two references are bound to parts of this one. Tests fill in answers
    // and read messages through them.
    ScriptedDialogs scripted;
    QStringList folders;
    QStringList captions;
    QStringList filters;
    QList<ShownMessage>& messages = scripted.messages;
    std::deque<QString>& fileAnswers = scripted.fileAnswers;

    void message(const ShownMessage& shown) override { scripted.message(shown); }
    bool question(const QString& t, const QString& x) override { return scripted.question(t, x); }
    std::optional<QString> getText(const QString& t, const QString& l, const QString& i) override
    {
        return scripted.getText(t, l, i);
    }
    std::optional<QString> getItem(
        const QString& t, const QString& l, const QStringList& items, int current) override
    {
        return scripted.getItem(t, l, items, current);
    }
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        // Noted before the answer is looked up, so a cancelled dialog leaves its entry too.
        captions << caption;
        folders << dir;
        filters << filter;
        return scripted.openFileName(caption, dir, filter);
    }
    QString saveFileName(
        const QString& c, const QString& d, const QString& f, bool confirm) override
    {
        return scripted.saveFileName(c, d, f, confirm);
    }
};

ImageArray previousImage()
{
    // Zeros except for a 9 in the last pixel: a test that finds 9 at (1, 2) knows that it got the
    // old image back.
    ImageArray a = ImageArray::zeros(2, 3);
    a(1, 2) = 9.0f;
    return a;
}

FitsHeader previousHeader()
{
    // The single PREVIOUS card tells this header from one read out of a file.
    return FitsHeader(QStringList { FitsHeader::numberCard("PREVIOUS", 1) });
}

} // namespace

TEST(ImageLoad, RemembersTheFolderAndOpensThereNextTime)
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    QDir().mkpath("night1");
    ASSERT_TRUE(WriteFitsImage(work.path() + "/night1/m42.fits", SHORT_IMG, { 3, 2 },
        { 1, 2, 3, 4, 5, 6 }, TanCards(3, 2)));
    FolderRecordingDialogs shown;
    shown.fileAnswers.push_back(work.path() + "/night1/m42.fits");
    const LoadedImage first = ImageLoad(previousImage(), 2, previousHeader());
    EXPECT_EQ(first.fileName, work.path() + "/night1/m42.fits");
    // The bytes are compared exactly: no slash at the end of the folder and no line feed behind
    // it.
    EXPECT_EQ(work.read("config-files/envdir.dat"), (work.path() + "/night1").toUtf8());
    EXPECT_FLOAT_EQ(first.image(1, 2), 6.0f);
    EXPECT_EQ(first.naxis, 2);
    EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.value(0).informative.toStdString();

    // The only scripted answer was used up by the first call. This second dialog is opened just to
    // record the folder it starts in.
    ImageLoad(first.image, first.naxis, first.header); // cancelled
    ASSERT_EQ(shown.folders.size(), 2);
    // There was no envdir.dat before the first dialog, so it opened in "./"; the second one opens
    // in the folder of the file loaded in between.
    EXPECT_EQ(shown.folders[0], "./");
    EXPECT_EQ(shown.folders[1], work.path() + "/night1");
    EXPECT_EQ(shown.captions[0], "Open file");
    EXPECT_EQ(shown.filters[0], "Image files (*.fits *.fit)");
}

TEST(ImageLoad, FolderOfAFileInData)
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    FolderRecordingDialogs shown;
    shown.fileAnswers.push_back("/data/night1/m42.fits"); // need not exist
    ImageLoad(previousImage(), 2, previousHeader());
    // Choosing a file is enough to store its folder, even when the file itself cannot be read.
    EXPECT_EQ(work.read("config-files/envdir.dat"), QByteArray("/data/night1"));
    EXPECT_EQ(LastImageFolder(), "/data/night1");
}

TEST(ImageLoad, CancelReturnsTheArgumentsAndLeavesEnvdirAlone)
{
    TempWorkDir work;
    work.write("config-files/envdir.dat", "/old/folder");
    ScriptedDialogs shown; // no file answer: cancel
    // No file is loaded here, so an axis count of 7 can only be the argument handed back.
    const LoadedImage r = ImageLoad(previousImage(), 7, previousHeader());
    EXPECT_TRUE(r.fileName.isEmpty());
    EXPECT_EQ(r.naxis, 7);
    EXPECT_FLOAT_EQ(r.image(1, 2), 9.0f);
    EXPECT_TRUE(r.header.contains("PREVIOUS"));
    EXPECT_EQ(work.read("config-files/envdir.dat"), QByteArray("/old/folder"));
}

TEST(ImageLoad, UnreadableEnvdirFallsBackWithoutMessage)
{
    TempWorkDir work;
    // A directory cannot be read as a file, so the stored folder is out of reach although the path
    // exists.
    QDir().mkpath("config-files/envdir.dat"); // a folder where the file should be
    FolderRecordingDialogs shown;
    ImageLoad(previousImage(), 2, previousHeader());
    ASSERT_EQ(shown.folders.size(), 1);
    EXPECT_EQ(shown.folders[0], "./");
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST(ImageLoad, ColourCubeShowsTheGreenChannelMessage)
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    std::vector<double> v(std::size_t(3) * 400 * 600);
    // Integer division by the plane size of 240000: indices 240000 to 479999 give 1, the value
    // expected below at row 200, column 300.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = double(i / (400 * 600)); // plane number
    QStringList cards = TanCards(600, 400);
    cards << "WCSAXES =                    3"
          << "CTYPE3  = 'RGB     '";
    ASSERT_TRUE(WriteFitsImage("rgb.fits", SHORT_IMG, { 600, 400, 3 }, v, cards));
    ScriptedDialogs shown;
    shown.fileAnswers.push_back(work.path() + "/rgb.fits");
    const LoadedImage r = ImageLoad(previousImage(), 2, previousHeader());
    ASSERT_EQ(r.image.rows, 400);
    ASSERT_EQ(r.image.cols, 600);
    EXPECT_FLOAT_EQ(r.image(200, 300), 1.0f);
    EXPECT_EQ(r.naxis, 3);
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].type, 0);
    EXPECT_EQ(shown.messages[0].title, "Green chanel extracted");
    EXPECT_EQ(
        shown.messages[0].message, "Green channel was extracted to measure comet from RGB image");
}

// Files that cannot be used: a critical message, and the previous image,
// axis count and header come back as they were.
TEST(ImageLoad, RealFramesLoadWithTheirHeaders)
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    for (const char* name : { "LT_RATCam_20120312_39_R100.fits", "ccdproc_sip-wcs.fit" }) {
        SCOPED_TRACE(name);
        ScriptedDialogs shown;
        shown.fileAnswers.push_back(testData(QString("ccd/") + name));
        const LoadedImage r = ImageLoad(previousImage(), 2, previousHeader());
        EXPECT_EQ(r.fileName, testData(QString("ccd/") + name));
        EXPECT_EQ(r.naxis, 2);
        EXPECT_FALSE(r.header.contains("PREVIOUS"));
        // A header without world coordinates would bring up a warning, so the empty list also
        // shows that both frames were recognised as solved.
        EXPECT_TRUE(shown.messages.isEmpty());
    }
}

TEST(ImageLoad, BadFilesKeepThePreviousImage)
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    work.write("text.fits", "SIMPLE? no, this is text\n");
    QFile real(testData("ccd/LT_RATCam_20120312_39_R100.fits"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    // 40000 bytes, while the pixels alone take 1024 * 1024 * 2 = 2097152.
    work.write("cut.fits", real.read(40000));
    ASSERT_TRUE(WriteFitsWithoutPrimaryImage("empty.fits"));
    // ReadFitsImage reports this one as OtherAxes and not as Failed, yet ImageLoad has to refuse
    // it with the same title as the others.
    ASSERT_TRUE(WriteFitsImage("four.fits", SHORT_IMG, { 2, 2, 2, 2 }, std::vector<double>(16, 1)));
    const char* files[] = { "text.fits", "cut.fits", "empty.fits", "four.fits" };
    for (const char* name : files) {
        SCOPED_TRACE(name);
        ScriptedDialogs shown;
        shown.fileAnswers.push_back(work.path() + "/" + name);
        const LoadedImage r = ImageLoad(previousImage(), 2, previousHeader());
        // An empty fileName means that nothing was loaded, just as after a cancel; only the
        // message tells the two apart.
        EXPECT_TRUE(r.fileName.isEmpty());
        EXPECT_EQ(r.naxis, 2);
        EXPECT_EQ(r.image.rows, 2);
        EXPECT_FLOAT_EQ(r.image(1, 2), 9.0f);
        EXPECT_TRUE(r.header.contains("PREVIOUS"));
        ASSERT_EQ(shown.messages.size(), 1);
        // The types seen in these tests are 0 for a plain note, 1 for a refused file and 2 for a
        // warning.
        EXPECT_EQ(shown.messages[0].type, 1);
        EXPECT_EQ(shown.messages[0].title, "FITS file error");
        EXPECT_TRUE(shown.messages[0].message.contains(name));
        EXPECT_TRUE(shown.messages[0].informative.contains("previous image is kept"));
    }
}

// An unsolved frame can still be viewed: it loads, with a warning that the
// catalogue overlay and the astrometry fix need world coordinates.
TEST(ImageLoad, HeaderWithoutWorldCoordinatesLoadsWithAWarning)
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ASSERT_TRUE(WriteFitsImage("unsolved.fits", SHORT_IMG, { 3, 2 }, { 1, 2, 3, 4, 5, 6 },
        { "EXPTIME =                 30.0" }));
    ScriptedDialogs shown;
    shown.fileAnswers.push_back(work.path() + "/unsolved.fits");
    // Unlike a refused file, this one replaces the previous image and header even though a message
    // is shown.
    const LoadedImage r = ImageLoad(previousImage(), 2, previousHeader());
    EXPECT_EQ(r.fileName, work.path() + "/unsolved.fits");
    EXPECT_EQ(r.image.rows, 2);
    EXPECT_EQ(r.image.cols, 3);
    EXPECT_FALSE(r.header.contains("PREVIOUS"));
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].type, 2);
    EXPECT_EQ(shown.messages[0].title, "No world coordinates");
    EXPECT_TRUE(shown.messages[0].message.contains("unsolved.fits"));
}
