/*
 * Solves a frame by running astrometry.net's solve-field as a child process on a copy in a
 * temporary folder. The solve method checks the program and index files, then makes one or two
 * attempts: first with the request's hints, then with the looser ones from WiderHints. Both share
 * one time limit, and a polling loop watches for cancelling and for the limit while the child
 * runs. The solution comes back through the WCS file, and SolveFailureMessage turns the outcome
 * into dialog texts.
 */
#include "imaging/platesolver.h"

#include "common/textfile.h"
#include "imaging/wcssidecar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

QString num(double v, int decimals)
{
    // QString::number always writes the C locale's decimal point.
    return QString::number(v, 'f', decimals);
}

// The last lines of the solver's output, for messages.
QString tailLines(const QByteArray& output, int count)
{
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    return lines.join(QLatin1Char('\n'));
}

// A text of what the solver does now, from its last output line.
QString stageOf(const QByteArray& output)
{
    const QString last = tailLines(output, 1).trimmed();
    // The cut at 100 characters keeps a long output line from flooding the progress display.
    return last.left(100);
}

// Ends the process and everything it started: the child runs in a process
// group of its own (its id is the group's id), which gets SIGKILL.
void endGroup(QProcess& process)
{
    // The id is read before the kill, because processId() gives 0 once the process has finished
    // and the loop below still needs the group's number.
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
    // This also reaps the child. Unreaped, it would still count as a member of the group and the
    // loop below would run to its limit.
    process.waitForFinished(5000);
    // The signal reaches the others as they are scheduled: wait (briefly)
    // until no member of the group is left.
    QElapsedTimer clock;
    clock.start();
    // Signal 0 delivers nothing and only tests whether the group still has a member.
    while (pid > 0 && ::kill(-pid_t(pid), 0) == 0 && clock.elapsed() < 200)
        ::usleep(5000);
}

} // namespace

QStringList AstrometryNetSolver::IndexFolders(const QString& config)
{
    QStringList folders;
    if (const auto text = readTextFile(config)) {
        for (const QString& raw : text->split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            // "add_path" has 8 characters, so in "add_path /data/idx" the space is line[8] and the
            // folder starts at 9. The size test guards line[8], and the space test rejects longer
            // words that begin the same way.
            if (line.startsWith(QLatin1String("add_path")) && line.size() > 8 && line[8].isSpace())
                folders << line.mid(9).trimmed();
        }
    }
    // Reached both when the config cannot be read and when it names no folder.
    if (folders.isEmpty())
        folders << QStringLiteral("/usr/share/astrometry");
    return folders;
}

// A folder that does not exist adds no files. The solve method only asks whether the list is
// empty.
QStringList AstrometryNetSolver::IndexFiles(const QString& config)
{
    QStringList files;
    for (const QString& folder : IndexFolders(config)) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({ QStringLiteral("index-*.fits") }, QDir::Files))
            files << dir.filePath(name);
    }
    return files;
}

