/*
 * Runs the CCD observation page, from opening a frame to the finished record. The widgets hold
 * what the user entered, the session holds the image, header, overlay stars and measurements, and
 * the canvas is drawn from the session. Loading a frame fills the fields, checks date and time and
 * sets up the display in that order, because the comet marker needs the checked position. Clicks
 * on the canvas go to the session as measurements. Processing then turns fields and measurements
 * into a record, a journal entry and an output dialog, and stops at the first check that fails.
 */
#include "ccd/gui/scrollccd.h"

#include "catalogue/cataloguefiles.h"
#include "ccd/binning.h"
#include "ccd/ccdchecks.h"
#include "ccd/gui/ccdmeasure.h"
#include "ccd/gui/magdataoutput.h"
#include "ccd/gui/solveprogress.h"
#include "ccd/headerfields.h"
#include "ccd/solvehints.h"
#include "common/dialogs.h"
#include "common/gui/clickable.h"
#include "common/gui/fonts.h"
#include "common/numtext.h"
#include "common/servicefailure.h"
#include "common/verdictmessage.h"
#include "config/assistantsettings.h"
#include "config/configfiles.h"
#include "config/reftables.h"
#include "config/settingsfile.h"
#include "config/sitelocation.h"
#include "config/solversettings.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"
#include "imaging/gui/imagedialog.h"
#include "imaging/imageload.h"
#include "imaging/imagestats.h"
#include "imaging/wcssidecar.h"
#include "journal/rereduce.h"
#include "observation/afrho.h"
#include "observation/ccdrecord.h"
#include "observation/cometcheck.h"
#include "observation/gui/infolabels.h"
#include "observation/gui/obsoutput.h"
#include "observation/gui/stardialog.h"
#include "observation/gui/suggestlist.h"
#include "observation/obscheck.h"
#include "observation/plotrecord.h"
#include "observation/reduction.h"
#include "observation/sitecircumstances.h"
#include "observation/visualrecord.h"
#include "stars/stardata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// An empty message means there is nothing to tell, so callers can pass a result's message on
// without testing it.
void showMessage(const SessionMessage& m)
{
    if (!m.isEmpty())
        InfoDialog(m.type, m.title, m.text);
}

QColor colourOf(const QString& name)
{
    return QColor(name);
}

// Only the labels are kept, in list order, so a combo index is the position in the list and not
// the number paired with the label.
QStringList items(const QList<QPair<QString, int>>& list)
{
    QStringList out;
    for (const auto& [label, index] : list)
        out << label;
    return out;
}

// Counts exact matches only. Processing asks for "c", the comet, and "o", the stars its magnitude
// is computed from; a record with another flag is in neither count.
int countFlag(const RefStars& records, const char* flag)
{
    return int(std::count_if(records.cbegin(), records.cend(),
        [flag](const RefStar& r) { return r.flag == QLatin1String(flag); }));
}

} // namespace

