#include "platform/Clock.h"

#include "platform/Environment.h"

#include <QtGlobal>
#include <ctime>

namespace platform::Clock {

namespace {
std::optional<QDateTime>& fixedSlot() {
    static std::optional<QDateTime> fixed;
    return fixed;
}
} // namespace

QDateTime Now() {
    return fixedSlot() ? *fixedSlot() : QDateTime::currentDateTime();
}

void SetFixedNow(std::optional<QDateTime> fixed) {
    fixedSlot() = std::move(fixed);
}

void ReadZoneRulesOnce() {
#if defined(__GLIBC__)
    // Set for this process only: the programs it starts get the user's environment, without it.
    if (Environment::SetWhereUnset("TZ", ":/etc/localtime"))
        tzset();
#endif
}

} // namespace platform::Clock
