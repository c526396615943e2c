#include "ephemeris/datetext.h"

double degconvert(const QString&)
{
    return 0;
}
QDateTime timecvt(const QString&)
{
    return {};
}
QDateTime timecvt2(const QString&)
{
    return {};
}
QString cvt2time(const QDateTime&)
{
    return {};
}
QString DateNow()
{
    return {};
}
double eDatetoJday(const QString&)
{
    return 0;
}
QString JdaytoeDate(double)
{
    return {};
}
QDateTime JdaytoDtime(double)
{
    return {};
}
QDateTime DatetoDatetime(int, int, double)
{
    return {};
}
DateHour readDateHour(const QString&, const QString&)
{
    return {};
}
double readReal(const QString&)
{
    return 0;
}
int readInt(const QString&)
{
    return 0;
}
