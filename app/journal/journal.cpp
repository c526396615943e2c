/*
 * Keeps observations in an SQLite file: an entry is one row in `entry` plus its rows in `star`,
 * `growth` and `afrho`, tied to it by the entry's id. The first call that needs the database opens
 * it: an existing file that is not empty is examined read-only, then the lasting connection is
 * made and the schema is raised step by step to the newest. The connection is shared through its
 * name in Qt's registry, and the methods fetch it from there. An entry is written in one
 * transaction, so its rows arrive together or not at all. Numbers that are not finite go in as
 * NULL and come back as `kNoValue`.
 */
#include "journal/journal.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cmath>
#include <utility>

namespace {

// The schema, step by step. Never change a step once released: add one.
const QList<QStringList>& Steps()
{
    // The step for version n stands at index n - 1, and a new file runs through every step in
    // order, so the list may only grow at its end. A step is a list because each statement is run
    // by a query call of its own. A column added to `entry` by a step also needs its line in
    // `EntryColumns` and in `EntryFrom`, or it is neither written nor read.
    static const QList<QStringList> steps {
        // 1: entries, their stars, growth curves and Afρ rows.
        {
            QStringLiteral("CREATE TABLE entry ("
                           " id INTEGER PRIMARY KEY,"
                           " written TEXT NOT NULL,"
                           " kind TEXT NOT NULL CHECK (kind IN ('visual', 'ccd')),"
                           " program TEXT NOT NULL,"
                           " comet TEXT NOT NULL,"
                           " comet_name TEXT,"
                           " element_line TEXT,"
                           " obs_date TEXT NOT NULL,"
                           " obs_time TEXT NOT NULL,"
                           " site_name TEXT, site_lon REAL, site_lat REAL, site_elev REAL,"
                           " observer TEXT, telescope TEXT, eyepiece TEXT, camera TEXT,"
                           " method TEXT, band TEXT, mag_source TEXT, extinction TEXT,"
                           " obs_type TEXT, chart_catalogue TEXT,"
                           " comet_alt REAL, delta REAL, r REAL, phase REAL,"
                           " moon_alt REAL, moon_illum REAL, sun_alt REAL,"
                           " coma TEXT, dc TEXT, tail TEXT, pa TEXT, comment TEXT,"
                           " exptime TEXT, frames TEXT, corrections INTEGER, binning INTEGER,"
                           " pixel_deg REAL, afrho_limit_km REAL,"
                           " comet_x REAL, comet_y REAL, aperture INTEGER,"
                           " m1 REAL, slope REAL, spread REAL,"
                           " icq TEXT NOT NULL, readable TEXT,"
                           " image_path TEXT, image_size INTEGER, image_modified TEXT,"
                           " wcs_source TEXT,"
                           " submitted INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE star ("
                           " entry_id INTEGER NOT NULL REFERENCES entry(id),"
                           " seq INTEGER NOT NULL,"
                           " flag TEXT NOT NULL, value REAL, mag REAL, bv TEXT, alt TEXT,"
                           " designation TEXT, source TEXT, identity TEXT,"
                           " ra REAL, de REAL, catalogue TEXT, flux REAL, sky REAL, aperture REAL,"
                           " PRIMARY KEY (entry_id, seq))"),
            QStringLiteral("CREATE TABLE growth ("
                           " entry_id INTEGER NOT NULL REFERENCES entry(id),"
                           " radius INTEGER NOT NULL, magnitude REAL, flag INTEGER,"
                           " PRIMARY KEY (entry_id, radius))"),
            QStringLiteral("CREATE TABLE afrho ("
                           " entry_id INTEGER NOT NULL REFERENCES entry(id),"
                           " seq INTEGER NOT NULL,"
                           " comet TEXT, jd REAL, r REAL, delta REAL, phase REAL, band TEXT,"
                           " radius_km REAL, afrho REAL, error REAL,"
                           " PRIMARY KEY (entry_id, seq))"),
        },
        // 2: re-reductions point at the entry they were made from; the list
        // by comet and date has its index.
        {
            QStringLiteral(
                "ALTER TABLE entry ADD COLUMN derived_from INTEGER REFERENCES entry(id)"),
            QStringLiteral("CREATE INDEX entry_comet_date ON entry (comet, obs_date, obs_time)"),
        },
    };
    return steps;
}

// Qt keeps connections in one registry for the whole process, by name; the counter gives each
// Journal a name of its own, so that two of them do not share a connection.
QAtomicInt connectionCounter;

// NaN and both infinities become a NULL of type double; 0.0 is finite and stays 0, so a measured
// zero remains distinct from no value.
QVariant real(double v)
{
    return std::isfinite(v) ? QVariant(v) : QVariant(QMetaType(QMetaType::Double));
}

double realOf(const QVariant& v)
{
    return v.isNull() ? kNoValue : v.toDouble();
}

// A record of several fields goes into one text column: { "A", "B" } is stored as "A;B". `split`
// is the counterpart and must use the same separator.
QString joined(const QStringList& record)
{
    return record.join(QLatin1Char(';'));
}

// Both NULL and an empty text give an empty list.
QStringList split(const QVariant& v)
{
    const QString text = v.toString();
    // Splitting an empty text would give a list with one empty field instead of no fields, hence
    // the test.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
}

// The entry's columns and their values, in the order of the insert.
QList<std::pair<const char*, QVariant>> EntryColumns(const JournalEntry& e)
{
    // Name and value stand side by side, so `write` can build the column list and bind the values
    // from the same sequence. `id` is left out because SQLite assigns it. `kind` must be 'visual'
    // or 'ccd', otherwise the table's CHECK refuses the insert. `derived_from` is NULL unless
    // positive: with foreign keys on, a 0 would have to name an existing entry 0.
    return {
        { "written", e.written },
        { "kind", e.kind },
        { "program", e.program },
        { "comet", e.comet },
        { "comet_name", e.cometName },
        { "element_line", e.elementLine },
        { "obs_date", e.date },
        { "obs_time", e.time },
        { "site_name", e.siteName },
        { "site_lon", real(e.siteLon) },
        { "site_lat", real(e.siteLat) },
        { "site_elev", real(e.siteElev) },
        { "observer", joined(e.observer) },
        { "telescope", joined(e.telescope) },
        { "eyepiece", joined(e.eyepiece) },
        { "camera", joined(e.camera) },
        { "method", e.method },
        { "band", e.band },
        { "mag_source", e.magSource },
        { "extinction", e.extinction },
        { "obs_type", e.obsType },
        { "chart_catalogue", e.chartCatalogue },
        { "comet_alt", real(e.cometAlt) },
        { "delta", real(e.delta) },
        { "r", real(e.r) },
        { "phase", real(e.phase) },
        { "moon_alt", real(e.moonAlt) },
        { "moon_illum", real(e.moonIllum) },
        { "sun_alt", real(e.sunAlt) },
        { "coma", e.coma },
        { "dc", e.dc },
        { "tail", e.tail },
        { "pa", e.pa },
        { "comment", e.comment },
        { "exptime", e.exptime },
        { "frames", e.frames },
        { "corrections", e.corrections },
        { "binning", e.binning },
        { "pixel_deg", real(e.pixelDeg) },
        { "afrho_limit_km", real(e.afrhoLimitKm) },
        { "comet_x", real(e.cometX) },
        { "comet_y", real(e.cometY) },
        { "aperture", e.aperture },
        { "m1", real(e.m1) },
        { "slope", real(e.slope) },
        { "spread", real(e.spread) },
        { "icq", e.icq },
        { "readable", e.readable },
        { "image_path", e.imagePath },
        { "image_size", e.imageSize },
        { "image_modified", e.imageModified },
        { "wcs_source", e.wcsSource },
        { "submitted", e.submitted ? 1 : 0 },
        { "derived_from",
            e.derivedFrom > 0 ? QVariant(e.derivedFrom)
                              : QVariant(QMetaType(QMetaType::LongLong)) },
    };
}

// Values are fetched by column name, so the order of the columns in the table does not matter and
// columns added by a later step can follow at the end. Stars, growth and Afρ rows are not filled
// here; `read` adds them.
JournalEntry EntryFrom(const QSqlRecord& rec)
{
    JournalEntry e;
    auto v = [&rec](const char* name) { return rec.value(QLatin1String(name)); };
    e.id = v("id").toLongLong();
    // NULL becomes 0, the value that stands for an entry not derived from another; `EntryColumns`
    // turns it back into NULL.
    e.derivedFrom = v("derived_from").toLongLong();
    e.written = v("written").toString();
    e.kind = v("kind").toString();
    e.program = v("program").toString();
    e.comet = v("comet").toString();
    e.cometName = v("comet_name").toString();
    e.elementLine = v("element_line").toString();
    e.date = v("obs_date").toString();
    e.time = v("obs_time").toString();
    e.siteName = v("site_name").toString();
    e.siteLon = realOf(v("site_lon"));
    e.siteLat = realOf(v("site_lat"));
    e.siteElev = realOf(v("site_elev"));
    e.observer = split(v("observer"));
    e.telescope = split(v("telescope"));
    e.eyepiece = split(v("eyepiece"));
    e.camera = split(v("camera"));
    e.method = v("method").toString();
    e.band = v("band").toString();
    e.magSource = v("mag_source").toString();
    e.extinction = v("extinction").toString();
    e.obsType = v("obs_type").toString();
    e.chartCatalogue = v("chart_catalogue").toString();
    e.cometAlt = realOf(v("comet_alt"));
    e.delta = realOf(v("delta"));
    e.r = realOf(v("r"));
    e.phase = realOf(v("phase"));
    e.moonAlt = realOf(v("moon_alt"));
    e.moonIllum = realOf(v("moon_illum"));
    e.sunAlt = realOf(v("sun_alt"));
    e.coma = v("coma").toString();
    e.dc = v("dc").toString();
    e.tail = v("tail").toString();
    e.pa = v("pa").toString();
    e.comment = v("comment").toString();
    e.exptime = v("exptime").toString();
    e.frames = v("frames").toString();
    e.corrections = v("corrections").toInt();
    e.binning = v("binning").toInt();
    e.pixelDeg = realOf(v("pixel_deg"));
    e.afrhoLimitKm = realOf(v("afrho_limit_km"));
    e.cometX = realOf(v("comet_x"));
    e.cometY = realOf(v("comet_y"));
    e.aperture = v("aperture").toInt();
    e.m1 = realOf(v("m1"));
    e.slope = realOf(v("slope"));
    e.spread = realOf(v("spread"));
    e.icq = v("icq").toString();
    e.readable = v("readable").toString();
    e.imagePath = v("image_path").toString();
    // A NULL size becomes -1, so that it stays apart from a file of 0 bytes.
    e.imageSize = v("image_size").isNull() ? -1 : v("image_size").toLongLong();
    e.imageModified = v("image_modified").toString();
    e.wcsSource = v("wcs_source").toString();
    e.submitted = v("submitted").toInt() != 0;
    return e;
}

// Runs a statement; false with the reason in `error`.
bool exec(QSqlQuery& q, const QString& sql, QString* error)
{
    // `error` is touched only on failure. `upgrade` depends on this: an empty reason there means
    // that the statements went through and the commit failed.
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    return false;
}

// NaN is unequal to itself under `==`, so without the second test a star with a NaN field would
// not even equal its own copy. Other values must match exactly; there is no tolerance.
bool sameReal(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

bool JournalStar::operator==(const JournalStar& o) const
{
    return ref == o.ref && sameReal(ra, o.ra) && sameReal(de, o.de) && catalogue == o.catalogue
        && sameReal(flux, o.flux) && sameReal(sky, o.sky) && sameReal(aperture, o.aperture);
}

// The version is simply the number of steps: two steps make schema 2, and appending a third raises
// it to 3 without another change.
int JournalSchemaVersion()
{
    return int(Steps().size());
}

// Versions count from 1 and the list from 0, so version 2 is index 1. `value()` gives an empty
// list for a version out of range, where indexing would not be allowed.
QStringList JournalSchemaStep(int version)
{
    return Steps().value(version - 1);
}

// Only picks the connection's name; no file is touched and no connection made until `open`. The
// relaxed increment is enough because the numbers need only differ, not order anything else.
Journal::Journal(const QString& path)
    : path_(path)
    , connection_(QStringLiteral("olvek-journal-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

// The connection is registered only once `open` has got past its file checks, hence the test. The
// inner block matters: `removeDatabase` expects that no QSqlDatabase object still refers to the
// connection, so `db` must be gone by then. The `false` keeps `database()` from opening it just to
// close it.
Journal::~Journal()
{
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
}

// Returns false so that a caller can record the reason and leave in one statement. Reasons from
// opening are phrased to follow "is not used:" in `JournalProblemText`, so they start in lower
// case and have no full stop.
bool Journal::fail(const QString& reason)
{
    error_ = reason;
    return false;
}

// Decides whether `open` may go on with the file, and leaves the schema version in
// `foundVersion_`, from which `upgrade` later starts. Every way to a false result has set the
// error first. The version is compared before the integrity check, so a file of a newer schema is
// refused without reading through it.
bool Journal::probe()
{
    // A look with a read-only connection: nothing in the file changes
    // whatever it holds.
    const QString name = connection_ + QStringLiteral("-probe");
    // The result is kept outside the block because `db` and the query must be destroyed before the
    // connection is removed below.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path_);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            fail(QStringLiteral("it cannot be opened (%1)").arg(db.lastError().text()));
        } else {
            QSqlQuery q(db);
            QString why;
            // SQLite opens a file without reading its content, so a file that is no database at
            // all usually shows itself here, at the first statement that reads it, and not at
            // `open()`.
            if (!exec(q, QStringLiteral("PRAGMA user_version"), &why) || !q.next()) {
                fail(QStringLiteral("the file is damaged or not a journal (%1)").arg(why));
            } else {
                foundVersion_ = q.value(0).toInt();
                q.finish();
                // With two steps known, a file at version 3 is refused, one at 2 is used as it is
                // and one at 1 is accepted for upgrading.
                if (foundVersion_ > JournalSchemaVersion()) {
                    fail(QStringLiteral("it was written by a newer version of the program "
                                        "(schema %1; this version knows schema %2 and older)")
                             .arg(foundVersion_)
                             .arg(JournalSchemaVersion()));
                } else if (!exec(q, QStringLiteral("PRAGMA quick_check"), &why)) {
                    fail(QStringLiteral("the file is damaged (%1)").arg(why));
                } else {
                    // `quick_check` runs without an error even when it finds damage: it answers
                    // with the single row "ok" or with one row for each problem. The rows must
                    // therefore be compared, and the first three problems are enough for the
                    // message.
                    QStringList problems;
                    while (q.next())
                        problems << q.value(0).toString();
                    q.finish();
                    if (problems != QStringList { QStringLiteral("ok") }) {
                        fail(QStringLiteral("the file is damaged (%1)")
                                 .arg(problems.mid(0, 3).join(QStringLiteral("; "))));
                    } else if (foundVersion_ == 0) {
                        // Version 0 with tables: some other database.
                        if (!exec(q, QStringLiteral("SELECT count(*) FROM sqlite_master"), &why)
                            || !q.next())
                            fail(QStringLiteral("the file is damaged (%1)").arg(why));
                        else if (q.value(0).toInt() > 0)
                            fail(QStringLiteral("it is not an observation journal"));
                        else
                            ok = true;
                    } else {
                        // An earlier or current schema; the upgrade itself is left to `open`, as
                        // this connection cannot write.
                        ok = true;
                    }
                }
            }
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// May be called again after a failure: the state is reset first, and `open_` turns true only at
// the very end, so a half-finished opening is tried anew by the next call that needs the journal.
// `foundVersion_` stays 0 for a new file, which makes `upgrade` run all steps.
bool Journal::open()
{
    open_ = false;
    error_.clear();
    foundVersion_ = 0;
    const QFileInfo info(path_);
    if (info.exists()) {
        if (!info.isFile())
            return fail(QStringLiteral("it is not a file"));
        if (!info.isReadable() || !info.isWritable())
            return fail(QStringLiteral("the file is read-only"));
        // The file alone being writable is not enough: SQLite creates its `-wal` and `-shm` files
        // beside it.
        if (!QFileInfo(info.absolutePath()).isWritable())
            return fail(QStringLiteral("its folder is read-only"));
        // A file of 0 bytes is a valid empty database to SQLite; it skips the probe and is treated
        // like a new one.
        if (info.size() > 0 && !probe())
            return false;
    } else if (!QDir().mkpath(info.absolutePath())) {
        // `mkpath` also succeeds when the folder is already there, so this is reached only when it
        // is absent and cannot be made.
        return fail(QStringLiteral("its folder %1 cannot be created").arg(info.absolutePath()));
    }

    // Registered once and reused by later attempts; adding the same name again would replace the
    // connection.
    if (!QSqlDatabase::contains(connection_))
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return fail(QStringLiteral("it cannot be opened (%1)").arg(db.lastError().text()));
    QSqlQuery q(db);
    QString why;
    // WAL with synchronous NORMAL: every commit is whole or absent after a
    // crash of the program or the machine, the file is never left damaged;
    // a power cut may take back the last commits before a checkpoint. A
    // commit then costs no disk flush of its own.
    if (!exec(q, QStringLiteral("PRAGMA journal_mode=WAL"), &why)
        || !exec(q, QStringLiteral("PRAGMA synchronous=NORMAL"), &why)
        || !exec(q, QStringLiteral("PRAGMA foreign_keys=ON"), &why)) {
        db.close();
        return fail(QStringLiteral("it cannot be set up (%1)").arg(why));
    }
    q.finish();
    if (!upgrade(foundVersion_)) {
        db.close();
        return false;
    }
    open_ = true;
    return true;
}

// Each step is a transaction of its own that also sets the version number. From 0 it runs steps 1
// and 2, from 1 only step 2, from 2 none. If step 2 fails after step 1 was committed, the file
// stays a whole schema 1 and the next opening resumes there.
bool Journal::upgrade(int from)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    for (int version = from + 1; version <= JournalSchemaVersion(); ++version) {
        if (!db.transaction())
            return fail(QStringLiteral("it cannot be upgraded (%1)").arg(db.lastError().text()));
        QSqlQuery q(db);
        QString why;
        bool ok = true;
        for (const QString& sql : JournalSchemaStep(version))
            if (!exec(q, sql, &why)) {
                ok = false;
                break;
            }
        if (ok)
            ok = exec(q, QStringLiteral("PRAGMA user_version = %1").arg(version), &why);
        q.finish();
        if (!ok || !db.commit()) {
            // The statements left no reason, so it was the commit that failed. The text is taken
            // before the rollback, which may change the last error.
            if (why.isEmpty())
                why = db.lastError().text();
            db.rollback();
            return fail(
                QStringLiteral("it cannot be upgraded to schema %1 (%2)").arg(version).arg(why));
        }
    }
    return true;
}

// Always adds a new row and returns its id; the `id` inside `entry` is not used. On failure the
// result is empty, the reason is in the error, and nothing of the entry remains.
std::optional<qint64> Journal::write(const JournalEntry& entry)
{
    if (!open_ && !open())
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        fail(QStringLiteral("the entry cannot be written (%1)").arg(db.lastError().text()));
        return std::nullopt;
    }
    QString why;
    qint64 id = 0;
    // Reads `why` by reference, so the reason must be set before the call, and before the rollback
    // can disturb the last error.
    const auto failed = [&]() -> std::optional<qint64> {
        db.rollback();
        fail(QStringLiteral("the entry cannot be written (%1)").arg(why));
        return std::nullopt;
    };
    {
        const auto columns = EntryColumns(entry);
        QStringList names, marks;
        for (const auto& c : columns) {
            names << QLatin1String(c.first);
            marks << QStringLiteral("?");
        }
        QSqlQuery q(db);
        // Only the column names, which are constants from `EntryColumns`, go into the text; the
        // entry's own values are bound. The `?` marks are filled by position, so the loop below
        // must follow the same order.
        q.prepare(QStringLiteral("INSERT INTO entry (%1) VALUES (%2)")
                      .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const auto& c : columns)
            q.addBindValue(c.second);
        if (!q.exec()) {
            why = q.lastError().text();
            return failed();
        }
        // The rows of the other three tables need this id, which is why the entry goes in first.
        id = q.lastInsertId().toLongLong();
    }
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO star (entry_id, seq, flag, value, mag, bv, alt, designation, source, "
            "identity, ra, de, catalogue, flux, sky, aperture) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // The index is stored as `seq`, so `read` can return the stars in the same order; two
        // stars with equal data remain two rows.
        for (int i = 0; i < entry.stars.size(); ++i) {
            const JournalStar& s = entry.stars[i];
            // The statement is prepared once and run for each star. After an `exec` the binding
            // starts again at the first mark, so each pass must supply all 16 values in the order
            // of the columns named above.
            for (const QVariant& v : { QVariant(id), QVariant(i), QVariant(s.ref.flag),
                     real(s.ref.value), real(s.ref.mag), QVariant(s.ref.bv), QVariant(s.ref.alt),
                     QVariant(s.ref.designation), QVariant(s.ref.source), QVariant(s.ref.identity),
                     real(s.ra), real(s.de), QVariant(s.catalogue), real(s.flux), real(s.sky),
                     real(s.aperture) })
                q.addBindValue(v);
            if (!q.exec()) {
                why = q.lastError().text();
                return failed();
            }
        }
    }
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO growth (entry_id, radius, magnitude, flag) VALUES (?,?,?,?)"));
        // The radius is the key of the map and, with the entry's id, the primary key of the table,
        // so no `seq` is needed.
        for (const auto& [radius, point] : entry.growth) {
            for (const QVariant& v : { QVariant(id), QVariant(radius), real(point.magnitude),
                     QVariant(point.flag ? 1 : 0) })
                q.addBindValue(v);
            if (!q.exec()) {
                why = q.lastError().text();
                return failed();
            }
        }
    }
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO afrho (entry_id, seq, comet, jd, r, delta, phase, "
                                 "band, radius_km, afrho, error) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
        // Numbered by `seq` like the stars, since nothing else in a row is required to be unique.
        for (int i = 0; i < entry.afrho.size(); ++i) {
            const AfrhoRow& a = entry.afrho[i];
            for (const QVariant& v : { QVariant(id), QVariant(i), QVariant(a.comet), real(a.jd),
                     real(a.r), real(a.delta), real(a.phase), QVariant(a.band), real(a.radiusKm),
                     real(a.afrho), real(a.error) })
                q.addBindValue(v);
            if (!q.exec()) {
                why = q.lastError().text();
                return failed();
            }
        }
    }
    // A commit can still fail although every insert went through; it is then handled like a failed
    // insert.
    if (!db.commit()) {
        why = db.lastError().text();
        return failed();
    }
    // Drops the reason of an earlier failure, so that `error()` does not speak of it after a
    // success.
    error_.clear();
    return id;
}

// Marking an entry twice succeeds both times, because SQLite counts a matched row as affected even
// if its value stays the same.
bool Journal::markSubmitted(qint64 id)
{
    if (!open_ && !open())
        return false;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE entry SET submitted = 1 WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec())
        return fail(QStringLiteral("the entry cannot be marked (%1)").arg(q.lastError().text()));
    // An UPDATE that matches no row is no error in SQL; the row count is what reveals an unknown
    // id.
    if (q.numRowsAffected() != 1)
        return fail(QStringLiteral("there is no entry %1").arg(id));
    error_.clear();
    return true;
}

// Reads just the columns a list needs and none of the other tables, so no full entries are loaded.
// The order is that of the ids. On failure the list is empty and the error holds the reason.
QList<JournalSummary> Journal::list()
{
    QList<JournalSummary> out;
    if (!open_ && !open())
        return out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, comet, obs_date, obs_time, kind, method, extinction, "
                               "m1, submitted, derived_from FROM entry ORDER BY id"))) {
        fail(QStringLiteral("the list cannot be read (%1)").arg(q.lastError().text()));
        return out;
    }
    while (q.next()) {
        JournalSummary s;
        s.id = q.value(0).toLongLong();
        s.comet = q.value(1).toString();
        s.date = q.value(2).toString();
        s.time = q.value(3).toString();
        s.kind = q.value(4).toString();
        s.method = q.value(5).toString();
        s.extinction = q.value(6).toString();
        s.m1 = realOf(q.value(7));
        s.submitted = q.value(8).toInt() != 0;
        s.derivedFrom = q.value(9).toLongLong();
        out << s;
    }
    return out;
}

