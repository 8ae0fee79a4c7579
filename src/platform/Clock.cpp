#include "platform/Clock.h"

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

} // namespace platform::Clock