QStringList AstrometryNetSolver::Arguments(const QString& frame, const QString& outDir,
    const QString& config, const SolveRequest& request, const SolveHints& hints, int cpuSeconds,
    bool quick)
{
    // The values of --dir and --out fix the result's path as outDir/solution.wcs, which solve
    // opens; change them together. The "none" values turn off output files that are not used here.
    // The CPU limit is at least 1 second.
    QStringList a { QStringLiteral("--no-plots"), QStringLiteral("--overwrite"),
        QStringLiteral("--no-verify"), QStringLiteral("--crpix-center"), QStringLiteral("--dir"),
        outDir, QStringLiteral("--temp-dir"), outDir, QStringLiteral("--out"),
        QStringLiteral("solution"), QStringLiteral("--new-fits"), QStringLiteral("none"),
        QStringLiteral("--corr"), QStringLiteral("none"), QStringLiteral("--rdls"),
        QStringLiteral("none"), QStringLiteral("--match"), QStringLiteral("none"),
        QStringLiteral("--index-xyls"), QStringLiteral("none"), QStringLiteral("--config"), config,
        QStringLiteral("--cpulimit"), QString::number(std::max(1, cpuSeconds)) };
    // A scale of 2.0 with a tolerance of 0.1 searches 1.8 to 2.2 arcseconds per pixel. Without a
    // positive scale no limits are passed.
    if (hints.scaleArcsec && *hints.scaleArcsec > 0.0) {
        const double s = *hints.scaleArcsec;
        a << QStringLiteral("--scale-units") << QStringLiteral("arcsecperpix")
          << QStringLiteral("--scale-low") << num(s * (1.0 - hints.scaleTolerance), 4)
          << QStringLiteral("--scale-high") << num(s * (1.0 + hints.scaleTolerance), 4);
    }
    // A centre without a radius is left out, and the whole sky is searched.
    if (hints.centre && hints.radiusDeg > 0.0) {
        a << QStringLiteral("--ra") << num(hints.centre->ra, 6) << QStringLiteral("--dec")
          << num(hints.centre->de, 6) << QStringLiteral("--radius") << num(hints.radiusDeg, 3);
    }
    // Leaves out two clean-up steps on the star list, removing lines of detections and spreading
    // the choice evenly over the frame. A later attempt runs them.
    if (quick)
        a << QStringLiteral("--no-remove-lines") << QStringLiteral("--uniformize")
          << QStringLiteral("0");
    // A star list carries no picture to take the size from, so it is passed here, and there are no
    // pixels to downsample.
    if (request.xyList) {
        a << QStringLiteral("--width") << QString::number(request.width)
          << QStringLiteral("--height") << QString::number(request.height);
    } else if (std::max(request.width, request.height) > 2500) {
        // Large camera frames: stars are found as well on half the pixels.
        a << QStringLiteral("--downsample") << QStringLiteral("2");
    }
    a << frame;
    return a;
}

// Keeps the frame's name if every character is a letter, a digit or in the passed list, and
// otherwise builds a plain one. "M31 (1).fits" stays as it is, while "a[1].fit" becomes
// "frame.fit" because of the brackets.
QString AstrometryNetSolver::CopyName(const QString& fileName)
{
    static const QString passed = QStringLiteral(" -_.,;:'\"()+=@%^&|<>");
    bool safe = !fileName.isEmpty();
    for (const QChar c : fileName)
        safe = safe && (c.isLetterOrNumber() || passed.contains(c));
    if (safe)
        return fileName;
    const QString suffix = QFileInfo(fileName).suffix();
    // The suffix is held to a stricter rule than the whole name: ASCII letters and digits, 8 at
    // most. Otherwise, or without a suffix, the copy is called "frame.fits".
    bool plain = !suffix.isEmpty() && suffix.size() <= 8;
    for (const QChar c : suffix)
        plain = plain && c.isLetterOrNumber() && c.unicode() < 128;
    return QStringLiteral("frame.") + (plain ? suffix : QStringLiteral("fits"));
}

std::optional<SolveHints> AstrometryNetSolver::WiderHints(const SolveHints& first)
{
    // With neither scale nor centre the first attempt was already open, so there is nothing to
    // widen.
    if (!first.scaleArcsec && !first.centre)
        return std::nullopt;
    SolveHints wider;
    if (first.scaleArcsec) {
        // Half to twice the expected scale: a wrong binning or a reducer.
        wider.scaleArcsec = *first.scaleArcsec * 1.25;
        // For an expected scale of 2.0 the middle becomes 2.5, and 2.5 * (1 - 0.6) = 1.0 to 2.5 *
        // (1 + 0.6) = 4.0 is searched. The centre is not carried over, so this attempt covers the
        // whole sky.
        wider.scaleTolerance = 0.6;
    }
    return wider;
}

QString AstrometryNetSolver::Describe(const SolveHints& hints)
{
    QString scale = QStringLiteral("any scale");
    if (hints.scaleArcsec) {
        const double s = *hints.scaleArcsec;
        scale = QStringLiteral("scale %1-%2\"/px")
                    .arg(num(s * (1.0 - hints.scaleTolerance), 2),
                        num(s * (1.0 + hints.scaleTolerance), 2));
    }
    QString where = QStringLiteral("whole sky");
    // The same condition as in Arguments, so the text names a position only when one was passed to
    // the solver. A negative declination brings its own sign; only the plus is added.
    if (hints.centre && hints.radiusDeg > 0.0)
        where = QStringLiteral("within %1 deg of RA %2 Dec %3")
                    .arg(num(hints.radiusDeg, 1), num(hints.centre->ra, 4),
                        (hints.centre->de >= 0 ? QStringLiteral("+") : QString())
                            + num(hints.centre->de, 4));
    return scale + QStringLiteral(", ") + where;
}

