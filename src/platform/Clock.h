#pragma once

#include <QDateTime>
#include <optional>

namespace platform::Clock {

// The current local date and time, or the fixed time a test has set.
QDateTime Now();
// Tests: freeze the clock at a time; std::nullopt returns to the computer's clock.
void SetFixedNow(std::optional<QDateTime> fixed);

} // namespace platform::Clock
