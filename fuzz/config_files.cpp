// The configuration files users edit by hand. The first byte picks the file,
// the rest is its content: the four equipment files (camera.dat with its
// upgrade of 8-field records), settings.dat, magmethods.dat, Excluded.dat and
// Personal-coef.txt, each read by its reader.
#include "fuzzsupport.h"

#include "config/configfiles.h"
#include "config/settingsfile.h"
#include "records/obsfiles.h"

int fuzz_config_files(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    EnterFuzzWorkDir();
    const QByteArray content = FuzzBytes(data + 1, size - 1);
    const QStringList categories = EquipmentCategories();
    switch (data[0] % 8) {
    case 0:
    case 1:
    case 2:
    case 3: {
        const QString category = categories.at(data[0] % 4);
        PutFile(qPrintable(EquipmentPath(category)), content);
        ReadEquipment(category);
        // camera.dat may have been upgraded: read what was written.
        doRead(category);
        break;
    }
    case 4:
        PutFile(kSettingsPath, content);
        SettingsRead();
        ReadSettings();
        break;
    case 5:
        PutFile("./config-files/magmethods.dat", content);
        MagMethods(QStringLiteral("V"));
        MagMethods(QStringLiteral("g'"));
        break;
    case 6:
        PutFile(kExcludedPath, content);
        exclude({ { QStringLiteral("BOR  "), 1 }, { QStringLiteral("XYZ"), 1 } });
        break;
    default:
        PutFile(kPersonalCoefPath, content);
        LoadPersonalCoef();
        break;
    }
    return 0;
}
