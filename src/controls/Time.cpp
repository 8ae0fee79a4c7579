/*
 * Keeps a time of day as hours, minutes and seconds, plus a cached count of seconds since
 * midnight. Each unit setter and stepper brings its unit into range and then refreshes the count
 * through CalcTotalSeconds. setTotalSeconds works the other way: it wraps the count and splits it
 * into the units. The text forms pad each unit to two digits and give the hour as its 12-hour
 * reading.
 */
#include "controls/Time.h"

#include "platform/Clock.h"

namespace {
// The non-negative remainder of value modulo m.
qint64 Wrap(qint64 value, qint64 m) {
    // The C++ remainder keeps the sign of value, so a negative remainder is moved up by m:
    // Wrap(-1, 60) gives -1 here and 59 below.
    const qint64 r = value % m;
    return r < 0 ? r + m : r;
}

qint64 TwelveHour(qint64 hours) {
    if (hours == 0)
        return 12;
    // 0 gives 12, 13 gives 1, and 12 stays 12.
    return hours > 12 ? hours - 12 : hours;
}
} // namespace

Time::Time(bool currentTime) {
    if (currentTime) {
        const QTime now = platform::Clock::Now().time();
        MyHours = now.hour();
        MyMinutes = now.minute();
        MySeconds = now.second();
    }
    CalcTotalSeconds();
}

void Time::setSeconds(qint64 value) {
    MySeconds = Wrap(value, 60);
    CalcTotalSeconds();
}

void Time::setHours(qint64 value) {
    MyHours = Wrap(value, 24);
    CalcTotalSeconds();
}

void Time::setMinutes(qint64 value) {
    MyMinutes = Wrap(value, 60);
    CalcTotalSeconds();
}

qint64 Time::Minutes() const {
    return MyMinutes;
}

qint64 Time::Hours() const {
    return MyHours;
}

qint64 Time::Seconds() const {
    return MySeconds;
}

void Time::setTotalSeconds(qint64 value) {
    const qint64 t = Wrap(value, 86400);
    MyTotalSeconds = t;
    MySeconds = t % 60;
    // For t = 3725: seconds are 5, minutes are (3720 % 3600) / 60 = 2, and hours are 1.
    MyMinutes = ((t - MySeconds) % 3600) / 60;
    MyHours = t / 3600;
}

qint64 Time::TotalSeconds() const {
    return MyTotalSeconds;
}

QString Time::ShortTime() const {
    return Complete(TwelveHour(MyHours)) + QLatin1Char(':') + Complete(MyMinutes);
}

QString Time::LongTime() const {
    return ShortTime() + QLatin1Char(':') + Complete(MySeconds);
}

void Time::MinuteUp() {
    if (MyMinutes == 59) {
        MyMinutes = 0;
        MyHours = (MyHours + 1) % 24;
    } else {
        ++MyMinutes;
    }
    CalcTotalSeconds();
}

void Time::SecondUp() {
    if (MySeconds == 59) {
        // The carry runs before the seconds are reset; the recount below then takes in the new
        // seconds.
        MinuteUp();
        MySeconds = 0;
    } else {
        ++MySeconds;
    }
    CalcTotalSeconds();
}

void Time::SecondDown() {
    if (MySeconds == 0) {
        MinuteDown();
        MySeconds = 59;
    } else {
        --MySeconds;
    }
    CalcTotalSeconds();
}

void Time::MinuteDown() {
    if (MyMinutes == 0) {
        MyMinutes = 59;
        // Adding 23 rather than subtracting 1 keeps the remainder non-negative, so hour 0 steps
        // back to 23.
        MyHours = (MyHours + 23) % 24;
    } else {
        --MyMinutes;
    }
    CalcTotalSeconds();
}

void Time::ShiftAMPM() {
    setHours(Hours() + 12);
}

void Time::CalcTotalSeconds() {
    MyTotalSeconds = MyHours * 3600 + MyMinutes * 60 + MySeconds;
}

QString Time::Complete(qint64 n) {
    const QString digits = QString::number(n);
    // A single digit gets a leading zero: 7 becomes "07".
    return n <= 9 ? QLatin1Char('0') + digits : digits;
}
