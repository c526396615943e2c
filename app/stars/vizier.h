// Requests to the VizieR catalogue service (plain-text interface at
// /viz-bin/asu-txt) and the fixed-column reader of its answers.
#pragma once

#include "common/servicefailure.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// A number of a request: at most 12 significant digits, no trailing zeros,
// at least one decimal (10.0, 0.25, -0.5).
QString VizierNumber(double value);

// The queries (from "?") of the four requests. `suffix` is the magnitude
// source's column suffix. Every query ends with "&-out.max=5000": without it
// the service answers only the 50 rows nearest the centre.
QString StarRequestQuery(double ra, double de, double field, const QString& suffix);
QString ChartApassQuery(double ra, double de, double field);
QString ChartUcacQuery(double ra, double de, double field);
QString ChartTycQuery(double ra, double de, double field);

// The request address: the services file's VizieR base, the path and the
// query.
QUrl VizierUrl(const QString& query);

// Whether a response line carries data: lines that are empty or begin with
// "#", a blank, "------", "_r" or "rcmin" do not.
bool IsVizierDataLine(const QString& line);

// One data line cut at fixed character positions (end exclusive): 0-8
// distance, 9-21 RA, 22-34 Dec, 35-41 B-V, 42-48, 49-55 and 56-62 the
// magnitude columns. A piece that is not a number is missing ("n/a").
struct VizierStarRow {
    std::optional<double> distance, ra, de, bv, m1, m2, m3;
};
VizierStarRow ParseVizierLine(const QString& line);

// The lines of an answer, without line ends (an empty entry for an empty
// line), as the service sent them.
QStringList ResponseLines(const QByteArray& body);

struct VizierAnswer {
    enum class Failure { None, Network, Timeout };
    Failure failure = Failure::None;
    QString error;
    QStringList lines;
    ServiceFailure service; // the failure for the user ("VizieR", its address)
};

// GET of `url` through the program's HTTP client. A time-out shows the
// critical message "Connection timed out" / "Connection timed out to " +
// the service's address; other failures are handed back in the result for
// the caller to report.
VizierAnswer VizierGet(const QUrl& url);
