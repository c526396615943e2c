// A whole CCD observation of a made-up image of 2P in September 2024: a
// 1/rho coma cut at 30 px with a star inside it, comparison stars of known
// flux served by a fake VizieR (m = Z - 2.5 log10 F), measured through the
// window to the output dialog and "Append ICQ code".
#include "ccd/gui/scrollccd.h"
#include "common/numtext.h"
#include "config/configfiles.h"
#include "imaging/gui/imagedialog.h"
#include "imaging/skycoords.h"
#include "observation/afrho.h"
#include "observation/gui/obsoutput.h"
#include "observation/reduction.h"
#include "support/darksite.h"
#include "support/fakeserver.h"
#include "support/fitswriter.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/syntheticsky.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <fitsio.h>
#include <qcustomplot.h>

class TestCcdSynthetic : public QObject {
    Q_OBJECT
private slots:
    void wholeObservationToTheRecordFile();
};

namespace {

constexpr double kZ = 25.0; // zero point of the catalogue magnitudes
constexpr double kK = 3000.0; // coma light within rho px: k rho
constexpr int kSize = 600;
const QString kDate = QStringLiteral("2024/09/15"), kTime = QStringLiteral("00:10");

struct Star {
    double x, y, flux;
};
const Star kStars[] = { { 120.4, 110.2, 20000 }, { 470.7, 140.1, 50000 }, { 130.5, 460.3, 120000 },
    { 480.2, 470.6, 8000 } };

// Synthetic sources drawn into the row-major image `v`.
AddPixel into(std::vector<double>& v)
{
    return [&v](int row, int col, double value) { v[std::size_t(row) * kSize + col] += value; };
}

QString card(const char* key, const QString& value)
{
    return FitsHeader::stringCard(QString::fromLatin1(key), value);
}

void writeSettings(const TempWorkDir& work, const QString& site)
{
    work.write("config-files/settings.dat",
        ("NOV01;Ivan;Novak\n5;2;1;60000;3;2;7;100;0;0;0;2;0\n" + site
            + "\nScope;L;200;2000;;\nPlossl 26;26;52\nCam;ATK;Chip;KAF;600;600;9.7;9.7;\n")
            .toUtf8());
}

void rightClick(CCD& w, double x, double y)
{
    RightClickAt(w.canvas->canvas, x, y);
}

} // namespace

