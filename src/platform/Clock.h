#pragma once

#include <QDateTime>
#include <optional>

namespace platform::Clock {

// The current local date and time, or the fixed time a test has set.
QDateTime Now();
// Tests: freeze the clock at a time; std::nullopt returns to the computer's clock.
void SetFixedNow(std::optional<QDateTime> fixed);

// Milliseconds on a clock that only goes forward, whatever the user does to the date and time: for the time
// between two events. Or the value a test has set; std::nullopt returns to the computer's clock.
qint64 Ticks();
void SetFixedTicks(std::optional<qint64> fixed);

// Start-up, before any thread exists: local dates and times are converted with the system's zone rules
// read once, instead of the zone file being checked again on every conversion (what the C library does
// while TZ is unset: a file-system call for every date a load builds). When TZ is unset it becomes
// ":/etc/localtime", the system's own zone, so the zone and its daylight-saving rules stay the same; a
// TZ the user set is left alone. A change of the system's zone is seen at the next start. The TZ set here is
// this process's own (Environment::SetWhereUnset): the programs it starts do not get it.
void ReadZoneRulesOnce();

} // namespace platform::Clock
