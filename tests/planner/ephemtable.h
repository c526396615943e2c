// The planner's ephemeris table read back from its text: the blocks of
// rows per comet and the values of one row, for tests that check the text
// the planner writes rather than the values it computes from.
#pragma once

#include "planner/ephemgen.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>

// A row of the table read back.
struct ParsedRow {
    QDateTime local; // the local date and clock time printed
    double ra = 0, de = 0, r = 0, dist = 0, elong = 0, mag = 0, az = 0, alt = 0;
};

// "hh:mm:ss" or "+dd:mm:ss" as decimal hours or degrees.
inline double sexagesimal(const QString& text)
{
    const QStringList f = text.split(u':');
    const double a = std::abs(f[0].toDouble());
    const double v = a + f[1].toDouble() / 60.0 + f[2].toDouble() / 3600.0;
    return text.startsWith(u'-') ? -v : v;
}

inline ParsedRow parseRow(const QString& line)
{
    const QStringList f
        = line.split(QRegularExpression(QStringLiteral("[\\s(),]+")), Qt::SkipEmptyParts);
    EXPECT_EQ(f.size(), 10) << line.toStdString();
    ParsedRow p;
    if (f.size() != 10)
        return p;
    const QDate date = QDate::fromString(f[0].left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(f[7], QStringLiteral("HH:mm"));
    // A time of 23:53 or later is written as the next day's .00.
    const bool nextDay = f[0].endsWith(QStringLiteral(".00")) && clock.hour() == 23;
    p.local = QDateTime(nextDay ? date.addDays(-1) : date, clock, Qt::UTC);
    p.ra = sexagesimal(f[1]);
    p.de = sexagesimal(f[2]);
    p.r = f[3].toDouble();
    p.dist = f[4].toDouble();
    p.elong = f[5].toDouble();
    p.mag = f[6].toDouble();
    p.az = f[8].toDouble();
    p.alt = f[9].toDouble();
    return p;
}

// The blocks of a table: comet name -> row lines.
inline QList<QPair<QString, QStringList>> blocks(const QString& text)
{
    QList<QPair<QString, QStringList>> out;
    const QStringList lines = text.split(u'\n');
    const QString header = EphemHeader().chopped(1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size() && lines[i + 1] == header)
            out.append({ lines[i], {} });
        else if (lines[i] != header && !lines[i].isEmpty() && !out.isEmpty())
            out.last().second << lines[i];
    }
    return out;
}