void TestCcdSynthetic::wholeObservationToTheRecordFile()
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    work.write("config-files/CustomElements.dat", "");
    work.write("config-files/magmethods.dat", DefaultMagMethodsText().toUtf8());
    writeSettings(work, "Site;0;0;300;0");
    writeSettings(work, DarkSiteLine("2P", kDate, kTime));

    // The image: centred on the comet's J2000 place, 1" a pixel.
    const ObsCircumstances c = CometObsInf("2P", kDate, kTime, 0, 0);
    const SkyPlace j = j2000rade(c.comet.ra, c.comet.de, kDate, kTime);
    const QStringList cards { card("CTYPE1", "RA---TAN"), card("CTYPE2", "DEC--TAN"),
        FitsHeader::numberCard("CRVAL1", j.ra * 15), FitsHeader::numberCard("CRVAL2", j.de),
        FitsHeader::numberCard("CRPIX1", kSize / 2.0),
        FitsHeader::numberCard("CRPIX2", kSize / 2.0),
        FitsHeader::numberCard("CDELT1", -1.0 / 3600), FitsHeader::numberCard("CDELT2", 1.0 / 3600),
        card("DATE-OBS", "2024-09-15T00:10:00"), FitsHeader::numberCard("EXPTIME", 60.0),
        card("FILTER", "V"), card("SUBFRMS", "3") };
    const FitsHeader header(cards);
    const PixelPoint comet = *WorldtoPix(header, j.ra * 15, j.de);
    std::vector<double> values(std::size_t(kSize) * kSize, 1000.0);
    AddComa(into(values), comet.x, comet.y, kK, 30);
    AddStar(into(values), comet.x + 20, comet.y, 20000); // a star inside the coma
    for (const Star& s : kStars)
        AddStar(into(values), s.x, s.y, s.flux);
    const QString path = work.path() + "/2P.fits";
    QVERIFY(WriteFitsImage(path, FLOAT_IMG, { kSize, kSize }, values, cards));

    QByteArray answer = "#\n_r       _RAJ2000     _DEJ2000     B-V    Vmag\n"
                        "-------- ------------ ------------ ------ ------\n";
    for (const Star& s : kStars) {
        const SkyPoint w = *PixToWorld(header, s.x, s.y);
        answer += QString::asprintf("%8.6f %12.8f %+12.8f %6.3f %6.3f\n", 0.01, w.ra, w.de, 0.6,
            kZ - 2.5 * std::log10(s.flux))
                      .toUtf8();
    }
    server.setHandler("/viz-bin/asu-txt", [answer](const QString&) {
        FakeAnswer a;
        a.body = answer;
        return a;
    });
    PointServicesAt(server);

    ScrollCCD scroll;
    CCD& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1400, 950));
    shown.textAnswers.push_back("2P");
    shown.fileAnswers.push_back(path);
    QTest::mouseClick(w.newObsButton, Qt::LeftButton);
    QCOMPARE(w.dateEdit->text(), kDate);
    QCOMPARE(w.filterCombo->currentText(), QString("Filter - V"));
    QCOMPARE(w.sourceCombo->currentText(), QString("APASS V mag"));
    QCOMPARE(w.framesEdit->text(), QString("3"));
    QCOMPARE(w.canvas->com_plot->dataCount(), 1); // the computed comet position
    w.limitEdit->setText("16");
    w.overlay();
    QCOMPARE(w.session.starlist.size(), 4);

    QStringList seen;
    QString outputText;
    ModalWatch watch([&](QWidget* modal) {
        seen << modal->windowTitle();
        if (modal->windowTitle() == "Measure choices") {
            ClickButton(modal, "Measure Stars");
        } else if (auto* out = qobject_cast<ObsOutput*>(modal)) {
            outputText = out->text->toPlainText();
            out->resize(1000, 900);
            QTest::qWait(50);
            SaveShot(*out, "ccd/synthetic-output.png");
            ClickButton(out, "Append ICQ code");
            out->accept();
        } else if (auto* d = qobject_cast<QDialog*>(modal)) {
            d->reject();
        }
    });
    // The default limit is the image's maximum, which the coma's centre
    // reaches: the observer gives the camera's level.
    w.saturationEdit->setText("60000");
    w.apertureEdit->setText("40");
    shown.questionAnswers.push_back(true);
    rightClick(w, comet.x - 1, comet.y + 1); // the star in the coma outside the centroid box
    QVERIFY2(shown.messages.isEmpty(), qPrintable(shown.titles().join(", ")));
    w.apertureEdit->setText("8");
    for (const Star& s : kStars)
        rightClick(w, s.x, s.y);
    QVERIFY2(shown.messages.isEmpty(), qPrintable(shown.titles().join(", ")));
    QCOMPARE(w.session.refstars.size(), 5);

    // The comet's magnitude is that of its whole light; the star in the coma
    // does not count.
    QList<MagStar> stars;
    double cometInst = 0.0;
    for (const RefStar& r : w.session.refstars) {
        if (r.flag == "c")
            cometInst = r.value;
        else
            stars << MagStar { r.value, r.mag, 45.0 };
    }
    const double mag = CalculateMag(cometInst, 45.0, stars, {}).mag;
    QVERIFY2(
        std::fabs(mag - (kZ - 2.5 * std::log10(kK * 30))) < 0.01, qPrintable(PlainNumber(mag)));

    QTest::mouseClick(w.processButton, Qt::LeftButton);
    QVERIFY2(seen.size() == 2, qPrintable(seen.join(", ") + " / " + shown.titles().join(", ")));
    QVERIFY(outputText.contains("Afrho output:"));
    const QByteArray personal = work.read("NOV01.txt");
    QVERIFY2(!personal.isEmpty(), qPrintable(shown.titles().join(", ")));
    const QString record = outputText.section('\n', 1, 1);
    QVERIFY2(QString::fromUtf8(personal).startsWith(record.left(60)), personal.constData());
    QCOMPARE(record.mid(28, 4), QString("12.6")); // the magnitude columns
}

QTEST_MAIN(TestCcdSynthetic)
#include "test_ccdsynthetic.moc"
