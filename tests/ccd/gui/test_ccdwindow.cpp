// The CCD workspace on the LT frame with a fake VizieR that answers rows at
// isolated stars of the frame: header fields, overlay, comet, stars, tail,
// "Process obs." and the output dialog; image loading refusals and the
// star image; one click handled once after several images; pictures of the
// workspace and its dialogs.
#include "ccd/gui/scrollccd.h"
#include "common/numtext.h"
#include "config/configfiles.h"
#include "imaging/fitsread.h"
#include "imaging/gui/imagedialog.h"
#include "imaging/skycoords.h"
#include "journal/journal.h"
#include "journal/rereduce.h"
#include "observation/gui/infolabels.h"
#include "observation/gui/obsoutput.h"
#include "observation/gui/suggestlist.h"
#include "observation/reduction.h"
#include "orbcore/orbcore.h"
#include "support/darksite.h"
#include "support/fakeserver.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/vizieranswers.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <cmath>
#include <qcustomplot.h>

class TestCcdWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndStartTexts();
    void ltFrameWholeObservation();
    void threeImagesOneClick();
    void aspectRatioRefusalKeepsTheImage();
    void overlayWithoutTheCatalogueServiceSaysWhy();
    void saturationLevelShowsWhole();
    void starImageKeepsTheCometImagesFields();
    void newObservationCancelChangesNothing();
    void measuringNeedsDateAndTime();
    void sourceMismatchBlocks();
    void apertureEditRedrawsTheComet();
    void processNamesAMissingMagMethod();
    void pickSuggestedThenProcess();
    void bandChangeRereadsTheMeasuredStars();
    void emptyFramesMeanOneFrame();
    void dateFormsOfThePlannerAreTaken();

private:
    TempWorkDir* work_ = nullptr;
    ScriptedDialogs* shown_ = nullptr;
    FakeServer* server_ = nullptr;
};

namespace {

const QString kShots = QStringLiteral("ccd/");

// The r' magnitudes of kLtStars; the third has none.
const double kStarsRprime[] = { 12.7, 13.3, 0.0, 12.9, 14.0 };

// An APASS answer in the service's layout with the stars above (and, with
// `brightest`, the frame's brightest star, saturated, as V 11.0): their V
// magnitudes, or with `rPrime` their r' magnitudes.
QByteArray apassAnswer(bool brightest = false, bool rPrime = false)
{
    QList<LtStar> stars(std::begin(kLtStars), std::end(kLtStars));
    if (rPrime)
        for (qsizetype i = 0; i < stars.size(); ++i)
            stars[i].v = kStarsRprime[i];
    if (brightest)
        stars << LtStar { 460.0, 79.0, 11.0, 0.6 };
    return VizierApass(ReadFitsImage(testData(kLtFrame)).header, stars);
}

void writeConfig(const TempWorkDir& work, const QString& camera, const QString& site)
{
    work.write("config-files/settings.dat",
        ("NOV01;Ivan;Novak\n5;2;1;60000;3;2;7;100;0;0;0;2;0\n" + site
            + "\nScope;L;400;4000;;\nPlossl 26;26;52\n" + camera + "\n")
            .toUtf8());
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    work.write("config-files/CustomElements.dat", "");
    work.write("config-files/magmethods.dat", DefaultMagMethodsText().toUtf8());
}

const QString kCamera = QStringLiteral("RATCam;ATK;CCD42-40;E2V;1024;1024;27;27;658");

void rightClick(CCD& w, double x, double y, Qt::KeyboardModifiers mods = {})
{
    RightClickAt(w.canvas->canvas, x, y, mods);
}

// The LT frame opened for 2P.
void openLtFrame(CCD& w, ScriptedDialogs& shown)
{
    w.nameEdit->setText("2P");
    shown.fileAnswers.push_back(testData(kLtFrame));
    w.loadImage();
}

int countTitle(const ScriptedDialogs& shown, const QString& title)
{
    return int(shown.titles().count(title));
}

// The observation dated into 2P's 2024 apparition, where the configured
// site sees it in a dark sky; true when the date and time check passes.
bool dateInto2024(CCD& w)
{
    w.dateEdit->setText("2024/09/15");
    w.timeEdit->setText("00:10");
    return w.onDateTime();
}

// The V filter and source, then the overlay down to magnitude 16.
void overlayInV(CCD& w)
{
    w.filterCombo->setCurrentIndex(2);
    w.onFilter(2);
    w.limitEdit->setText("16");
    w.overlay();
}

// A comet record and three star records as measurements leave them
// (values 30 to 33, star magnitudes 13 to 15, all at 40 degrees).
void addRecords(CCD& w)
{
    RefStar comet;
    comet.flag = "c";
    comet.value = 30.0;
    comet.alt = "40.0";
    w.session.refstars << comet;
    for (int i = 0; i < 3; ++i) {
        RefStar star;
        star.value = 31.0 + i;
        star.mag = 13.0 + i;
        star.alt = "40.0";
        w.session.refstars << star;
    }
}

} // namespace

