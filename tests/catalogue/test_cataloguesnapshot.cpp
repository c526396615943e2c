// The catalogue read once (CatalogueSnapshot) chooses exactly what the
// lookups that read the files at each call choose.
#include "catalogue/cataloguesnapshot.h"
#include "catalogue/comet.h"
#include "catalogue/designation.h"
#include "cataloguelines.h"
#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray joined(const QStringList& lines)
{
    return (lines.join(u'\n') + u'\n').toUtf8();
}

QStringList realList()
{
    QFile file(testData("catalogue/CometEls_epoch2026-01-03.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    lines.removeAll(QString());
    return lines;
}

void expectSameComet(const comet& a, const comet& b)
{
    EXPECT_EQ(a.typ, b.typ);
    EXPECT_EQ(a.destig, b.destig);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.elements, b.elements);
    EXPECT_EQ(a.perihelions, b.perihelions);
    EXPECT_EQ(a.magparams, b.magparams);
}

// The real element list with earlier returns in CometData.dat (one of them
// in the year of the current return, one broken line), custom sets that
// replace or add returns, a comet known only from CometData.dat and
// MagParams.dat ranges for a designation and for one it is a prefix of.
TEST(CatalogueSnapshot, ChoosesAsTheFileLookupsForEveryComet)
{
    TempWorkDir work;
    const QStringList real = realList();
    work.write("config-files/Elements.txt", joined(real));
    work.write("config-files/CometData.dat",
        joined({ mpcLine("2019 03 15.1000", "73P/Schwassmann-Wachmann"),
            mpcLine("2025 08 01.0000", "73P/Schwassmann-Wachmann"),
            mpcLine("2010 03 15.1000", "2P/Encke"), QStringLiteral("broken 2P/Encke line"),
            mpcLine("2001 01 01.0000", "999P/OnlyHere") }));
    work.write("config-files/CustomElements.dat",
        joined({ mpcLine("2013 11 28.0018", "C/2012 S1 (ISON custom)", 9.0, 4.0),
            mpcLine("2027 02 02.0000", "2P/Encke custom"),
            mpcLine("2026 05 05.0000", "C/2099 Z1 (Typed)") }));
    work.write("config-files/MagParams.dat",
        joined({ "P/2019 A1,9.0,3.0,-100,100", "P/2019 A10,8.0,2.0,inf,inf", "2P,15.6,1.8,inf,inf",
            "2P,14.0,2.0,-10,10" }));

    QStringList designations { "999P", "C/2099 Z1", "P/2019 A1", "P/2019 A10", "Unknown" };
    for (const QString& line : real)
        designations << DestigFromName(line.mid(102, 57));
    const CatalogueSnapshot snapshot = CatalogueSnapshot::Read();
    EXPECT_EQ(snapshot.elementLines(), real);
    for (const QString& destig : designations) {
        SCOPED_TRACE(destig.toStdString());
        comet fromFiles;
        fromFiles.LoadComet(destig);
        comet fromSnapshot;
        fromSnapshot.LoadComet(destig, snapshot);
        expectSameComet(fromFiles, fromSnapshot);
    }
}

} // namespace
