/*
 * Reads the wall clock and a forward-only millisecond clock, each through a function-local slot
 * that a test may fill to freeze it; an empty slot means the system clock. ReadZoneRulesOnce, on
 * glibc only, points an unset TZ at the system zone.
 */
#include "platform/Clock.h"

#include "platform/Environment.h"

#include <QtGlobal>
#include <chrono>
#include <ctime>

namespace platform::Clock {

namespace {
std::optional<QDateTime>& fixedSlot() {
    static std::optional<QDateTime> fixed;
    return fixed;
}
std::optional<qint64>& fixedTicks() {
    static std::optional<qint64> fixed;
    return fixed;
}
} // namespace

QDateTime Now() {
    return fixedSlot() ? *fixedSlot() : QDateTime::currentDateTime();
}

void SetFixedNow(std::optional<QDateTime> fixed) {
    fixedSlot() = std::move(fixed);
}

qint64 Ticks() {
    if (fixedTicks())
        return *fixedTicks();
    // The steady clock's epoch is unspecified, so only the difference between two values means
    // anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetFixedTicks(std::optional<qint64> fixed) {
    fixedTicks() = fixed;
}

void ReadZoneRulesOnce() {
#if defined(__GLIBC__)
    // Set for this process only: the programs it starts get the user's environment, without it.
    if (Environment::SetWhereUnset("TZ", ":/etc/localtime"))
        tzset();
#endif
}

} // namespace platform::Clock