SolveOutcome AstrometryNetSolver::solve(const SolveRequest& request, const SolveMonitor& monitor)
{
    SolveOutcome out;
    QElapsedTimer clock;
    clock.start();
    // An empty detail leaves out.detail alone, so the output kept from an earlier attempt survives
    // into the final result.
    auto finish = [&](SolveOutcome::Status status, const QString& detail = QString()) {
        out.status = status;
        if (!detail.isEmpty())
            out.detail = detail;
        out.seconds = clock.elapsed() / 1000.0;
        return out;
    };

    // A name with a slash is taken as a path; a bare name is looked up in PATH.
    const QString program = setup_.program.contains(QLatin1Char('/'))
        ? (QFileInfo(setup_.program).isExecutable() ? setup_.program : QString())
        : QStandardPaths::findExecutable(setup_.program);
    if (program.isEmpty())
        return finish(SolveOutcome::Status::SolverMissing,
            QStringLiteral("%1 was not found").arg(setup_.program));
    if (IndexFiles(setup_.config).isEmpty())
        return finish(SolveOutcome::Status::IndexMissing,
            QStringLiteral("no index-*.fits in %1")
                .arg(IndexFolders(setup_.config).join(QStringLiteral(", "))));

    // The solver works on a copy in a folder of its own, under the frame's
    // own file name where that is safe (CopyName); its output stays there
    // and goes with the folder.
    QTemporaryDir work;
    if (!work.isValid())
        return finish(SolveOutcome::Status::Failed,
            QStringLiteral("no temporary folder (%1)").arg(work.errorString()));
    const QString copy = work.filePath(CopyName(QFileInfo(request.framePath).fileName()));
    if (!QFile::copy(request.framePath, copy))
        return finish(SolveOutcome::Status::Failed,
            QStringLiteral("%1 cannot be read").arg(request.framePath));
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    const QString wcsPath = outDir + QStringLiteral("/solution.wcs");

    QList<SolveHints> attempts { request.hints };
    if (const auto wider = WiderHints(request.hints))
        attempts << *wider;
    // One limit for all attempts, counted from the start of solve, so the checks and the copying
    // use it up too.
    const qint64 limitMs = qint64(std::max(1, request.timeLimitSeconds)) * 1000;

    for (int attempt = 0; attempt < attempts.size(); ++attempt) {
        const SolveHints& hints = attempts[attempt];
        // The first attempt is quick only when a second one follows to make up for it.
        const bool quick = attempt == 0 && attempts.size() > 1;
        const qint64 remainingMs = limitMs - clock.elapsed();
        if (remainingMs <= 0)
            return finish(SolveOutcome::Status::TimedOut);
        out.tried << Describe(hints);
        QProcess process;
        process.setProgram(program);
        // With a limit of 60 s and 42.3 s gone, 17.7 s remain and the solver gets 18. Its own
        // limit counts CPU time; the polling loop below enforces the elapsed time.
        process.setArguments(Arguments(copy, outDir, setup_.config, request, hints,
            int(std::ceil(remainingMs / 1000.0)), quick));
        process.setWorkingDirectory(work.path());
        // Error output joins the normal output, so stageOf and tailLines see both.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        // A process group of its own, so that ending it ends the engine it
        // starts as well.
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        process.start();
        if (!process.waitForStarted(10000))
            return finish(SolveOutcome::Status::Failed,
                QStringLiteral("%1 could not be started (%2)").arg(program, process.errorString()));
        QByteArray output;
        // Returns false after 50 ms if the child still runs, so the monitor is asked about 20
        // times a second. An empty monitor means the run cannot be cancelled.
        while (!process.waitForFinished(50)) {
            output += process.readAll();
            if (monitor && !monitor(stageOf(output))) {
                endGroup(process);
                return finish(SolveOutcome::Status::Cancelled);
            }
            if (clock.elapsed() >= limitMs) {
                endGroup(process);
                return finish(SolveOutcome::Status::TimedOut, tailLines(output, 8));
            }
        }
        // Picks up what the child wrote after the last round of the loop.
        output += process.readAll();
        // The exit code means something only after a normal exit. A failed run ends solve without
        // trying the wider hints. The first line of this text becomes the dialog's short
        // explanation in SolveFailureMessage.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return finish(SolveOutcome::Status::Failed,
                QStringLiteral("solve-field ended with %1:\n%2")
                    .arg(process.exitStatus() == QProcess::NormalExit
                            ? QStringLiteral("exit code %1").arg(process.exitCode())
                            : QStringLiteral("a crash"),
                        tailLines(output, 8)));
        // A run that ends normally without this file found no solution, and the loop goes on to
        // the next attempt.
        QFile wcs(wcsPath);
        if (wcs.open(QIODevice::ReadOnly)) {
            out.wcsFile = wcs.readAll();
            const auto cards = WcsFileCards(out.wcsFile);
            // The cards must also give a usable projection before they are stored, so a Solved
            // outcome carries sky positions that can be worked with.
            if (!cards || !SkyProjection::FromHeader(*cards))
                return finish(SolveOutcome::Status::Failed,
                    QStringLiteral("the solver's WCS file cannot be read"));
            out.solution = *cards;
            return finish(SolveOutcome::Status::Solved);
        }
        out.detail = tailLines(output, 8);
        // Running out of time is reported as TimedOut even after the last attempt, so that the
        // message points to the limit.
        if (clock.elapsed() >= limitMs)
            return finish(SolveOutcome::Status::TimedOut);
    }
    return finish(SolveOutcome::Status::NotSolved);
}