void TestCcdWindow::init()
{
    work_ = new TempWorkDir;
    shown_ = new ScriptedDialogs;
    server_ = new FakeServer;
    const QByteArray answer = apassAnswer();
    const QByteArray rPrime = apassAnswer(false, true);
    server_->setHandler("/viz-bin/asu-txt", [answer, rPrime](const QString& query) {
        FakeAnswer a;
        const bool askedRprime = query.contains("&-out=r'mag") || query.contains("&-out=r%27mag");
        a.body = askedRprime && !query.contains("i'mag") && !query.contains("i%27mag") ? rPrime
                                                                                       : answer;
        return a;
    });
    PointServicesAt(*server_);
    writeConfig(*work_, kCamera, "Site;0;0;300;0");
    writeConfig(
        *work_, kCamera, DarkSiteLine("2P", "2024/09/15", "00:10")); // with the elements in place
}

void TestCcdWindow::cleanup()
{
    delete server_;
    delete shown_;
    delete work_;
}

void TestCcdWindow::layoutAndStartTexts()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    QCOMPARE(w.windowTitle(), QString("OLVEK - CCD observation"));
    QVERIFY(w.nameEdit->isReadOnly());
    QCOMPARE(w.filterCombo->count(), 8);
    QCOMPARE(w.filterCombo->itemText(6), QString("Filter - r'"));
    QCOMPARE(w.sourceCombo->itemText(2), QString("APASS calc. R mag"));
    QCOMPARE(w.corrCombo->itemText(5), QString("Dark + Flat + Bias"));
    QCOMPARE(w.binCombo->itemText(2), QString("3x3"));
    QCOMPARE(w.measureCombo->itemText(3), QString("Fix Astrometry"));
    QCOMPARE(w.extinctionCombo->itemText(0), QString("No Extinction"));
    QVERIFY(w.centroidBox->isChecked() && w.acfBox->isChecked());
    QCOMPARE(w.commentBox->toPlainText(), QString("Comment"));
    QCOMPARE(w.infoLabels->labels.size(), 5);
    QCOMPARE(w.infoLabels->labels[0]->text(), QString("Dist.(AU)= "));
    scroll.resize(1400, 950);
    SaveShot(scroll, kShots + "blank.png");
}