CCD::CCD(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("OLVEK - CCD observation"));
    setFont(DefaultFont());
    const SettingsData settings = ReadSettings();
    auto* top = new QHBoxLayout(this);

    // Left column.
    auto* left = new QVBoxLayout;
    newObsButton = new QPushButton(QStringLiteral("New observation"), this);
    left->addWidget(newObsButton);
    auto* grid = new QGridLayout;
    auto addRow = [&](int row, QWidget* label, QWidget* input) {
        grid->addWidget(label, row, 0);
        grid->addWidget(input, row, 1);
    };
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    nameEdit = new QLineEdit(this);
    nameEdit->setReadOnly(true);
    dateEdit = new QLineEdit(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), this);
    timeEdit = new QLineEdit(this);
    filterCombo = new QComboBox(this);
    filterCombo->addItems(items(Filters()));
    // A missing or unreadable default reads as 0, and the clamp keeps a stored number inside the
    // list: with five entries a stored 9 selects index 4 and a stored -1 selects index 0.
    filterCombo->setCurrentIndex(
        std::clamp(settings.defaults.value(10).toInt(), 0, int(Filters().size()) - 1));
    sourceCombo = new QComboBox(this);
    for (const auto& [text, suffix] : MagSources())
        sourceCombo->addItem(text);
    corrCombo = new QComboBox(this);
    corrCombo->addItems(items(Corrections()));
    corrCombo->setCurrentIndex(
        std::clamp(settings.defaults.value(9).toInt(), 0, int(Corrections().size()) - 1));
    binCombo = new QComboBox(this);
    binCombo->addItems({ QStringLiteral("1x1"), QStringLiteral("2x2"), QStringLiteral("3x3") });
    framesEdit = new QLineEdit(this);
    expEdit = new QLineEdit(this);
    comaEdit = new QLineEdit(this);
    tailEdit = new QLineEdit(this);
    paEdit = new QLineEdit(this);
    refButton = new QPushButton(QStringLiteral("Reference stars"), this);
    measureCombo = new QComboBox(this);
    // The order must stay that of MeasureMode, because the click handler casts the current index
    // to that enum. The texts matter as well: askNextMeasure() selects an entry by its text.
    measureCombo->addItems({ QStringLiteral("Measure Comet"), QStringLiteral("Measure Tail"),
        QStringLiteral("Measure Stars"), QStringLiteral("Fix Astrometry") });
    processButton = new QPushButton(QStringLiteral("Process obs."), this);
    extinctionCombo = new QComboBox(this);
    extinctionCombo->addItems(Extinct());
    commentBox = new QTextEdit(this);
    commentBox->setAcceptRichText(false);
    commentBox->setPlainText(QStringLiteral("Comment"));
    commentBox->setMaximumHeight(3 * newObsButton->sizeHint().height());
    addRow(0, label("Comet name"), nameEdit);
    addRow(1, label("Date YYYY/MM/DD"), dateEdit);
    addRow(2, label("Time HH:MM (UT)"), timeEdit);
    addRow(3, label("Filter"), filterCombo);
    addRow(4, label("Mag. source"), sourceCombo);
    addRow(5, label("Corrections"), corrCombo);
    addRow(6, label("Binning"), binCombo);
    addRow(7, label("Nr. of frames"), framesEdit);
    addRow(8, label("Total exp. time(s)"), expEdit);
    addRow(9, label("Coma diameter (')"), comaEdit);
    addRow(10, label("Tail length (\u00b0)"), tailEdit);
    addRow(11, label("Position angle(\u00b0)"), paEdit);
    addRow(12, refButton, measureCombo);
    addRow(13, processButton, extinctionCombo);
    grid->addWidget(commentBox, 15, 0, 2, 2);
    left->addLayout(grid);
    left->addStretch(1);
    top->addLayout(left);

    // Right column: controls, the canvas with its toolbar, the labels.
    auto* right = new QVBoxLayout;
    auto* controls = new QGridLayout;
    openButton = new QPushButton(QStringLiteral("Open FITS Image"), this);
    centroidBox = new QCheckBox(QStringLiteral("Centroid"), this);
    centroidBox->setChecked(true);
    acfBox = new QCheckBox(QStringLiteral("ACF filter"), this);
    acfBox->setChecked(true);
    headerButton = new QPushButton(QStringLiteral("FITS Header"), this);
    solveButton = new QPushButton(QStringLiteral("Solve"), this);
    solveButton->setToolTip(
        QStringLiteral("Find the frame's world coordinates with astrometry.net (offline)"));
    limitEdit = new QLineEdit(this);
    apertureEdit = new QLineEdit(this);
    saturationEdit = new QLineEdit(this);
    const int editWidth = centroidBox->sizeHint().width();
    for (QLineEdit* e : { limitEdit, apertureEdit })
        e->setMaximumWidth(editWidth);
    limitEdit->setToolTip(QStringLiteral("Faintest catalogue magnitude of the stars shown"));
    apertureEdit->setToolTip(QStringLiteral(
        "Aperture radius in pixels, or in thousands of km at the comet followed by kkm (20kkm)"));
    saturationEdit->setToolTip(
        QStringLiteral("Saturation level, in the pixel values (counts) of the image"));
    // Room for a saturation level of 12 digits, a point and a sign.
    saturationEdit->setMinimumWidth(
        saturationEdit->fontMetrics().horizontalAdvance(QStringLiteral("-0000.00000000")) + 16);
    saturationEdit->setMaximumWidth(saturationEdit->minimumWidth());
    controls->addWidget(openButton, 0, 0, 1, 2);
    controls->addWidget(centroidBox, 0, 2);
    controls->addWidget(acfBox, 0, 3);
    controls->addWidget(headerButton, 0, 4, 1, 2);
    controls->addWidget(solveButton, 0, 6);
    controls->addWidget(label("Star mag. limit"), 1, 0);
    controls->addWidget(limitEdit, 1, 1);
    controls->addWidget(label("Aperture radius"), 1, 2);
    controls->addWidget(apertureEdit, 1, 3);
    controls->addWidget(label("Saturation level"), 1, 4);
    controls->addWidget(saturationEdit, 1, 5);
    suggestButton = new QPushButton(QStringLiteral("Pick suggested"), this);
    suggestButton->setToolTip(
        QStringLiteral("Measures the best overlay stars by the comparison-star rules, as right "
                       "clicks in \"Measure Stars\" would; Shift-click un-picks any of them.\n")
        + SuggestRulesText(SuggestKind::Ccd));
    // Under "Solve", beside the measuring settings it uses.
    controls->addWidget(suggestButton, 1, 6);
    right->addLayout(controls);
    auto* imageRow = new QHBoxLayout;
    canvas = new ImageDialog(this, BlankImageRecord());
    imageRow->addWidget(canvas, 1);
    suggestList = new SuggestList(this);
    suggestList->setFixedWidth(330);
    imageRow->addWidget(suggestList);
    right->addLayout(imageRow, 1);
    infoLabels = new InfoLabels(newObsButton->sizeHint(), this);
    right->addWidget(infoLabels);
    top->addLayout(right, 1);
    // The workspace scrolls below the size its layout needs.
    setMinimumSize(minimumSizeHint());

    // Connected once: each click is handled once, however many images.
    connect(newObsButton, &QPushButton::clicked, this, &CCD::button_click_new);
    // false marks the comet's own image, whose header fills the observation fields. A star image
    // is opened from askNextMeasure() with true and leaves those fields alone.
    connect(openButton, &QPushButton::clicked, this, [this] { loadImage(false); });
    connect(
        headerButton, &QPushButton::clicked, this, [this] { fitsheader(this, session.header); });
    connect(solveButton, &QPushButton::clicked, this, &CCD::button_click_solve);
    connect(clickable(dateEdit), &ClickFilter::clicked, this, [this] { onDateTime(); });
    connect(clickable(timeEdit), &ClickFilter::clicked, this, [this] { onDateTime(); });
    for (QLineEdit* edit : { dateEdit, timeEdit })
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            // Padding comes before the check so that the check and everything computed after it
            // read the same text. Setting the text from code does not emit editingFinished, so
            // this handler does not call itself.
            padDateTime();
            onDateTime();
        });
    // Repeated clicks cost nothing: overlay() returns at once while the limit text is the one it
    // last handled.
    connect(clickable(limitEdit), &ClickFilter::clicked, this, &CCD::overlay);
    connect(clickable(apertureEdit), &ClickFilter::clicked, this, &CCD::onApertureEdited);
    // activated is emitted for a choice made by the user and not for setCurrentIndex(). Filling
    // the combos from a header or clearing them for a new observation therefore runs neither
    // handler, and onFilter() has to call onSource() itself.
    connect(filterCombo, &QComboBox::activated, this, &CCD::onFilter);
    connect(sourceCombo, &QComboBox::activated, this, &CCD::onSource);
    connect(refButton, &QPushButton::clicked, this, &CCD::button_click_stars);
    connect(processButton, &QPushButton::clicked, this, &CCD::button_click_calc);
    connect(suggestButton, &QPushButton::clicked, this, &CCD::button_click_suggest);
    connect(canvas, &ImageDialog::imageMousePressed, this, &CCD::onImageClick);
}

// Returns true only when the name was stored. The name field is read-only, so a name gets in only
// here and through button_click_new(), in both cases after the test for orbital elements.
bool CCD::lookupComet(const QString& answer)
{
    const QString comet = answer.trimmed();
    if (comet.isEmpty())
        return false;
    if (!CometHasElements(comet))
        return false;
    nameEdit->setText(comet);
    return true;
}

