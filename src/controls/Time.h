#pragma once

#include <QString>
#include <QtGlobal>

// A time of day to the second, from 00:00:00 to 23:59:59. Every setter wraps its value into range and
// nothing ever reaches a date: one second after 23:59:59 is 00:00:00. The text forms are 12-hour forms
// without an AM/PM marker; the time field adds the marker itself.
class Time {
public:
    // false: midnight, 00:00:00. true: the current local time of day (from the platform clock).
    explicit Time(bool currentTime = false);
    Time(const Time&) = default;
    Time& operator=(const Time&) = default;
    virtual ~Time() = default;

    // Each setter wraps its own unit (seconds and minutes modulo 60, hours modulo 24, negative values
    // counting back from the top) and never carries into another unit.
    virtual void setSeconds(qint64 value);
    virtual void setHours(qint64 value);
    virtual void setMinutes(qint64 value);
    virtual qint64 Minutes() const;
    virtual qint64 Hours() const; // 0 to 23
    virtual qint64 Seconds() const;
    // Seconds since midnight; the setter wraps modulo 86400 and splits the value into all units.
    virtual void setTotalSeconds(qint64 value);
    virtual qint64 TotalSeconds() const;

    // "hh:mm" and "hh:mm:ss" with the 12-hour hour (0 is 12, 13 is 01).
    virtual QString ShortTime() const;
    virtual QString LongTime() const;

    // Stepping with carry into the minutes and hours, wrapping at midnight.
    virtual void MinuteUp();
    virtual void SecondUp();
    virtual void SecondDown();
    virtual void MinuteDown();
    // The same clock reading in the other half of the day (hours + 12, wrapped).
    virtual void ShiftAMPM();

protected:
    qint64 MySeconds = 0;
    qint64 MyMinutes = 0;
    qint64 MyHours = 0;
    qint64 MyTotalSeconds = 0;

private:
    void CalcTotalSeconds();
    static QString Complete(qint64 n);
};
