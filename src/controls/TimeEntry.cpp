/*
 * Maps a position in the field's text to a segment and applies typed keys to a Time. Positions
 * follow the layout "hh:mm:ss AM": hours at 0, minutes at 3, seconds at 6 and the marker at 9.
 * When seconds are hidden, the marker sits at 6 instead. Each position range below also takes in
 * the separator after its segment.
 */
#include "controls/TimeEntry.h"

namespace TimeEntry {

QString Text(const Time& time, Display display) {
    QString text = display.seconds ? time.LongTime() : time.ShortTime();
    if (display.ampm)
        text += time.Hours() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM");
    return text;
}

int SegmentStart(int p, Display display) {
    if (p <= 2)
        return 0;
    if (p <= 5)
        return 3;
    // Positions 6 to 8 hold the seconds or, when seconds are hidden, the marker; with neither
    // shown they fall back to hours.
    if (p <= 8)
        return (display.seconds || display.ampm) ? 6 : 0;
    return display.ampm ? 9 : 0;
}

int PreviousStart(int p, int textLength) {
    // From hours the selection goes back to the last segment: for "12:05 PM", length 8, that
    // segment starts at 6.
    if (p <= 1)
        return textLength - 2;
    if (p <= 4)
        return 0;
    if (p <= 7)
        return 3;
    return 6;
}

int NextStart(int p, Display display) {
    if (p <= 1)
        return 3;
    if (p <= 4)
        return (display.seconds || display.ampm) ? 6 : 0;
    // From seconds the selection moves on to the marker only when both are shown; otherwise it
    // goes back to hours.
    if (p <= 7)
        return (display.seconds && display.ampm) ? 9 : 0;
    return 0;
}

Segment SegmentOf(int p, Display display) {
    if (p <= 1)
        return Segment::Hours;
    if (p <= 4)
        return Segment::Minutes;
    // Without seconds, positions 5 and on count as the marker.
    if (p <= 7 && display.seconds)
        return Segment::Seconds;
    return Segment::AMPM;
}

namespace {
// The value of a one-character key "0" to "9", or -1 for any other key.
int DigitOf(const QString& key) {
    if (key.size() != 1 || key.front().unicode() < u'0' || key.front().unicode() > u'9')
        return -1;
    return key.front().unicode() - u'0';
}
} // namespace

bool TypeKey(Time& time, Segment segment, const QString& key) {
    if (segment == Segment::AMPM) {
        if (key.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) {
            // A keeps the clock reading but puts it in the morning (15 becomes 3); P below puts it
            // in the afternoon (3 becomes 15).
            time.setHours(time.Hours() % 12);
            return true;
        }
        if (key.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0) {
            time.setHours(time.Hours() % 12 + 12);
            return true;
        }
        return false;
    }
    const int d = DigitOf(key);
    if (d < 0)
        return false;
    switch (segment) {
    case Segment::Hours: {
        const qint64 h = time.Hours();
        // The digit is appended while the result can stay below 24: 1 then 7 gives 17, and 2 then
        // 3 gives 23, but 2 then 5 starts over at 5.
        time.setHours((h < 2 || (h == 2 && d < 4)) ? h * 10 + d : d);
        break;
    }
    case Segment::Minutes: {
        const qint64 m = time.Minutes();
        // The digit is appended while the result can stay below 60: 5 then 9 gives 59, but 7 then
        // 2 starts over at 2.
        time.setMinutes(m < 6 ? m * 10 + d : d);
        break;
    }
    case Segment::Seconds: {
        const qint64 s = time.Seconds();
        time.setSeconds(s < 6 ? s * 10 + d : d);
        break;
    }
    case Segment::AMPM:
        break;
    }
    return true;
}

} // namespace TimeEntry