// Both tests of the name come before anything is cleared, so an unknown comet also leaves the
// current observation as it is. After that the fields, the session and the page's own state are
// reset together, and a frame is asked for. The date, corrections, aperture and saturation fields
// keep their contents at this point. If no image is chosen, the page stays with the new name and a
// blank canvas.
void CCD::button_click_new()
{
    const SettingsData s = ReadSettings();
    const QString label = QStringLiteral("Measure for location: ") + s.selection.value(0).value(0)
        + QStringLiteral("\nTelescope: ") + s.selection.value(1).value(0)
        + QStringLiteral("\nCamera: ") + s.selection.value(3).value(0)
        + QStringLiteral("\n\nInput comet short name (e.g. 103P or C/2012 X1):");
    // Asked first: a cancelled or empty answer leaves the observation as it is.
    const auto answer = dialogs().getText(QStringLiteral("New CCD/DSLR observation"), label, {});
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString comet = answer->trimmed();
    if (!CometHasElements(comet))
        return;
    for (QLineEdit* e : { timeEdit, framesEdit, expEdit, comaEdit, tailEdit, paEdit, limitEdit })
        e->clear();
    for (QComboBox* c : { filterCombo, sourceCombo, binCombo, measureCombo, extinctionCombo })
        c->setCurrentIndex(0);
    commentBox->setPlainText(QStringLiteral("Comment"));
    session.resetAll();
    naxis = 0;
    imagePath.clear();
    cometImagePath.clear();
    maglim = QStringLiteral("0");
    // Position and distance belong to the previous comet. Left in place they could put the marker
    // or convert a kilometre aperture for the wrong object. Clearing dateChecked with them makes
    // measuring wait for a new date check.
    com_rade.reset();
    delta.reset();
    dateChecked = false;
    canvas->AxRefresh(BlankImageRecord());
    // Set before loading, because loadImage() asks for a name when this field is empty.
    nameEdit->setText(comet);
    loadImage(false);
}

// The frame is read into a local value and reaches the session only after the camera and aspect
// ratio checks, so a cancelled or refused load changes nothing. With starImage true the image,
// header and binning are replaced, but the observation fields and cometImagePath still describe
// the comet's exposure, which is what the record is about.
void CCD::loadImage(bool starImage)
{
    const LoadedImage li = ImageLoad(session.image, naxis, session.header);
    if (li.fileName.isEmpty())
        return;
    const SettingsData s = ReadSettings();
    const QStringList camera = s.selection.value(3);
    const auto bin = SetBinning(li.image.rows, li.image.cols, camera.value(4), camera.value(5));
    if (!bin) {
        InfoDialog(1, QStringLiteral("Camera error"),
            QStringLiteral("The resolution of camera %1 (\"%2\" x \"%3\") is not usable: set it in "
                           "the settings.")
                .arg(camera.value(0), camera.value(4), camera.value(5)));
        return;
    }
    if (!bin->matches()) {
        // The previous image and header stay, shown as they were.
        InfoDialog(1, QStringLiteral("Image aspect ratio error"),
            QStringLiteral("Aspect ratio of image doesn't match your selected CCD chip."),
            QStringLiteral("The image is %1 x %2 pixels; camera %3 is %4 x %5 pixels.")
                .arg(li.image.cols)
                .arg(li.image.rows)
                .arg(camera.value(0), camera.value(4), camera.value(5)));
        return;
    }
    session.image = li.image;
    session.header = li.header;
    naxis = li.naxis;
    imagePath = li.fileName;
    // choice is the combo index, counted from 0, while session.binning is the factor itself: a 2x2
    // frame gives index 1 and factor 2.
    binCombo->setCurrentIndex(bin->choice);
    session.binning = bin->choice + 1;

    if (!starImage) {
        cometImagePath = li.fileName;
        const CcdHeaderFields f = ReadHeaderFields(session.header, camera.value(8));
        // Without an exposure in the header the user is asked. Cancelling leaves the field as it
        // was, and an answer that cannot be used gives a message, but the load goes on in both
        // cases.
        if (f.exposure) {
            expEdit->setText(*f.exposure);
        } else if (const auto answer = dialogs().getText(QStringLiteral("Exptime not found"),
                       QStringLiteral("Enter exposure time:"), {})) {
            if (const auto exp = ExposureAnswer(*answer))
                expEdit->setText(*exp);
            else
                InfoDialog(1, QStringLiteral("Exposure time error"),
                    QStringLiteral("Enter exposure time in seconds!"));
        }
        // A field is overwritten only when the header supplied a value for it; otherwise its
        // present contents stay. Filter and source are set one by one, since setting the filter
        // from code does not select the matching source.
        if (f.date)
            dateEdit->setText(*f.date);
        if (f.time)
            timeEdit->setText(*f.time);
        if (f.filter)
            filterCombo->setCurrentIndex(*f.filter);
        if (f.source)
            sourceCombo->setCurrentIndex(*f.source);
        if (f.frames)
            framesEdit->setText(*f.frames);
    }
    // Asked before the date check below, which needs the comet's name. The result is not tested:
    // after a refused name the field is still empty and the check gets it that way.
    if (nameEdit->text().isEmpty()) {
        if (const auto answer = dialogs().getText(QStringLiteral("Comet destignation"),
                QStringLiteral("Comet short name (e.g. 103P or C/2012 X1): "), {}))
            lookupComet(*answer);
    }
    // This must run before displaySetup(), which places the comet marker from the position found
    // here. The result is ignored on purpose of order only: the image is displayed even when the
    // date or time does not pass.
    onDateTime();
    displaySetup();
}

void CCD::padDateTime()
{
    // "2020/7/20" and "9:07" are taken, written as the record needs them;
    // only when the field is left, never in the middle of typing.
    if (const QString d = PaddedDateText(dateEdit->text()); d != dateEdit->text())
        dateEdit->setText(d);
    if (const QString t = PaddedTimeText(timeEdit->text()); t != timeEdit->text())
        timeEdit->setText(t);
}

// Checks comet, date and time and, when they pass, computes the circumstances for the selected
// site and shows them. dateChecked is cleared first and set only at the end, so every early return
// leaves it false. com_rade and delta can then still hold earlier values, which is why the marker
// and the solver hints test dateChecked before they use the position.
bool CCD::onDateTime()
{
    const QString comet = nameEdit->text(), date = dateEdit->text(), time = timeEdit->text();
    dateChecked = false;
    if (!DateTimeCheck(comet, date, time))
        return false;
    const SettingsData s = ReadSettings();
    const SiteLocation site = SelectedSite(s);
    if (!site.error.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), site.error);
        return false;
    }
    SkyPlace j2000 {};
    const auto circumstances = CircumstancesAt(site, comet, date, time, &j2000);
    if (!circumstances)
        return false;
    const ObsCircumstances& c = *circumstances;
    infoLabels->showCircumstances(c);
    // Right ascension arrives in hours and is kept in degrees, the unit used with the header's
    // coordinates: 5.5 h becomes 82.5. A position that is not finite clears the old one instead of
    // leaving it to be used.
    if (std::isfinite(j2000.ra) && std::isfinite(j2000.de))
        com_rade = SkyPoint { j2000.ra * 15.0, j2000.de };
    else
        com_rade.reset();
    // No distance above 0 leaves delta empty rather than 0, so GetRad() can tell that there is no
    // distance to convert a kilometre radius with.
    delta = c.comet.dist > 0.0 ? std::optional<double>(c.comet.dist) : std::nullopt;
    dateChecked = true;
    return true;
}