// Takes outcome.detail as solve left it. The time limit is only printed, so pass the one the
// request had.
SolveMessage SolveFailureMessage(const SolveOutcome& outcome, int timeLimitSeconds)
{
    SolveMessage m;
    const QString packages = QStringLiteral(
        "Install astrometry.net with its Tycho-2 index files (fields of 30' to several degrees), "
        "for example:\n  sudo apt-get install astrometry.net astrometry-data-tycho2-10-19 "
        "astrometry-data-tycho2-09 astrometry-data-tycho2-08\n(scripts/setup installs them). "
        "Smaller fields need astrometry-data-tycho2-07 (22'-30') or index files of a deeper "
        "catalogue.");
    // Each attempt is listed as Describe worded it, including one that was broken off, since solve
    // records it before starting the process.
    const QString tried = outcome.tried.isEmpty()
        ? QString()
        : QStringLiteral("Tried:\n- ") + outcome.tried.join(QStringLiteral("\n- "));
    switch (outcome.status) {
    case SolveOutcome::Status::SolverMissing:
        m.title = QStringLiteral("Plate solver missing");
        m.text = QStringLiteral("astrometry.net's solve-field is not installed.");
        m.informative = packages;
        break;
    case SolveOutcome::Status::IndexMissing:
        m.title = QStringLiteral("Index files missing");
        m.text = QStringLiteral("astrometry.net has no index files (%1).").arg(outcome.detail);
        m.informative = packages;
        break;
    case SolveOutcome::Status::NotSolved:
        m.type = 2;
        m.title = QStringLiteral("Not solved");
        m.text = QStringLiteral("The frame could not be solved.");
        m.informative = tried
            + QStringLiteral("\n\nCheck the camera's pixel size, the telescope's focal length "
                             "and the binning in the settings, and that the frame shows stars.");
        m.detailed = outcome.detail;
        break;
    case SolveOutcome::Status::TimedOut:
        m.type = 2;
        m.title = QStringLiteral("Not solved");
        m.text = QStringLiteral("The frame could not be solved within the time limit of %1 s.")
                     .arg(timeLimitSeconds);
        m.informative = tried
            + QStringLiteral("\n\nThe limit is \"timelimit\" in ./config-files/solver.dat.");
        m.detailed = outcome.detail;
        break;
    case SolveOutcome::Status::Failed:
        m.title = QStringLiteral("Plate solver error");
        m.text = QStringLiteral("The plate solver failed.");
        // Only the first line is shown directly, such as "solve-field ended with exit code 1:";
        // the solver's output below it goes into the details.
        m.informative = outcome.detail.section(QLatin1Char('\n'), 0, 0);
        m.detailed = outcome.detail;
        break;
    case SolveOutcome::Status::Solved:
    case SolveOutcome::Status::Cancelled:
        // Neither is a failure, so no texts are set.
        m.type = 0;
        break;
    }
    return m;
}
