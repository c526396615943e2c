#include "ephemeris/ephem.h"

#include "ephemeris/inputerror.h"

void ephem::readdb(const QString&, double, double)
{
    throw InputError(QStringLiteral("element reading is not available yet"));
}

void ephem::compute(
    const QString&, const QString&, const QStringList&, double, double, double, double, double)
{
}

HorizonPlace calcSun(const QString&, const QString&, double, double)
{
    return { 0, 0 };
}

MoonPlace calcMoon(const QString&, const QString&, double, double)
{
    return { 0, 0, 0 };
}

double StarAlt(double, double, const QString&, const QString&, double, double)
{
    return 0;
}

SkyPlace j2000rade(double ra, double de, const QString&, const QString&)
{
    return { ra, de };
}