// Prepares the page for a newly loaded image. Results bound to the old image go first, then the
// statistics supply the sky level, the saturation field and the display range, and the marker and
// stars are drawn on the refreshed canvas. The saturation field is overwritten for each image, so
// a level typed earlier does not carry over.
void CCD::displaySetup()
{
    session.resetImageBound();
    const ImageStatistics st = ImageStats(session.image);
    session.skyLevel = st.sky;
    saturationEdit->setText(PlainNumber(st.saturation));
    canvas->AxRefresh({ session.image, st.dmin, st.dmax, st.median });
    placeCometMarker();
    // overlay() accepts only limits above 1, so "1" cannot equal an accepted text and a limit
    // still in the field is looked up again for this frame. The list is emptied separately,
    // because without a usable limit overlay() returns early and would leave the previous frame's
    // stars in the session.
    maglim = QStringLiteral("1");
    session.starlist.clear();
    session.starlistSource = -1;
    overlay();
    canvas->redraw();
}

// Called after a load and again after a solve, since a new solution changes the pixel on which the
// same sky position falls. When the header gives no pixel position, nothing is drawn.
void CCD::placeCometMarker()
{
    const SettingsData s = ReadSettings();
    // The comet marker needs the position of a passed date/time check.
    if (s.defaults.value(11).trimmed() == QLatin1String("2") && dateChecked && com_rade) {
        if (const auto p = WorldtoPix(session.header, com_rade->ra, com_rade->de))
            canvas->setPoints(canvas->com_plot, { QPointF(p->x, p->y) });
    }
}

// Looks up the catalogue stars down to the typed limit and gives them to the session and the
// canvas. It acts only with a header and a number above 1 whose text differs from maglim. The
// comparison is between texts, so "14" and "14.0" count as two limits. Callers that need a fresh
// lookup for an unchanged limit first set maglim to "0", which an accepted limit can never equal.
void CCD::overlay()
{
    const QString text = limitEdit->text().trimmed();
    bool ok = false;
    const double limit = text.toDouble(&ok);
    // Written as !(limit > 1) so that "nan", which converts without an error, is refused too.
    if (session.header.isEmpty() || text.isEmpty() || !ok || !(limit > 1) || text == maglim)
        return;
    const StarSelection sel = StarData(session.header, limit, sourceCombo->currentIndex());
    // maglim is left unchanged here, so the same limit can be tried again. A successful solve
    // calls overlay() itself with the new header, so this call ends whatever the user answers.
    if (sel.failure == StarSelection::Failure::HeaderError) {
        // The frame can still get world coordinates: offer the plate solver.
        if (dialogs().question(QStringLiteral("FITS Header error"),
                QStringLiteral("Cannot read image header, astrometry is not possible\n\n"
                               "Solve the frame with astrometry.net now?")))
            button_click_solve();
        return;
    }
    // No stars could be asked for: the overlay stays as it was. The limit
    // counts as asked before the message takes the focus (leaving the field
    // would ask again); another limit asks again.
    if (sel.service.failed()) {
        maglim = text;
        ReportFailure(sel.service);
        return;
    }
    session.starlist.clear();
    for (const CatalogStar& star : sel.stars)
        session.starlist << SessionStar { star.x, star.y, star.mag, star.bv, star.bvText() };
    // The source is remembered only for a lookup without failure. The value -1 matches no combo
    // index, so the next choice of a source, even the same one, asks the catalogue again.
    session.starlistSource
        = sel.failure == StarSelection::Failure::None ? sourceCombo->currentIndex() : -1;
    canvas->setPoints(canvas->bluplt, sel.blue);
    canvas->setPoints(canvas->yelplt, sel.yellow);
    canvas->setPoints(canvas->redplt, sel.red);
    canvas->setPoints(canvas->graplt, sel.nocolour);
    maglim = text;
}

// Describes the image loaded now, since it uses the current header and binning.
// performCometMeasure() stores the value for the comet, because a star image may replace both
// before the observation is processed.
std::optional<double> CCD::pixelSizeDeg() const
{
    const SettingsData s = ReadSettings();
    const QStringList camera = s.selection.value(3);
    const auto scales = CameraPixelScales(
        camera.value(6), camera.value(7), s.selection.value(1).value(3), session.binning);
    return ImagePixelSizeDeg(session.header, scales);
}

// Brings the canvas in line with the session. Code that changes marks, tail or astrometry points
// in the session calls this afterwards; marks are matched by key, so both sides must use the same
// keys.
void CCD::drawSession()
{
    // Marks: remove what the session no longer holds, draw what it holds.
    const QStringList shown = canvas->starcirc.keys();
    for (const QString& key : shown)
        if (!session.marks.contains(key))
            canvas->removeMark(key);
    for (auto it = session.marks.cbegin(); it != session.marks.cend(); ++it) {
        const MarkSpec& m = it.value();
        if (m.kind == MarkSpec::Kind::Circle)
            canvas->addCircle(it.key(), m.x, m.y, m.size, colourOf(m.colour), m.width);
        else
            canvas->addRect(it.key(), m.x, m.y, m.size, m.height, colourOf(m.colour), m.width);
    }
    auto points = [](const QList<PixelPoint>& list) {
        QList<QPointF> out;
        for (const PixelPoint& p : list)
            out << QPointF(p.x, p.y);
        return out;
    };
    // The lists are passed on even when empty, since that is how a cleared tail or a cleared set
    // of astrometry points reaches the canvas.
    canvas->setPoints(canvas->tpt_plot, points(session.tail));
    canvas->setPoints(canvas->real_plot, points(session.astroImage));
    canvas->setPoints(canvas->mapa_plot, points(session.astroCatalogue));
    canvas->redraw();
}

