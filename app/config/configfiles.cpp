#include "config/configfiles.h"

#include "catalogue/elementupdate.h"
#include "common/services.h"
#include "common/textfile.h"
#include "config/solversettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

const QString kConfigDir = QStringLiteral("./config-files");
const QString kCometDataMarker = QStringLiteral("cometdata");

// Labels of the record fields, as the settings dialog shows them; used to name
// a faulty field in a problem text.
const QMap<QString, QStringList>& fieldLabels()
{
    static const QMap<QString, QStringList> labels = {
        { "location", { "Name", "Longitude", "Latitude", "Altitude(m)", "GMT + " } },
        { "telescope",
            { "Name", "Telescope type", "Aperture diameter(mm)", "Focl.(mm)",
                "Zoom if fixed (optional)", "FOV if fixed (optional)" } },
        { "eyepiece", { "Name", "Focal length(mm)", "Apparent field" } },
        { "camera",
            { "Name", "Camera ICQ code", "Chip name", "Chip ICQ code", "Resolution X",
                "Resolution Y", "Pixel size X", "Pixel size Y",
                "Spectral sensitivity peak nm (Optional)" } },
    };
    return labels;
}

// Fields that must read as numbers, and those that must when they are set.
struct NumericFields {
    QList<int> required;
    QList<int> optional;
};

NumericFields numericFields(const QString& category)
{
    if (category == u"location")
        return { { 1, 2, 3, 4 }, {} };
    if (category == u"telescope")
        return { { 2 }, { 3, 4, 5 } };
    if (category == u"eyepiece")
        return { { 1, 2 }, {} };
    if (category == u"camera")
        return { { 4, 5, 6, 7 }, { 8 } };
    return {};
}

// Field counts of a sound record: besides the full width, the older telescope
// form ending after the focal length and the older camera form without the
// peak sensitivity.
bool soundWidth(const QString& category, qsizetype count)
{
    if (category == u"telescope" && count == 4)
        return true;
    if (category == u"camera" && count == 8)
        return true;
    return count == RecordWidth(category);
}

// The record as handed to readers: never shorter than its category's width
// (the older 4-field telescope form excepted), so that every field may be
// indexed; a camera record of 8 fields gets its empty ninth field.
QStringList padded(const QString& category, QStringList record)
{
    if (category == u"telescope" && record.size() == 4)
        return record;
    while (record.size() < RecordWidth(category))
        record << QString();
    return record;
}

bool readsAsNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

QString recordName(const QStringList& record)
{
    return record.value(0);
}

// Checks one kept record; appends problem texts naming the file, the line and
// the record.
void checkRecord(
    const QString& category, const QStringList& record, int lineNumber, QStringList& problems)
{
    const QString where = QStringLiteral("%1.dat, line %2 (%3)")
                              .arg(category)
                              .arg(lineNumber)
                              .arg(recordName(record));
    const int width = RecordWidth(category);
    const int count = int(record.size());
    if (!soundWidth(category, count))
        problems << QStringLiteral("%1: %2 fields instead of %3.")
                        .arg(where, QString::number(count), QString::number(width));
    const QStringList& labels = fieldLabels()[category];
    const NumericFields numeric = numericFields(category);
    auto check = [&](int field, bool required) {
        const QString value = record.value(field);
        if (value.isEmpty() && (!required || field >= count))
            return; // missing fields are reported above
        if (!readsAsNumber(value)) {
            problems << QStringLiteral("%1: \"%2\" is not a number: \"%3\".")
                            .arg(where, labels.value(field), value);
        }
    };
    for (int field : numeric.required)
        check(field, true);
    for (int field : numeric.optional)
        check(field, false);
}

// The text of an equipment file: each record's fields joined with "," and
// followed by a line feed.
QString recordsText(const RecordList& records)
{
    QString text;
    for (const QStringList& record : records)
        text += record.join(u',') + u'\n';
    return text;
}

} // namespace

QStringList EquipmentCategories()
{
    return { "location", "telescope", "eyepiece", "camera" };
}

int RecordWidth(const QString& category)
{
    return int(fieldLabels().value(category).size());
}

QString EquipmentPath(const QString& category)
{
    return kConfigDir + u'/' + category + QStringLiteral(".dat");
}

QString DefaultSettingsText()
{
    return QStringLiteral("ICQxx;first name;second name\n"
                          "5;2;1;60000;3;2;7;100;0;0;0\n"
                          ";;;;\n"
                          ";;;;;\n"
                          ";;\n"
                          ";;;;;;;;");
}

QString DefaultMagMethodsText()
{
    return QStringLiteral("APASS Clear:C,C,AQ\n"
                          "APASS g':g',x,Ag\n"
                          "APASS r':r',y,Ar\n"
                          "APASS i':i',z,Ai\n"
                          "APASS B:B,D,AB\n"
                          "APASS V:V,J,AQ\n"
                          "R calculated from APASS g'+r':R,k,AR\n"
                          "I calculated from APASS r'+i':I,H,AI");
}