void TestCcdWindow::ltFrameWholeObservation()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1400, 950));

    shown_->textAnswers.push_back(" 2P ");
    shown_->fileAnswers.push_back(testData(kLtFrame));
    QTest::mouseClick(w.newObsButton, Qt::LeftButton);
    QCOMPARE(w.nameEdit->text(), QString("2P"));
    QCOMPARE(w.dateEdit->text(), QString("2012/03/12"));
    QCOMPARE(w.timeEdit->text(), QString("21:33"));
    QCOMPARE(w.expEdit->text(), QString("100.0"));
    QCOMPARE(w.sourceCombo->currentText(), QString("APASS calc. R mag")); // the camera's 658 nm
    // 2P stood close to the Sun in March 2012: the observation is dated
    // into its 2024 apparition, where the site sees it in a dark sky.
    QVERIFY(dateInto2024(w));
    QVERIFY(w.dateChecked);
    QVERIFY(w.infoLabels->labels[0]->text().size() > QString("Dist.(AU)= ").size());
    QVERIFY(w.canvas->com_plot->dataCount() <= 1);

    // V filter and source, then the overlay.
    w.filterCombo->setCurrentIndex(2);
    w.onFilter(2);
    QCOMPARE(w.sourceCombo->currentText(), QString("APASS V mag"));
    w.limitEdit->setText("16");
    w.overlay();
    QCOMPARE(w.session.starlist.size(), 5);
    QCOMPARE(w.maglim, QString("16"));

    // The comet: aperture, question, measurement, "Measure choices".
    w.apertureEdit->setText("12");
    shown_->questionAnswers.push_back(true);
    QStringList choices;
    ModalWatch watch([&](QWidget* modal) {
        choices << modal->windowTitle();
        if (modal->windowTitle() == "Measure choices") {
            modal->adjustSize();
            SaveShot(*modal, kShots + QString("measure-choices-%1.png").arg(choices.size()));
            ClickButton(modal, "Measure Stars");
        } else if (auto* out = qobject_cast<ObsOutput*>(modal)) {
            out->resize(1000, 900);
            QTest::qWait(50);
            SaveShot(*out, kShots + "output.png");
            QVERIFY(out->text->toPlainText().contains("Afrho output:"));
            out->appendRecord(); // marks the journal entry as submitted
            out->reject();
        } else if (auto* d = qobject_cast<QDialog*>(modal)) {
            d->reject();
        }
    });
    rightClick(w, 526.81, 386.12);
    QCOMPARE(shown_->questionsAsked, QStringList { "Message" });
    QVERIFY2(shown_->messages.isEmpty(), qPrintable(shown_->titles().join(", ")));
    QCOMPARE(choices, QStringList { "Measure choices" });
    QCOMPARE(w.measureCombo->currentText(), QString("Measure Stars"));
    QCOMPARE(w.session.refstars.size(), 1);
    QCOMPARE(w.session.refstars[0].flag, QString("c"));
    QVERIFY(!w.comaEdit->text().isEmpty());
    QVERIFY(w.canvas->starcirc.contains("comet") && w.canvas->starcirc.contains("cometo"));

    // Three comparison stars.
    for (int i = 1; i <= 3; ++i)
        rightClick(w, kLtStars[i].x + 1, kLtStars[i].y - 1);
    QVERIFY2(shown_->messages.isEmpty(), qPrintable(shown_->titles().join(", ")));
    QCOMPARE(w.session.refstars.size(), 4);
    QCOMPARE(w.canvas->starcirc.size(), 3 + 9);

    // The tail.
    w.measureCombo->setCurrentIndex(1);
    rightClick(w, 526.81, 386.12);
    rightClick(w, 700, 300);
    QVERIFY(!w.tailEdit->text().isEmpty());
    QVERIFY(w.paEdit->text().endsWith(".0"));
    QCOMPARE(w.canvas->tpt_plot->dataCount(), 2);
    QCOMPARE(choices.size(), 2);
    SaveShot(scroll, kShots + "lt-frame.png");
    // The growth curve keeps the pixel size of its own image.
    const FitsImageFile lt = ReadFitsImage(testData(kLtFrame));
    QCOMPARE(w.session.cometPixelDeg, HeaderPixelScale(lt.header));

    // Reduction to the output dialog.
    w.framesEdit->setText("1");
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    QVERIFY2(choices.size() == 3,
        qPrintable(shown_->titles().join(", ") + " / "
            + (shown_->messages.isEmpty() ? QString()
                                          : shown_->messages.last().message
                        + shown_->messages.last().informative + shown_->messages.last().detailed)));
    QVERIFY(choices.last().startsWith("Observation output "));
    for (const ShownMessage& m : shown_->messages)
        QVERIFY2(m.type != 1, qPrintable(m.title + ": " + m.message + m.informative));

    // The journal entry: inputs, growth curve, results; submitted.
    Journal journal;
    const QList<JournalSummary> list = journal.list();
    QCOMPARE(list.size(), 1);
    QVERIFY(list[0].submitted);
    const auto entry = journal.read(list[0].id);
    QVERIFY(entry);
    const QString personal = QString::fromUtf8(work_->read("NOV01.txt"));
    QCOMPARE(entry->icq, personal);
    QCOMPARE(entry->kind, QString("ccd"));
    QCOMPARE(entry->comet, QString("2P"));
    QCOMPARE(entry->band, QString("V"));
    QCOMPARE(entry->method, QString("J"));
    QCOMPARE(entry->stars.size(), 4);
    QCOMPARE(entry->stars[0].ref.flag, QString("c"));
    QCOMPARE(entry->stars[0].aperture, 12.0);
    QVERIFY(entry->stars[0].flux > 0 && entry->stars[1].flux > 0 && entry->stars[1].sky > 0);
    QCOMPARE(entry->growth.size(), w.session.afrho.size());
    for (const auto& [radius, point] : w.session.afrho) {
        QCOMPARE(entry->growth.at(radius).magnitude, point.magnitude);
        QCOMPARE(entry->growth.at(radius).flag, point.flag);
    }
    QCOMPARE(entry->pixelDeg, *w.session.cometPixelDeg);
    QCOMPARE(entry->imagePath, QFileInfo(testData(kLtFrame)).absoluteFilePath());
    QCOMPARE(entry->imageSize, QFileInfo(testData(kLtFrame)).size());
    QCOMPARE(entry->wcsSource, QString("FITS header"));
    QVERIFY(!entry->afrho.isEmpty());

    // Reduced again as it was: magnitude, Afρ rows and record the same.
    const ReReduction same = ReReduce(*entry);
    QVERIFY2(same.ok(), qPrintable(same.error));
    QCOMPARE(same.entry.m1, entry->m1);
    QCOMPARE(same.entry.spread, entry->spread);
    QCOMPARE(same.entry.icq, entry->icq);
    QCOMPARE(same.entry.afrho.size(), entry->afrho.size());
    for (qsizetype i = 0; i < entry->afrho.size(); ++i) {
        QCOMPARE(same.entry.afrho[i].afrho, entry->afrho[i].afrho);
        QCOMPARE(same.entry.afrho[i].radiusKm, entry->afrho[i].radiusKm);
    }

    // Band R: the magnitude stays, the method and source codes of the
    // record become k and AR, and every Afρ scales by 2.512^(-27.12 + 26.78).
    const ReReduction red = ReReduce(*entry, { {}, "R" });
    QVERIFY2(red.ok(), qPrintable(red.error));
    QCOMPARE(red.entry.m1, entry->m1);
    const QString oldLine = entry->icq.left(80), newLine = red.entry.icq.left(80);
    QCOMPARE(newLine.mid(26, 1), QString("k"));
    QCOMPARE(newLine.mid(33, 2), QString("AR"));
    QCOMPARE(newLine.left(26) + newLine.mid(27, 6) + newLine.mid(35),
        oldLine.left(26) + oldLine.mid(27, 6) + oldLine.mid(35));
    const double ratio = std::pow(2.512, -27.12 + 26.78);
    QCOMPARE(red.entry.afrho.size(), entry->afrho.size());
    for (qsizetype i = 0; i < entry->afrho.size(); ++i) {
        QVERIFY(std::fabs(red.entry.afrho[i].afrho / entry->afrho[i].afrho - ratio) < 1e-9);
        QCOMPARE(red.entry.afrho[i].band, QString("R"));
    }
    // Band C: no Afρ.
    QVERIFY(ReReduce(*entry, { {}, "C" }).entry.afrho.isEmpty());

    // A winter sky: each star value gains its extinction, the comet's is
    // taken off (coefficient 0.035, elevation of the site).
    const ReReduction winter = ReReduce(*entry, { "Winter", {} });
    QVERIFY2(winter.ok(), qPrintable(winter.error));
    const double elev = entry->siteElev;
    const double cometInst = entry->stars[0].ref.value;
    double sum = 0;
    for (int i = 1; i < 4; ++i) {
        const RefStar& r = entry->stars[i].ref;
        sum += r.mag - (r.value - cometInst) + orbcore::extcalc(0.035, r.alt.toDouble(), elev);
    }
    const double wantM1
        = sum / 3 - orbcore::extcalc(0.035, entry->stars[0].ref.alt.toDouble(), elev);
    qInfo("CCD re-reduction: m1 %.6f; winter %.6f (want %.6f); first Afrho %.3f, band R %.3f",
        entry->m1, winter.entry.m1, wantM1, entry->afrho[0].afrho, red.entry.afrho[0].afrho);
    QVERIFY(std::fabs(winter.entry.m1 - wantM1) < 1e-9);
    QVERIFY(winter.entry.m1 != entry->m1);
}