// A failure gives -1, so that it differs from an empty journal's 0.
int Journal::count()
{
    if (!open_ && !open())
        return -1;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM entry")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// The limit belongs to this connection and is not stored in the file. With `pageCount()` at 20 and
// a limit of 20, a `write` that needs a 21st page fails and is rolled back.
bool Journal::setPageLimit(int pages)
{
    if (!open_ && !open())
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    return q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
}

int Journal::pageCount()
{
    if (!open_ && !open())
        return -1;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("PRAGMA page_count")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Empty both for an unknown id and for a failed query; the error text tells them apart. The
// entry's row is read first, then the other tables by the same id.
std::optional<JournalEntry> Journal::read(qint64 id)
{
    if (!open_ && !open())
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM entry WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) {
        // `next()` is false without an error when no row matches, so an empty error text means
        // that the id does not exist.
        fail(q.lastError().text().trimmed().isEmpty()
                ? QStringLiteral("there is no entry %1").arg(id)
                : QStringLiteral("the entry cannot be read (%1)").arg(q.lastError().text()));
        return std::nullopt;
    }
    JournalEntry e = EntryFrom(q.record());
    // The same query object is prepared anew for each table below, so the finished result is
    // released first.
    q.finish();

    q.prepare(QStringLiteral("SELECT flag, value, mag, bv, alt, designation, source, identity, "
                             "ra, de, catalogue, flux, sky, aperture FROM star "
                             "WHERE entry_id = ? ORDER BY seq"));
    q.addBindValue(id);
    if (q.exec()) {
        // Here the fields are taken by position, unlike in `EntryFrom`: 0 to 13 follow the SELECT
        // above, and the two must be changed together.
        while (q.next()) {
            JournalStar s;
            s.ref.flag = q.value(0).toString();
            s.ref.value = realOf(q.value(1));
            s.ref.mag = realOf(q.value(2));
            s.ref.bv = q.value(3).toString();
            s.ref.alt = q.value(4).toString();
            s.ref.designation = q.value(5).toString();
            s.ref.source = q.value(6).toString();
            s.ref.identity = q.value(7).toString();
            s.ra = realOf(q.value(8));
            s.de = realOf(q.value(9));
            s.catalogue = q.value(10).toString();
            s.flux = realOf(q.value(11));
            s.sky = realOf(q.value(12));
            s.aperture = realOf(q.value(13));
            e.stars << s;
        }
    }
    q.finish();
    q.prepare(QStringLiteral(
        "SELECT radius, magnitude, flag FROM growth WHERE entry_id = ? ORDER BY radius"));
    q.addBindValue(id);
    if (q.exec())
        while (q.next())
            e.growth[q.value(0).toInt()]
                = GrowthPoint { realOf(q.value(1)), q.value(2).toInt() != 0 };
    q.finish();
    q.prepare(QStringLiteral("SELECT comet, jd, r, delta, phase, band, radius_km, afrho, error "
                             "FROM afrho WHERE entry_id = ? ORDER BY seq"));
    q.addBindValue(id);
    if (q.exec())
        while (q.next())
            e.afrho << AfrhoRow { q.value(0).toString(), realOf(q.value(1)), realOf(q.value(2)),
                realOf(q.value(3)), realOf(q.value(4)), q.value(5).toString(), realOf(q.value(6)),
                realOf(q.value(7)), realOf(q.value(8)) };
    error_.clear();
    return e;
}

QString JournalProblemText(const Journal& journal)
{
    // An error "its folder is read-only" reads here as "is not used: its folder is read-only."
    // Both values go into one `arg` call, which replaces them in a single pass, so a "%2" within
    // the path is left as it is.
    return QStringLiteral("The observation journal %1 is not used: %2. The observation goes on "
                          "without it; the personal observation file is not affected.")
        .arg(journal.path(), journal.error());
}