bool checkname(const QString& path, const QString& text)
{
    if (QFileInfo::exists(path))
        return true;
    if (text == kCometDataMarker) {
        // The file exists (empty) before the download, so that a failed
        // download is not retried at every start.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        DownloadCometData();
        return true;
    }
    return writeTextAtomic(path, text);
}

QString filecheck(const QString& missing, QStringList* problems)
{
    QString result = missing;
    auto report = [problems](const QString& text) {
        if (problems)
            *problems << text;
    };
    QDir here(QStringLiteral("."));
    if (!here.exists(QStringLiteral("comet-data")) && !here.mkdir(QStringLiteral("comet-data")))
        report(QStringLiteral("The folder ./comet-data could not be created."));
    if (!here.exists(QStringLiteral("config-files"))) {
        result = QStringLiteral("all");
        if (!here.mkdir(QStringLiteral("config-files"))) {
            report(QStringLiteral("The folder ./config-files could not be created."));
            return result;
        }
    }
    // The service addresses first: the comet data download below reads them.
    if (!EnsureServicesFile())
        report(QStringLiteral("%1 could not be created.").arg(QString::fromLatin1(kServicesPath)));
    if (!EnsureSolverSettingsFile())
        report(QStringLiteral("%1 could not be created.")
                   .arg(QString::fromLatin1(kSolverSettingsPath)));

    const QList<std::pair<QString, QString>> files = {
        { "settings.dat", DefaultSettingsText() },
        { "location.dat", {} },
        { "telescope.dat", {} },
        { "eyepiece.dat", {} },
        { "camera.dat", {} },
        { "CustomElements.dat", {} },
        { "Excluded.dat", {} },
        { "MagParams.dat", {} },
        { "CometData.dat", kCometDataMarker },
        { "magmethods.dat", DefaultMagMethodsText() },
    };
    for (const auto& [name, text] : files) {
        const QString path = kConfigDir + u'/' + name;
        if (!checkname(path, text))
            report(QStringLiteral("%1 could not be created.").arg(path));
    }
    return result;
}

EquipmentList ReadEquipment(const QString& category)
{
    EquipmentList list;
    const int width = RecordWidth(category);
    if (width == 0) {
        list.problems << QStringLiteral("Unknown equipment category \"%1\".").arg(category);
        return list;
    }
    const QString path = EquipmentPath(category);
    const std::optional<QString> text = readTextFile(path);
    if (!text)
        list.problems << QStringLiteral("%1 could not be read.").arg(path);

    RecordList kept; // as in the file, only upgraded; written back for cameras
    const QStringList lines = text.value_or(QString()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        line.remove(u'\r');
        QStringList record = line.split(u',');
        if (record.size() < 2) {
            if (!line.trimmed().isEmpty()) {
                list.problems << QStringLiteral("%1.dat, line %2: not a record, ignored: \"%3\".")
                                     .arg(category)
                                     .arg(i + 1)
                                     .arg(line);
            }
            continue;
        }
        checkRecord(category, record, int(i + 1), list.problems);
        if (category == u"camera" && record.size() == 8)
            record << QString();
        kept << record;
        list.records << padded(category, record);
    }
    if (category == u"telescope")
        list.records << QStringList { "Naked Eye", "E", "1", "0" };
    if (category == u"camera" && text && recordsText(kept) != *text) {
        // Only a file that the rewrite changes is written: the same bytes
        // need no write, and a write that cannot fail loses nothing.
        QString error;
        if (!doWrite(category, kept, &error))
            list.problems << QStringLiteral("%1 could not be rewritten: %2").arg(path, error);
    }
    return list;
}

RecordList doRead(const QString& category)
{
    return ReadEquipment(category).records;
}

bool doWrite(const QString& category, const RecordList& records, QString* error)
{
    if (RecordWidth(category) == 0) {
        if (error)
            *error = QStringLiteral("Unknown equipment category \"%1\".").arg(category);
        return false;
    }
    return writeTextAtomic(EquipmentPath(category), recordsText(records), error);
}

bool HasSeparator(const QString& text)
{
    return text.contains(u',') || text.contains(u';');
}

int FirstFieldWithSeparator(const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (HasSeparator(fields[i]))
            return int(i);
    }
    return -1;
}

QString SeparatorMessage(const QString& label)
{
    return QStringLiteral("Field \"%1\" must not contain \",\" or \";\"!").arg(label.trimmed());
}

std::optional<MagMethod> MagMethods(const QString& filter)
{
    const std::optional<QString> text
        = readTextFile(kConfigDir + QStringLiteral("/magmethods.dat"));
    if (!text)
        return std::nullopt;
    QMap<QString, MagMethod> methods;
    for (QString line : text->split(u'\n')) {
        line.remove(u'\r');
        const QStringList fields = line.section(u':', 1, 1).split(u',');
        if (fields.size() == 3)
            methods.insert(fields[0], { fields[1], fields[2] });
    }
    const auto it = methods.constFind(filter);
    if (it == methods.cend())
        return std::nullopt;
    return *it;
}