void TestCcdWindow::threeImagesOneClick()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1400, 950));
    shown_->textAnswers.push_back("2P");
    for (int i = 0; i < 3; ++i)
        shown_->fileAnswers.push_back(testData(kLtFrame));
    QTest::mouseClick(w.newObsButton, Qt::LeftButton);
    QTest::mouseClick(w.openButton, Qt::LeftButton);
    QTest::mouseClick(w.openButton, Qt::LeftButton);
    QVERIFY(shown_->fileAnswers.empty());
    w.onFilter(2); // the catalogue answers V magnitudes
    w.limitEdit->setText("16");
    w.overlay();
    w.apertureEdit->setText("6");
    w.measureCombo->setCurrentIndex(2);
    shown_->messages.clear();
    rightClick(w, 700, 700); // no catalogue star near
    QCOMPARE(countTitle(*shown_, "No star found"), 1);
    rightClick(w, kLtStars[1].x, kLtStars[1].y);
    QVERIFY2(w.session.refstars.size() == 1, qPrintable(shown_->titles().join(", ")));
    // Shift held at the click un-picks it.
    rightClick(w, kLtStars[1].x + 2, kLtStars[1].y, Qt::ShiftModifier);
    QVERIFY(w.session.refstars.isEmpty());
    QCOMPARE(w.canvas->starcirc.size(), 0);
    // The next click without Shift measures again.
    rightClick(w, kLtStars[1].x, kLtStars[1].y);
    QCOMPARE(w.session.refstars.size(), 1);
}