// Handles a right click inside the image. The state of the page is collected into one ClickInput,
// the session decides what the click means, and the result is carried back into the marks and
// fields. Other buttons, clicks outside the image and clicks without an image are ignored.
void CCD::onImageClick(double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::RightButton || !canvas->insideImage(x, y) || session.image.isEmpty())
        return;
    const SettingsData s = ReadSettings();
    const SiteLocation site = SelectedSite(s);
    ClickInput in;
    in.x = x;
    in.y = y;
    in.mode = MeasureMode(measureCombo->currentIndex());
    in.shift = modifiers.testFlag(Qt::ShiftModifier);
    in.centroid = centroidBox->isChecked();
    in.apertureEmpty = apertureEdit->text().trimmed().isEmpty();
    in.place
        = { dateEdit->text(), timeEdit->text(), site.lon, site.lat, sourceCombo->currentText() };
    // Only comet and star measurements need a radius and a saturation level. An empty aperture is
    // not refused here: the flag goes to the session, which answers the click. Tail and astrometry
    // clicks go through without either value.
    if ((in.mode == MeasureMode::Comet || in.mode == MeasureMode::Stars) && !in.apertureEmpty
        && !measureInput(in))
        return;
    const ClickResult r = session.click(in);
    // Drawn before any message or question opens, so the user sees the marks it refers to.
    drawSession();
    showMessage(r.message);
    if (r.tailText)
        tailEdit->setText(*r.tailText);
    if (r.paText)
        paEdit->setText(*r.paText);
    if (r.overlayAgain) {
        // The limit text has not changed, so without this reset overlay() would return without
        // doing anything.
        maglim = QStringLiteral("0");
        overlay();
        canvas->redraw();
    }
    // These steps come last because they open dialogs that can start a measurement or load another
    // image; by then the tail fields and marks of this click are already in place.
    if (r.tailChoices)
        askNextMeasure(false);
    if (r.askComet
        && dialogs().question(QStringLiteral("Message"), QStringLiteral("Perform comet measure?")))
        performCometMeasure();
}

// Fills in the radius and the saturation level and returns false, after a message, when the level
// is not a number or date, time or site are not settled. A bad radius does not make it fail: the
// error stays in in.radius, where the session finds it after a click and button_click_suggest()
// tests it itself.
bool CCD::measureInput(ClickInput& in)
{
    const SiteLocation site = SelectedSite(ReadSettings());
    in.radius = GetRad(apertureEdit->text(), pixelSizeDeg(), delta);
    bool ok = false;
    in.limit = saturationEdit->text().trimmed().toDouble(&ok);
    if (!ok) {
        InfoDialog(1, QStringLiteral("Input error"),
            QStringLiteral("Saturation level is not a number: \"%1\"").arg(saturationEdit->text()));
        return false;
    }
    if (!dateChecked || !site.error.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), QStringLiteral("Enter date and time first"));
        return false;
    }
    // The field then shows the radius really used: if "20kkm" comes to 7.5 pixels, it now reads
    // 7.5. Later calls read it as plain pixels and no longer depend on the comet's distance.
    if (in.radius.ok() && in.radius.fromKkm)
        apertureEdit->setText(QString::number(in.radius.px));
    return true;
}

// Measures suggested stars with the same inputs as a click in star mode, whatever mode the combo
// shows. It needs overlay stars to choose from, so the image and the star list are tested first.
// Unlike the click handler it refuses an empty or bad aperture itself, since there is no single
// click for the session to answer.
void CCD::button_click_suggest()
{
    if (session.image.isEmpty() || session.starlist.isEmpty()) {
        InfoDialog(1, QStringLiteral("No stars"),
            QStringLiteral("Open an image and overlay the catalogue stars first (\"Star mag. "
                           "limit\")."));
        return;
    }
    const SiteLocation site = SelectedSite(ReadSettings());
    ClickInput in;
    in.mode = MeasureMode::Stars;
    in.centroid = centroidBox->isChecked();
    in.apertureEmpty = apertureEdit->text().trimmed().isEmpty();
    in.place
        = { dateEdit->text(), timeEdit->text(), site.lon, site.lat, sourceCombo->currentText() };
    if (in.apertureEmpty) {
        InfoDialog(1, QStringLiteral("Aperture error"),
            QStringLiteral("Insert aperture radius in px first!"));
        return;
    }
    if (!measureInput(in))
        return;
    if (!in.radius.ok()) {
        InfoDialog(1, QStringLiteral("Aperture error"), in.radius.error);
        return;
    }
    const CcdSession::SuggestPick pick = session.pickSuggested(in, SuggestPickCount());
    drawSession();
    for (const SessionMessage& m : pick.messages)
        showMessage(m);

    QStringList labels, names;
    for (const SessionStar& star : std::as_const(session.starlist)) {
        labels << MagLabel(star.mag);
        // Labels and names are built in the same pass, so entry n of both belongs to star n of the
        // overlay. A star of magnitude 12.346 at 100.4, 200.6 reads "12.35 at 100, 201". The
        // catalogue's own B-V text is preferred, the number is used when that text is empty, and
        // without either the place stays blank.
        names << QStringLiteral("%1 at %2, %3 (B-V %4)")
                     .arg(QString::number(star.mag, 'f', 2), QString::number(star.x, 'f', 0),
                         QString::number(star.y, 'f', 0),
                         star.bvText.isEmpty() && star.bv ? QString::number(*star.bv, 'f', 2)
                                                          : star.bvText);
    }
    suggestList->showScores(QStringLiteral("Picked %1 of %2 overlay stars (aperture %3 px)")
                                .arg(pick.picked.size())
                                .arg(session.starlist.size())
                                .arg(in.radius.px),
        pick.scores, labels, names, {}, true);
}

// Measures the comet after the user has agreed to it. Settings, radius and circumstances are read
// again from the fields rather than taken from the click, and a failure in one of them ends the
// method before anything is measured. The comet's altitude for the given time goes into the
// measurement.
void CCD::performCometMeasure()
{
    const SettingsData s = ReadSettings();
    QString error;
    const auto acf = AcfSettingsFromDefaults(s.defaults, &error);
    if (!acf) {
        InfoDialog(1, QStringLiteral("Settings error"), error);
        return;
    }
    const ApertureRadius R = GetRad(apertureEdit->text(), pixelSizeDeg(), delta);
    if (!R.ok()) {
        InfoDialog(1, QStringLiteral("Aperture error"), R.error);
        return;
    }
    bool ok = false;
    const double limit = saturationEdit->text().trimmed().toDouble(&ok);
    const SiteLocation site = SelectedSite(s);
    const auto c = CircumstancesAt(site, nameEdit->text(), dateEdit->text(), timeEdit->text());
    if (!c)
        return;
    const QStringList camera = s.selection.value(3);
    const auto scales = CameraPixelScales(
        camera.value(6), camera.value(7), s.selection.value(1).value(3), session.binning);
    const auto out = session.measureComet(R.px, centroidBox->isChecked(), acfBox->isChecked(),
        ok ? limit : 0.0, *acf, c->comet.alt, sourceCombo->currentText(), scales);
    if (!out.ok()) {
        showMessage(out.message);
        return;
    }
    // Stored before askNextMeasure(), which may load a star image and so change the binning and
    // the header. Processing later uses these two values for the comet's scale.
    session.cometBinning = session.binning;
    session.cometPixelDeg = pixelSizeDeg();
    if (out.comaText)
        comaEdit->setText(*out.comaText);
    askNextMeasure(true);
}

