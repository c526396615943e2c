// A COBS observation-list answer (ICQ format): the lines with a magnitude
// are kept, as the paging reader keeps them, and merged into the comet's
// local observation file; then the answer is read as the recent-observations
// file.
#include "fuzzsupport.h"

#include "common/textfile.h"
#include "records/obsdownload.h"
#include "records/obsfiles.h"

#include <QFile>

int fuzz_cobs_list(const uint8_t* data, size_t size)
{
    EnterFuzzWorkDir();
    const QString text = FuzzText(data, size);
    QStringList kept;
    for (const QString& line : SplitLines(text))
        if (HasMagnitude(line))
            kept.append(line + u'\n');
    const QString designation = QStringLiteral("C/2020 F3");
    QFile::remove(cfile(designation));
    MergeObservations(designation, kept, false);
    // A second merge reads the file the first one wrote.
    MergeObservations(designation, kept.mid(0, 3), false);
    ObsFileUpdate(QStringLiteral("local"), designation, {});

    PutFile(kRecentCobsPath, FuzzBytes(data, size));
    loadcobsfilecom();
    return 0;
}