void TestCcdWindow::aspectRatioRefusalKeepsTheImage()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    w.nameEdit->setText("2P");
    writeConfig(*work_, "Apogee;APG;KAF;KAF;100;50;9;9;", "Site;10;50;300;0");
    shown_->fileAnswers.push_back(testData("ccd/ccdproc_sip-wcs.fit"));
    w.loadImage();
    QCOMPARE(w.session.image.cols, 100);
    QCOMPARE(w.sourceCombo->currentText(), QString("APASS B mag"));
    const double crval = *w.session.header.number("CRVAL1");
    writeConfig(*work_, "Odd;ODD;X;X;2000;1000;9;9;", "Site;10;50;300;0");
    shown_->fileAnswers.push_back(testData(kLtFrame));
    w.loadImage();
    QCOMPARE(shown_->titles().last(), QString("Image aspect ratio error"));
    // The refusal gives both sizes.
    QCOMPARE(shown_->messages.last().informative,
        QString("The image is 1024 x 1024 pixels; camera Odd is 2000 x 1000 pixels."));
    QCOMPARE(w.session.image.cols, 100);
    QCOMPARE(*w.session.header.number("CRVAL1"), crval);
    // A camera without a usable resolution: a message, the image kept.
    writeConfig(*work_, "Bad;BAD;X;X;;;9;9;", "Site;10;50;300;0");
    shown_->fileAnswers.push_back(testData(kLtFrame));
    w.loadImage();
    QCOMPARE(shown_->titles().last(), QString("Camera error"));
    QCOMPARE(w.session.image.cols, 100);
}

// The star overlay asked of a catalogue service that cannot be reached says
// so, once; another limit asks again.
void TestCcdWindow::overlayWithoutTheCatalogueServiceSaysWhy()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    openLtFrame(w, *shown_);
    QVERIFY(!w.session.header.isEmpty());
    shown_->messages.clear();
    PointServicesAtNothing();
    w.limitEdit->setText("16");
    w.overlay();
    QCOMPARE(shown_->titles(), QStringList { "Service not reached" });
    QVERIFY2(
        shown_->messages[0].message.startsWith("VizieR could not be reached (http://127.0.0.1:"),
        qPrintable(shown_->messages[0].message));
    QVERIFY(w.session.starlist.isEmpty());
    // The same limit is not asked again at once (the message took the focus
    // from the field); another one is.
    w.overlay();
    QCOMPARE(shown_->messages.size(), 1);
    PointServicesAt(*server_);
    w.limitEdit->setText("15");
    w.overlay();
    QCOMPARE(shown_->messages.size(), 1);
    QCOMPARE(server_->requestCount(), 1);
    QCOMPARE(w.maglim, QString("15"));
}

// The saturation level of the LT frame has 12 digits; the field shows all of
// them at the size the workspace opens with.
void TestCcdWindow::saturationLevelShowsWhole()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1284, 608));
    openLtFrame(w, *shown_);
    const QString text = w.saturationEdit->text();
    QCOMPARE(text.size(), 13);
    const QFontMetrics metrics = w.saturationEdit->fontMetrics();
    for (const QString& shown : { text, QString("-0000.00000000") })
        QVERIFY2(metrics.horizontalAdvance(shown) + 8 <= w.saturationEdit->width(),
            qPrintable(shown + " in " + QString::number(w.saturationEdit->width())));
    SaveShot(scroll, kShots + "saturation.png");
}