// An empty choice means that the measuring mode stays as it is. Otherwise the mode is selected by
// its text, which must be one of the combo's entries, and then the star image is loaded if that
// was chosen.
void CCD::askNextMeasure(bool afterComet)
{
    CCDMeasure dialog(afterComet ? CCDMeasure::After::Comet : CCDMeasure::After::Tail, this);
    dialog.exec();
    if (dialog.measure.isEmpty())
        return;
    measureCombo->setCurrentText(dialog.measure);
    if (dialog.openStarImage)
        loadImage(true);
}

// Redraws the aperture circle around the last comet click; it does not measure again. A radius
// that cannot be used ends it without a message, because performCometMeasure() reports the error
// when the radius is needed.
void CCD::onApertureEdited()
{
    if (MeasureMode(measureCombo->currentIndex()) != MeasureMode::Comet || !session.cometClick)
        return;
    const ApertureRadius R = GetRad(apertureEdit->text(), pixelSizeDeg(), delta);
    if (!R.ok())
        return;
    // As in measureInput(), a kilometre radius is replaced by its pixels, so the field and the
    // circle agree.
    if (R.fromKkm)
        apertureEdit->setText(QString::number(R.px));
    session.drawCometAperture(session.cometClick->x, session.cometClick->y, R.px);
    drawSession();
}

// The first filter has no source of its own, so the two lists are offset by one: filter index 3
// selects source index 2, and index 0 leaves the source as it is.
void CCD::onFilter(int index)
{
    if (index > 0) {
        sourceCombo->setCurrentIndex(index - 1);
        onSource(index - 1);
    }
}

// The source combo must already show this index, because overlay() reads the band from the combo
// and not from the argument. The new stars are fetched first since the picked stars take their new
// magnitudes from them.
void CCD::onSource(int index)
{
    // The stars of the new band, then the picked stars read in it.
    if (!session.header.isEmpty() && session.starlistSource != index) {
        maglim = QStringLiteral("0");
        overlay();
        canvas->redraw();
    }
    const QString source = sourceCombo->itemText(index);
    // False when no stars are picked or when they all have this source already; then there is
    // nothing to convert.
    const bool relabel = std::any_of(session.refstars.cbegin(), session.refstars.cend(),
        [&](const RefStar& r) { return r.source != source; });
    if (!relabel)
        return;
    const int removed = session.ChangeSource(source, index);
    drawSession();
    if (removed > 0)
        InfoDialog(2, QStringLiteral("Magnitude source changed"),
            QStringLiteral("%1 of the measured stars have no %2 in the catalogue stars shown and "
                           "were removed; measure comparison stars again.")
                .arg(removed)
                .arg(source));
}

// Opens the table of measured objects, after making sure that their magnitudes come from one
// source and that the site can be used. What the dialog returns goes back through the session, and
// the redraw then takes away the marks the session no longer holds.
void CCD::button_click_stars()
{
    if (CcdSession::SourcesDiffer(session.refstars)) {
        InfoDialog(1, QStringLiteral("Magnitude source mismatch"),
            QStringLiteral("There are objects with different magnitude source."));
        return;
    }
    const SettingsData s = ReadSettings();
    const SiteLocation site = SelectedSite(s);
    if (!site.error.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), site.error);
        return;
    }
    StarDialog dialog(QStringLiteral("ccd"), int(session.refstars.size()), nameEdit->text(),
        dateEdit->text(), timeEdit->text(), extinctionCombo->currentText(), site.lon, site.lat,
        site.elev, session.refstars, this);
    dialog.exec();
    session.applyStarDialog(dialog.result());
    drawSession();
}

