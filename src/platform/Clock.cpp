#include "platform/Clock.h"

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
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
#endif
}

} // namespace platform::Clock
