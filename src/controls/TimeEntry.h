#pragma once

#include "controls/Time.h"

#include <QString>

// The segment rules and typing rules of the time field, free of any window. Segments are two characters
// long and known by the position of their first character: hours 0, minutes 3, then seconds 6 and AM/PM
// 6 or 9, as shown.
namespace TimeEntry {

struct Display {
    bool seconds = false;
    bool ampm = false;
};

// The shown text of a time.
QString Text(const Time& time, Display display);
// The start of the segment that holds the selection start p.
int SegmentStart(int p, Display display);
// The start of the previous segment (wrapping from the first to the last, whose start is textLength - 2).
int PreviousStart(int p, int textLength);
// The start of the next segment (wrapping from the last to the first).
int NextStart(int p, Display display);

enum class Segment { Hours, Minutes, Seconds, AMPM };
// The segment that the keys and the stepping act on for the selection start p.
Segment SegmentOf(int p, Display display);

// Applies a typed key to the segment: digits into hours, minutes or seconds, "A" or "P" (either case)
// into the AM/PM segment; any other key changes nothing. Returns whether the key was one the segment
// takes (it may still leave the time as it was).
bool TypeKey(Time& time, Segment segment, const QString& key);

} // namespace TimeEntry