void TestCcdWindow::starImageKeepsTheCometImagesFields()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    openLtFrame(w, *shown_);
    QCOMPARE(w.dateEdit->text(), QString("2012/03/12"));
    RefStar comet;
    comet.flag = "c";
    w.session.refstars << comet;
    w.session.afrho[3] = { 20.0, false };
    w.session.cometPixelDeg = 0.001;
    writeConfig(*work_, "Apogee;APG;KAF;KAF;100;50;9;9;", "Site;10;50;300;0");
    shown_->fileAnswers.push_back(testData("ccd/ccdproc_sip-wcs.fit"));
    w.loadImage(true);
    QCOMPARE(w.session.image.cols, 100);
    QCOMPARE(w.dateEdit->text(), QString("2012/03/12"));
    QCOMPARE(w.timeEdit->text(), QString("21:33"));
    QCOMPARE(w.expEdit->text(), QString("100.0"));
    QCOMPARE(w.filterCombo->currentIndex(), 0);
    QCOMPARE(w.session.refstars.size(), 1);
    QCOMPARE(w.session.afrho.size(), std::size_t(1));
    QCOMPARE(w.session.cometPixelDeg, std::optional<double>(0.001)); // as the comet image left it
}

void TestCcdWindow::newObservationCancelChangesNothing()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    openLtFrame(w, *shown_);
    RefStar star;
    w.session.refstars << star;
    w.comaEdit->setText("1.5");
    for (const QString& answer : { QString(), QString("   "), QString("C/1900 Z9") }) {
        shown_->textAnswers.push_back(answer);
        w.button_click_new();
        QCOMPARE(w.nameEdit->text(), QString("2P"));
        QCOMPARE(w.session.refstars.size(), 1);
        QCOMPARE(w.comaEdit->text(), QString("1.5"));
        QCOMPARE(w.session.image.cols, 1024);
    }
    // The catalogue lookup names the missing elements, then the window.
    QCOMPARE(shown_->titles(), (QStringList { "Elements not found", "Comet error" }));
}

void TestCcdWindow::measuringNeedsDateAndTime()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1400, 950));
    openLtFrame(w, *shown_);
    w.timeEdit->setText("21:3");
    QVERIFY(!w.onDateTime());
    // No comet marker before a date/time check passes.
    w.displaySetup();
    QCOMPARE(w.canvas->com_plot->dataCount(), 0);
    w.apertureEdit->setText("8");
    w.measureCombo->setCurrentIndex(2);
    rightClick(w, kLtStars[1].x, kLtStars[1].y);
    QCOMPARE(shown_->messages.last().message, QString("Enter date and time first"));
    QVERIFY(w.session.refstars.isEmpty());
    // A saturation level that is not a number is named.
    w.timeEdit->setText("21:33");
    QVERIFY(w.onDateTime());
    w.saturationEdit->setText("high");
    rightClick(w, kLtStars[1].x, kLtStars[1].y);
    QVERIFY(shown_->messages.last().message.startsWith("Saturation level is not a number"));
    QVERIFY(w.session.refstars.isEmpty());
}

void TestCcdWindow::sourceMismatchBlocks()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    RefStar v, b;
    v.source = "APASS V mag";
    b.source = "APASS B mag";
    w.session.refstars = { v, b };
    QTest::mouseClick(w.refButton, Qt::LeftButton);
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    QCOMPARE(shown_->titles(),
        (QStringList { "Magnitude source mismatch", "Magnitude source mismatch" }));
}

// The aperture field edited after a comet measurement, with the measure on
// "Measure Comet": the aperture is drawn anew and the comet record goes.
void TestCcdWindow::apertureEditRedrawsTheComet()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1400, 950));
    openLtFrame(w, *shown_);
    QVERIFY(dateInto2024(w));
    w.apertureEdit->setText("12");
    shown_->questionAnswers.push_back(true);
    ModalWatch watch([](QWidget* modal) { ClickButton(modal, "Measure Comet Again"); });
    rightClick(w, kLtStars[0].x, kLtStars[0].y);
    QCOMPARE(w.session.refstars.size(), 1);
    QCOMPARE(w.measureCombo->currentText(), QString("Measure Comet"));
    w.apertureEdit->setText("14");
    QTest::keyClick(w.apertureEdit, Qt::Key_End);
    QVERIFY(w.session.refstars.isEmpty());
    QVERIFY(w.canvas->starcirc.contains("comet"));
    QCOMPARE(w.session.marks.value("comet").size, 14.0);
}

