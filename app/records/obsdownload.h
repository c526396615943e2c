// Observation downloads: COBS observation lists in ICQ format (one comet, or
// every comet of the last 30 days) and the magnitude observations of a
// comet's Minor Planet Center object page, turned into record lines.
//
// Every request goes through HttpGet with the services file's time-out. A
// time-out shows "Connection timed out" naming the service's base address;
// every failure yields no lines from that request and is handed back as a
// ServiceFailure for the caller to report.
#pragma once

#include "common/servicefailure.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class comet;

inline const char* kRecentCobsPath = "./config-files/comet-cobs.txt";

// The COBS observation list of a comet: every response line whose columns
// 29-32 hold a number, each with its line break. Optional from- and to-dates
// (YYYY/MM/DD) restrict the window. A first answer of more than 2300 lines
// is followed by pages 2 to 9 until a page yields nothing or fails.
// `failure` (when given) receives the failure of the first request or of the
// page that ended the paging; Kind::None when every request was answered.
QStringList loadcobscomet(const QString& designation, const QString& fromDate = {},
    const QString& toDate = {}, ServiceFailure* failure = nullptr);

// The query of the list above without its page key: the COBS base address,
// "/api/obs_list.api?format=icq&des=" and the designation, plus the dates
// when given, every value percent-encoded ("C/2012 X1" -> C/2012%20X1, the
// dates as YYYY-MM-DD).
QString CobsListAddress(const QString& base, const QString& designation, const QString& fromDate,
    const QString& toDate);

// Rewrites the recent-observations file from the COBS observations since
// `now` (local time) minus 30 days: "designation,YYYY/MM/DD.dd,magnitude" a
// line. Returns false, leaving the file as it was, when the request failed or
// the file could not be written; `failure` (when given) receives the
// request's failure (Kind::None when it was answered).
bool updatecobs(
    const QDateTime& now = QDateTime::currentDateTime(), ServiceFailure* failure = nullptr);

// updatecobs as a background refresh (opening the planner or the analyzer):
// a failure is said in the status bar (Dialogs::notice, topic "recent
// observations": "Recent COBS observations not refreshed: " and why) and the
// file stays as it was; a refresh that succeeds withdraws that notice.
// Returns what updatecobs returned; `failure` (when given) receives the
// request's failure.
bool RefreshRecentObservations(
    const QDateTime& now = QDateTime::currentDateTime(), ServiceFailure* failure = nullptr);

// The from-date of the recent-observations query: `now` minus 30 days as
// year-month-day without leading zeros followed by "%2000:00"
// (5 March 2024 -> 2024-2-4%2000:00).
QString RecentFromDate(const QDateTime& now);

// The distinct designations of the recent-observations file, sorted; empty
// when the file is missing.
QStringList loadcobsfilecom();

struct MpcObservations {
    QStringList years; // perihelion years of the observations, first appearance order
    QStringList lines; // record lines, without line breaks
    ServiceFailure failure; // why the page could not be read; Kind::None when it was
};

// The magnitude observations of a comet's MPC object page as record lines
// ("mpct"/"mpcn"), with the perihelion year of each observation's return
// taken from `entry` (loaded with LoadComet).
MpcObservations loadmpccomet(const QString& designation, const comet& entry);

// The object-page address: the MPC base address,
// "/db_search/show_object?utf8=%E2%9C%93&object_id=" and the designation,
// percent-encoded with "+" for blanks ("C/2012 X1" -> C%2F2012+X1).
QString MpcObjectAddress(const QString& base, const QString& designation);