// Turns the observation into a record. Fields and measured objects are checked first, then the
// magnitude, the record and the Afrho values are computed, and a second check judges the results.
// Only after that is the entry kept in the journal and the output shown, so a return before this
// point leaves the journal as it was.
void CCD::button_click_calc()
{
    const SettingsData s = ReadSettings();
    const RefStars& records = session.refstars;
    const QString frames = FramesText(framesEdit->text());
    const CheckVerdict check = showdialogCCD(countFlag(records, "c"), countFlag(records, "o"),
        comaEdit->text(), tailEdit->text(), paEdit->text(), expEdit->text(), frames);
    // Tested before the verdict above is acted on, so mixed sources are reported ahead of missing
    // or faulty fields.
    if (CcdSession::SourcesDiffer(records)) {
        InfoDialog(1, QStringLiteral("Magnitude source mismatch"),
            QStringLiteral("There are objects with different magnitude source."));
        return;
    }
    if (check.critical) {
        ShowVerdictErrors(check);
        return;
    }
    // Each later test runs only while no error has been found, so the user gets one message, for
    // the first problem: the comet's fields, then the numbers, then the site.
    QString fieldError = ObsFieldError(comaEdit->text(), tailEdit->text(), paEdit->text());
    if (fieldError.isEmpty())
        fieldError = CcdNumberError(comaEdit->text(), expEdit->text(), frames);
    const SiteLocation site = SelectedSite(s);
    if (fieldError.isEmpty())
        fieldError = site.error;
    if (!fieldError.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), fieldError);
        return;
    }
    const QString comet = nameEdit->text(), date = dateEdit->text(), time = timeEdit->text();
    const auto circumstances = CircumstancesAt(site, comet, date, time);
    if (!circumstances)
        return;
    const ObsCircumstances& c = *circumstances;
    // Rounded once, so that the note, the output check and the journal show the same altitude, and
    // the Afrho calculation and the journal the same distances.
    const double cometAlt = RoundHalfAway(c.comet.alt, 2);
    const double dist = RoundHalfAway(c.comet.dist, 3), rdist = RoundHalfAway(c.comet.r, 3);
    const QString band = FilterName(filterCombo->currentText());
    const QString extinction = extinctionCombo->currentText();
    // Without extinction the function is left empty; otherwise it gives the extinction for an
    // altitude at this site. It holds its own copies of the table name and elevation, and the same
    // function serves the magnitude and the Afrho calculation, so both are corrected alike.
    const ExtinctionAt ext = extinction == QLatin1String(kNoExtinction)
        ? ExtinctionAt {}
        : ExtinctionAt([extinction, elev = site.elev](
                           double alt) { return extcalc(extinction, alt, elev).mag; });

    // The comet record and the stars, altitudes read as degrees.
    const RefStar* cometRecord = nullptr;
    QList<MagStar> stars;
    double cometRecordAlt = 0.0;
    try {
        // The first record flagged "c" is the comet and further ones are passed over; those
        // flagged "o" become comparison stars and other flags are skipped. cometRecord points into
        // the session's list, so the list must not change before the magnitude is computed. A
        // single unreadable altitude throws and ends the processing.
        for (const RefStar& r : records) {
            if (r.flag == QLatin1String("c")) {
                if (!cometRecord) {
                    cometRecord = &r;
                    cometRecordAlt = degconvert(r.alt);
                }
            } else if (r.flag == QLatin1String("o")) {
                stars << MagStar { r.value, r.mag, degconvert(r.alt) };
            }
        }
    } catch (const InputError& e) {
        InfoDialog(1, QStringLiteral("Input error"),
            QStringLiteral("An altitude of the measured objects cannot be read: ") + e.message());
        return;
    }
    const CometMag mag = CalculateMag(cometRecord->value, cometRecordAlt, stars, ext);
    const auto method = MagMethods(band);
    if (!method) {
        InfoDialog(1, QStringLiteral("Input error"),
            QStringLiteral("./config-files/magmethods.dat has no line for the band ") + band);
        return;
    }
    const QStringList camera = s.selection.value(3);
    const QStringList telescope = s.selection.value(1);
    // The scales of the comet's image (a star image may have another binning).
    const auto scales = CameraPixelScales(
        camera.value(6), camera.value(7), telescope.value(3), session.cometBinning);
    if (!scales) {
        InfoDialog(1, QStringLiteral("Input error"),
            QStringLiteral("The camera's pixel size or the telescope's focal length is not a "
                           "number above 0."));
        return;
    }
    CcdRecordInput in;
    in.comet = comet;
    in.date = date;
    in.time = time;
    in.telescope = telescope;
    in.camera = camera;
    in.obscode = s.observer.value(0);
    in.method = method->method;
    in.magsrc = method->catalogue;
    in.corr = corrCombo->currentIndex();
    in.mag = mag.mag;
    in.error = mag.sd;
    in.scales = *scales;
    in.coma = comaEdit->text();
    in.tail = tailEdit->text();
    in.pa = paEdit->text();
    in.exptime = expEdit->text();
    in.frames = frames;
    in.note = CcdNote(cometAlt, mag.values, commentBox->toPlainText());
    icqcode record = CcdRecord(in);
    // Building the record also checks it: on failure the result names the field at fault, and both
    // parts go into the message.
    const IcqBuild built = record.build_icq();
    if (!built.ok()) {
        InfoDialog(
            1, QStringLiteral("Input error"), built.field + QStringLiteral(": ") + built.error);
        return;
    }

    AfrhoInput a;
    a.curve = session.afrho;
    a.stars = stars;
    a.extinction = ext;
    a.cometAlt = cometRecordAlt;
    // The scale stored with the comet measurement is preferred. Otherwise the camera's mean scale
    // is converted from arcseconds to degrees: 1.8 / 3600 = 0.0005.
    a.pixelDeg = session.cometPixelDeg.value_or(scales->mean() / 3600.0);
    a.delta = dist;
    a.r = rdist;
    a.phase = c.comet.phase;
    a.sigma = mag.sd;
    a.comet = record.comet;
    a.date = date;
    a.time = time;
    a.band = band;
    a.sunMag = GetSunMag(band) ? GetSunMag(band)->magnitude : 0.0;
    bool limitRead = false;
    a.limitKm = std::trunc(s.defaults.value(3).trimmed().toDouble(&limitRead));
    if (!limitRead)
        a.limitKm = std::numeric_limits<double>::quiet_NaN();
    const AfrhoResult af = AfrhoCalc(a);
    if (!af.ok()) {
        InfoDialog(1, QStringLiteral("Input error"), af.error);
        return;
    }
    // Advice only: processing continues after the message.
    if (IncreaseAperture(af.slope))
        InfoDialog(0, QString::fromLatin1(kIncreaseApertureTitle),
            QString::fromLatin1(kIncreaseApertureText));

    // This verdict is about the results and the sky conditions, not the input. A critical one ends
    // here, before anything is kept; a warning is shown and the processing goes on.
    const CheckVerdict out = showdialogOut(
        cometAlt, mag.mag, c.moonAlt, c.moonIllum, c.sunAlt, 1.0, mag.sd, extinction, {});
    if (out.critical) {
        ShowVerdictErrors(out);
        return;
    }
    if (out.warning)
        ShowVerdictWarnings(out);

    PlotRecord plot;
    plot.x = af.radiusKm;
    plot.y = af.mag;
    plot.lineX = af.radiusKm;
    plot.lineY = af.fitted;
    plot.mag = kGrowthCurve;
    plot.title = PlotTitle(comet, date, time, s.observer.value(0));
    plot.afrad = af.afrhoRadiusKm;
    plot.afrho = af.afrho;
    const QString readable
        = ReadableWithObserver(built.summary, s.observer.value(1), s.observer.value(2), site.name);

    // Collects the input, settings, geometry and measurements together with the results, as they
    // are at this moment, so the entry does not depend on later changes to the page or the
    // session.
    CcdJournalInput kept;
    kept.comet = comet;
    kept.date = date;
    kept.time = time;
    kept.cometName = c.comet.name;
    kept.elementLine = c.elementLine;
    kept.site = site;
    kept.observer = s.observer;
    kept.telescope = telescope;
    kept.camera = camera;
    kept.band = band;
    kept.method = method->method;
    kept.magSource = method->catalogue;
    kept.extinction = extinction;
    kept.cometAlt = cometAlt;
    kept.delta = dist;
    kept.r = rdist;
    kept.phase = c.comet.phase;
    kept.moonAlt = c.moonAlt;
    kept.moonIllum = c.moonIllum;
    kept.sunAlt = c.sunAlt;
    kept.coma = comaEdit->text();
    kept.tail = tailEdit->text();
    kept.pa = paEdit->text();
    kept.exptime = expEdit->text();
    // The text as it was typed; the record itself received the form that FramesText() made of it.
    kept.frames = framesEdit->text();
    kept.comment = commentBox->toPlainText();
    kept.corrections = corrCombo->currentIndex();
    kept.binning = session.cometBinning;
    kept.pixelDeg = a.pixelDeg;
    kept.afrhoLimitKm = a.limitKm;
    if (session.cometCentre) {
        kept.cometX = session.cometCentre->x;
        kept.cometY = session.cometCentre->y;
    }
    kept.aperture = session.cometPhotometry ? session.cometPhotometry->aperture : 0;
    kept.growth = session.afrho;
    for (const RefStar& r : records) {
        JournalStar star;
        star.ref = r;
        star.catalogue = r.source;
        // A designation made of two numbers is read as a position: "83.82,-5.39" gives ra 83.82
        // and de -5.39. One without exactly one comma leaves both at their initial values.
        const QStringList radec = r.designation.split(QLatin1Char(','));
        if (radec.size() == 2) {
            star.ra = radec[0].toDouble();
            star.de = radec[1].toDouble();
        }
        // The comet's photometry is held by itself, that of the stars under their identity. The
        // key is tested first because value() would return a default entry for a missing one,
        // which could not be told from a measurement.
        const auto measured = r.flag == QLatin1String("c")
            ? session.cometPhotometry
            : (session.starPhotometry.contains(r.identity)
                    ? std::optional(session.starPhotometry.value(r.identity))
                    : std::nullopt);
        if (measured) {
            star.flux = measured->flux;
            star.sky = measured->sky;
            star.aperture = measured->aperture;
        }
        kept.stars << star;
    }
    kept.m1 = mag.mag;
    kept.spread = mag.sd;
    kept.slope = af.slope;
    kept.afrho = af.rows;
    kept.record = built.record;
    kept.readable = readable;
    // The comet's image and not imagePath, which may by now be that of a star image.
    kept.imagePath
        = cometImagePath.isEmpty() ? QString() : QFileInfo(cometImagePath).absoluteFilePath();
    if (const QFileInfo image(cometImagePath); !cometImagePath.isEmpty() && image.exists()) {
        kept.imageSize = image.size();
        kept.imageModified = image.lastModified().toUTC().toString(Qt::ISODate);
    }
    // The first match names the origin of the scale: a solution file beside the comet's image,
    // then a header that gives a pixel scale, and last the camera. For the header, an astroStep
    // above 0 adds that the astrometry fix has moved it.
    if (!cometImagePath.isEmpty() && QFileInfo::exists(SidecarPath(cometImagePath)))
        kept.wcsSource = QStringLiteral("plate solution ") + SidecarPath(cometImagePath);
    else if (HeaderPixelScale(session.header))
        kept.wcsSource = session.astroStep > 0
            ? QStringLiteral("FITS header, moved by the astrometry fix")
            : QStringLiteral("FITS header");
    else
        kept.wcsSource = QStringLiteral("camera pixel scale");
    // Kept before the dialog opens, so the entry exists even when the user closes the dialog
    // without submitting anything.
    journal.keep(CcdEntry(kept));

    ObsOutput dialog(built.record, readable, s.observer.value(0), plot, af.rows, this);
    // The handler marks the latest journal entry, which is the one just kept, because exec()
    // blocks the page until the dialog closes.
    dialog.setAppendedHandler([this] { journal.markLastSubmitted(); });
    dialog.exec();
}