// magmethods.dat without a line for the band: the reduction stops with a
// message naming the file and the band.
void TestCcdWindow::processNamesAMissingMagMethod()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    openLtFrame(w, *shown_);
    QVERIFY(dateInto2024(w));
    work_->write("config-files/magmethods.dat", "APASS B:B,D,AB\n");
    w.filterCombo->setCurrentIndex(2);
    addRecords(w);
    for (auto [edit, text] : { std::pair { w.comaEdit, "1.5" }, { w.framesEdit, "1" } })
        edit->setText(text);
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    QVERIFY(!shown_->messages.isEmpty());
    const ShownMessage& m = shown_->messages.last();
    QCOMPARE(m.title, QString("Input error"));
    QVERIFY2(
        m.message.contains("magmethods.dat") && m.message.endsWith(" V"), qPrintable(m.message));
}

// The comparison-star assistant on the LT frame: "Pick suggested" measures
// the isolated stars (never the saturated brightest one, nor the one the
// comet's aperture stands on) as clicks would,
// lists their scores, and the observation goes through "Process obs." to
// the output dialog.
void TestCcdWindow::pickSuggestedThenProcess()
{
    const QByteArray answer = apassAnswer(true);
    server_->setHandler("/viz-bin/asu-txt", [answer](const QString&) {
        FakeAnswer a;
        a.body = answer;
        return a;
    });
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1500, 950));
    openLtFrame(w, *shown_);
    QVERIFY(dateInto2024(w));
    overlayInV(w);
    QCOMPARE(w.session.starlist.size(), 6);

    // Without an aperture nothing is picked.
    QTest::mouseClick(w.suggestButton, Qt::LeftButton);
    QCOMPARE(countTitle(*shown_, "Aperture error"), 1);
    QVERIFY(w.session.refstars.isEmpty());

    QStringList choices;
    ModalWatch watch([&](QWidget* modal) {
        choices << modal->windowTitle();
        if (modal->windowTitle() == "Measure choices") {
            ClickButton(modal, "Measure Stars");
        } else if (auto* out = qobject_cast<ObsOutput*>(modal)) {
            QVERIFY(out->text->toPlainText().contains("Afrho output:"));
            out->reject();
        } else if (auto* d = qobject_cast<QDialog*>(modal)) {
            d->reject();
        }
    });
    // The comet (a star of the frame stands in for it), as in a whole
    // observation.
    w.apertureEdit->setText("8");
    shown_->questionAnswers.push_back(true);
    rightClick(w, 526.81, 386.12);
    QCOMPARE(w.session.refstars.size(), 1);

    shown_->messages.clear();
    QTest::mouseClick(w.suggestButton, Qt::LeftButton);
    QVERIFY2(shown_->messages.isEmpty(), qPrintable(shown_->titles().join(", ")));
    // Four: neither the saturated star nor the star under the comet's
    // aperture.
    QCOMPARE(w.session.refstars.size(), 1 + 4);
    for (const RefStar& r : w.session.refstars) {
        const double x = r.identity.split(',').value(0).toDouble();
        QVERIFY(r.flag == "c" || (x != 460.0 && std::fabs(x - 526.81) > 1));
    }
    // Each picked star drawn as a click draws it: circle and two sky boxes.
    QCOMPARE(w.canvas->starcirc.size(), 3 + 4 * 3);
    const QStringList lines = w.suggestList->lines();
    QVERIFY2(lines.value(0).startsWith("Picked 4 of 6 overlay stars"), qPrintable(lines.join('|')));
    QVERIFY2(lines.value(5).endsWith("never") && lines.value(6).endsWith("never"),
        qPrintable(lines.join('|'))); // the comet's star and the saturated star
    w.canvas->canvas->replot();
    SaveShot(scroll, kShots + "pick-suggested.png");

    // Un-picking stays the observer's: a Shift-click removes one.
    w.measureCombo->setCurrentIndex(2);
    rightClick(w, kLtStars[1].x, kLtStars[1].y, Qt::ShiftModifier);
    QCOMPARE(w.session.refstars.size(), 1 + 3);

    w.framesEdit->setText("1");
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    QVERIFY2(!choices.isEmpty() && choices.last().startsWith("Observation output "),
        qPrintable(choices.join(", ") + " / " + shown_->titles().join(", ")));
    for (const ShownMessage& m : shown_->messages)
        QVERIFY2(m.type != 1, qPrintable(m.title + ": " + m.message + m.informative));
}

