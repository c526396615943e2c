// The date, time, angle and number texts typed in the windows and read from
// files: each line goes to every reader, and what a reader gives back is
// written as text again. A second line is the time of readDateHour and
// timecvt2.
#include "fuzzsupport.h"

#include "common/numread.h"
#include "ephemeris/datetext.h"
#include "records/obsfiles.h"

int fuzz_date_texts(const uint8_t* data, size_t size)
{
    const QStringList lines = SplitLines(FuzzText(data, size));
    if (lines.isEmpty())
        return 0;
    const QString text = lines.first();
    const QString time = lines.size() > 1 ? lines.at(1) : QStringLiteral("21:30");
    try {
        degconvert(text);
    } catch (const InputError&) {
    }
    try {
        cvt2time(timecvt(text));
    } catch (const InputError&) {
    }
    try {
        cvt2time(timecvt2(text + u' ' + time));
    } catch (const InputError&) {
    }
    try {
        const double jd = eDatetoJday(text);
        JdaytoeDate(jd);
        JdaytoDtime(jd);
    } catch (const InputError&) {
    }
    try {
        readDateHour(text, time);
    } catch (const InputError&) {
    }
    try {
        readReal(text);
    } catch (const InputError&) {
    }
    try {
        readInt(text);
    } catch (const InputError&) {
    }
    ReadNumber(text);
    return 0;
}