// Only the pointer is stored and ownership stays with the caller, so the solver must outlive its
// use here. A null pointer brings back the page's own solver.
void CCD::setSolver(PlateSolver* solver)
{
    solver_ = solver;
}

// Solves the loaded frame and puts the result into the session's header. The session is not
// touched until a solution has arrived, so a cancelled or failed run leaves header, overlay and
// measurements unchanged.
void CCD::button_click_solve()
{
    if (session.image.isEmpty() || imagePath.isEmpty()) {
        InfoDialog(
            1, QStringLiteral("Errors were encountered"), QStringLiteral("Load image first!"));
        return;
    }
    PlateSolver* solver = solver_;
    if (!solver) {
        // The page's own solver is created on first use and kept for later frames.
        if (!ownSolver_)
            ownSolver_ = std::make_unique<AstrometryNetSolver>();
        solver = ownSolver_.get();
    }
    const SettingsData s = ReadSettings();
    const QStringList camera = s.selection.value(3);
    const auto scales = CameraPixelScales(
        camera.value(6), camera.value(7), s.selection.value(1).value(3), session.binning);
    SolveRequest request;
    request.framePath = imagePath;
    request.width = session.image.cols;
    request.height = session.image.rows;
    // The comet's position is given as a hint only after a passed date check, since an older
    // position could point the solver at the wrong part of the sky.
    request.hints = FrameSolveHints(
        scales, dateChecked ? com_rade : std::nullopt, request.width, request.height);
    request.timeLimitSeconds = LoadSolverSettings().timeLimitSeconds;
    const QString name = QFileInfo(imagePath).fileName();
    std::printf("solving %s\n", qUtf8Printable(imagePath));
    SolveOutcome outcome;
    {
        // The inner block closes the progress window before a result message opens; outcome is
        // declared outside it to survive.
        SolveProgress progress(name, request.timeLimitSeconds, this);
        outcome = solver->solve(request, progress.monitor());
    }
    std::printf(
        "solver: %s in %.1f s\n", outcome.solved() ? "solved" : "not solved", outcome.seconds);
    // The user asked for this, so no message follows.
    if (outcome.status == SolveOutcome::Status::Cancelled)
        return;
    if (!outcome.solved()) {
        const SolveMessage m = SolveFailureMessage(outcome, request.timeLimitSeconds);
        InfoDialog(m.type, m.title, m.text, m.informative, m.detailed);
        return;
    }
    session.header = ApplySolvedWcs(session.header, outcome.solution);
    QString summary;
    if (const auto f = DescribeSolution(session.header, request.width, request.height))
        summary = SolvedFieldText(*f);
    QString error;
    const QString sidecar = SidecarPath(imagePath);
    // A failed write does not undo the solution: the header in the session already has it and the
    // page goes on using it. The result is kept for the message at the end, which tells the two
    // cases apart.
    const bool kept = WriteSidecar(imagePath, outcome.wcsFile, &error);
    // The overlay, the comet marker and everything measured from now on use
    // the solution.
    session.starlist.clear();
    // Stars placed with the old header no longer fit. Clearing the list and resetting maglim makes
    // overlay() look them up again for the same limit, also when overlay() itself started this
    // solve.
    session.starlistSource = -1;
    maglim = QStringLiteral("0");
    placeCometMarker();
    overlay();
    canvas->redraw();
    if (kept)
        InfoDialog(0, QStringLiteral("Frame solved"),
            QStringLiteral("%1 was solved in %2 s.")
                .arg(name, QString::number(outcome.seconds, 'f', 1)),
            summary + QStringLiteral("\n\nThe solution is kept in ") + sidecar
                + QStringLiteral("."));
    else
        InfoDialog(2, QStringLiteral("Solution not saved"),
            QStringLiteral("%1 was solved, but the solution cannot be kept beside it.").arg(name),
            summary + QStringLiteral("\n\n") + sidecar + QStringLiteral(" cannot be written (")
                + error + QStringLiteral("). The solution is used until another image is opened."));
}

// The page is created without a parent because setWidget() takes ownership of it and deletes it
// with the scroll area. Its constructor has already built the layout, which must exist before the
// widget is handed over.
ScrollCCD::ScrollCCD(QWidget* parent)
    : QScrollArea(parent)
    , w(new CCD)
{
    setWidget(w);
}