// Stars measured in V, then the filter r' chosen: each star takes its r'
// magnitude and the r' label; the star without an r' magnitude goes, and
// the message says so. Choosing V again in "Mag. source" gives back the V
// magnitudes. A magnitude is never labelled with a band it was not read in.
void TestCcdWindow::bandChangeRereadsTheMeasuredStars()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1400, 950));
    openLtFrame(w, *shown_);
    QVERIFY(dateInto2024(w));
    overlayInV(w);
    QCOMPARE(w.session.starlist.size(), 5);
    RefStar comet;
    comet.flag = "c";
    comet.source = "APASS V mag";
    w.session.refstars << comet;
    w.apertureEdit->setText("6");
    w.measureCombo->setCurrentIndex(2);
    for (int i = 1; i <= 3; ++i)
        rightClick(w, kLtStars[i].x + 1, kLtStars[i].y - 1);
    QVERIFY2(shown_->messages.isEmpty(), qPrintable(shown_->titles().join(", ")));
    auto magnitudes = [&w] {
        QList<double> mags;
        for (const RefStar& r : w.session.refstars)
            if (r.flag == "o")
                mags << r.mag;
        return mags;
    };
    auto sources = [&w] {
        QStringList out;
        for (const RefStar& r : w.session.refstars)
            out << r.source;
        out.removeDuplicates();
        return out;
    };
    QCOMPARE(magnitudes(), (QList<double> { 13.6, 14.0, 13.3 }));
    QCOMPARE(w.canvas->starcirc.size(), 9);

    w.filterCombo->setCurrentIndex(6); // "Filter - r'"
    w.onFilter(6);
    QCOMPARE(w.sourceCombo->currentText(), QString("APASS r' mag"));
    QCOMPARE(w.session.starlist.size(), 4);
    QCOMPARE(magnitudes(), (QList<double> { 13.3, 12.9 }));
    QCOMPARE(sources(), QStringList { "APASS r' mag" });
    QCOMPARE(w.session.refstars.first().flag, QString("c"));
    QCOMPARE(w.canvas->starcirc.size(), 6);
    QCOMPARE(shown_->titles(), QStringList { "Magnitude source changed" });
    QVERIFY2(shown_->messages[0].message.startsWith("1 of the measured stars have no APASS r' mag"),
        qPrintable(shown_->messages[0].message));
    w.canvas->canvas->replot();
    SaveShot(scroll, kShots + "band-change-r.png");
    // A new star is measured in r'.
    rightClick(w, kLtStars[4].x, kLtStars[4].y);
    QCOMPARE(magnitudes(), (QList<double> { 13.3, 12.9, 14.0 }));

    w.sourceCombo->setCurrentIndex(1); // "APASS V mag", chosen directly
    w.onSource(1);
    QCOMPARE(magnitudes(), (QList<double> { 13.6, 13.3, 14.4 }));
    QCOMPARE(sources(), QStringList { "APASS V mag" });
    QCOMPARE(shown_->messages.size(), 1);
}

// "Nr. of frames" left empty counts as one frame: "Process obs." goes on to
// the record instead of stopping at "Exposure number error".
void TestCcdWindow::emptyFramesMeanOneFrame()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    openLtFrame(w, *shown_);
    QVERIFY(dateInto2024(w));
    w.filterCombo->setCurrentIndex(2);
    addRecords(w);
    w.comaEdit->setText("1.5");
    w.framesEdit->clear();
    QString record;
    ModalWatch watch([&record](QWidget* modal) {
        if (auto* out = qobject_cast<ObsOutput*>(modal))
            record = out->text->toPlainText();
        RejectDialog(modal);
    });
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    for (const ShownMessage& m : shown_->messages)
        QVERIFY2(!(m.message + m.informative + m.detailed).contains("Exposure number"),
            qPrintable(m.message));
    QVERIFY2(record.startsWith("ICQ Code:"), qPrintable(shown_->titles().join(", ")));
}

// "2024/9/15" and "0:10", the forms the planner suggests, are taken when the
// field is left, and written as the record needs them.
void TestCcdWindow::dateFormsOfThePlannerAreTaken()
{
    ScrollCCD scroll;
    CCD& w = *scroll.w;
    openLtFrame(w, *shown_);
    w.dateEdit->setText("2024/9/15");
    w.timeEdit->setText("0:10");
    QVERIFY(!w.onDateTime()); // not while typing
    QTest::keyClick(w.timeEdit, Qt::Key_Return);
    QCOMPARE(w.dateEdit->text(), QString("2024/09/15"));
    QCOMPARE(w.timeEdit->text(), QString("00:10"));
    QVERIFY(w.dateChecked);
}

QTEST_MAIN(TestCcdWindow)
#include "test_ccdwindow.moc"
