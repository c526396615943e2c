/*
 * Loads a FITS frame and hands back either the new image or the one passed in, so the caller can
 * take over the result in both cases. ImageLoad asks for a path, stores its folder for the next
 * dialog and goes on to ImageLoadFile. That reads the file, puts a plate solution's coordinates
 * into the header and only then looks for sky positions in it.
 */
#include "imaging/imageload.h"

#include "common/dialogs.h"
#include "common/textfile.h"
#include "imaging/fitsread.h"
#include "imaging/skycoords.h"
#include "imaging/wcssidecar.h"

#include <cstdio>

QString LastImageFolder()
{
    const auto text = readTextFile(QString::fromLatin1(kEnvDirPath));
    if (!text || text->isEmpty())
        return QStringLiteral("./");
    return *text;
}

namespace {

QString folderOf(const QString& path)
{
    // "/data/a.fits" gives "/data" and a bare "a.fits" gives "./". For "/a.fits" the slash is at 0
    // and left(0) would be empty, hence the case for the root.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral("./");
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

} // namespace

LoadedImage ImageLoadFile(const QString& path, ImageArray image, int naxis, FitsHeader header)
{
    // The arguments move into kept at once, so both failure returns can give the previous image
    // back whole. From here on image and header are moved-from and must not be read.
    LoadedImage kept { QString(), std::move(image), naxis, std::move(header) };
    FitsImageFile file = ReadFitsImage(path);
    switch (file.status) {
    case FitsImageFile::Status::Failed:
        InfoDialog(1, QStringLiteral("FITS file error"),
            QStringLiteral("Cannot read image from ") + path,
            QStringLiteral("The file is %1. The previous image is kept.").arg(file.error));
        return kept;
    case FitsImageFile::Status::OtherAxes:
        InfoDialog(1, QStringLiteral("FITS file error"),
            QStringLiteral("Cannot measure the image in ") + path,
            QStringLiteral("The image has %1 axes; only images of 2 axes and colour images of 3 "
                           "planes can be measured. The previous image is kept.")
                .arg(file.naxis));
        return kept;
    case FitsImageFile::Status::GreenPlane:
    case FitsImageFile::Status::Image:
        break;
    }
    // A plate solution kept beside the frame replaces the header's world
    // coordinates, as when the frame was solved.
    const Sidecar sidecar = ReadSidecar(path);
    // This has to come before the FromHeader check below: a frame without coordinates of its own
    // then passes without a warning when its sidecar supplies them.
    if (sidecar.solution) {
        file.header = ApplySolvedWcs(file.header, *sidecar.solution);
        std::printf("world coordinates from %s\n", qUtf8Printable(SidecarPath(path)));
    } else if (sidecar.present) {
        InfoDialog(2, QStringLiteral("Plate solution not used"),
            QStringLiteral("The plate solution beside the frame is not used."),
            sidecar.error + QStringLiteral(". The frame's own header is used."));
    }
    // An image without sky positions still loads (it can be looked at and its
    // header read), but catalogue stars and the astrometry fix need them:
    // say so now rather than only at the catalogue step.
    QString why;
    if (!SkyProjection::FromHeader(file.header, &why)) {
        InfoDialog(2, QStringLiteral("No world coordinates"),
            QStringLiteral("No world coordinates in ") + path,
            QStringLiteral("In the header, %1. Catalogue stars and the astrometry fix are not "
                           "possible until the image is plate-solved (\"Solve\").")
                .arg(why));
    }
    if (file.status == FitsImageFile::Status::GreenPlane)
        InfoDialog(0, QStringLiteral("Green chanel extracted"),
            QStringLiteral("Green channel was extracted to measure comet from RGB image"));
    // The previous image, still in kept, is freed on this return.
    return LoadedImage { path, std::move(file.image), file.naxis, std::move(file.header) };
}

LoadedImage ImageLoad(ImageArray image, int naxis, FitsHeader header)
{
    const QString path = dialogs().openFileName(QStringLiteral("Open file"), LastImageFolder(),
        QStringLiteral("Image files (*.fits *.fit)"));
    // Cancelling leaves the stored folder as it was.
    if (path.isEmpty())
        return LoadedImage { QString(), std::move(image), naxis, std::move(header) };
    QString error;
    // The folder is stored even if the file then turns out unusable. A failed write is only
    // printed, since it affects nothing but the next dialog's starting folder.
    if (!writeTextAtomic(QString::fromLatin1(kEnvDirPath), folderOf(path), &error))
        std::printf("Cannot write %s: %s\n", kEnvDirPath, qUtf8Printable(error));
    return ImageLoadFile(path, std::move(image), naxis, std::move(header));
}
