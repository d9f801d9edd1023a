#pragma once
// Local calendar date and time with 100 ns ticks since 0001-01-01 00:00:00 (local).
// The engine's "now" comes from Engine::Now(): the wall clock in a real run, a
// simulated clock that advances with the frames when headless.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"

namespace tw {

class DateTime {
public:
    constexpr DateTime() = default;
    static DateTime FromTicks(int64_t ticks) {
        DateTime d;
        d.ticks_ = ticks;
        return d;
    }
    // Fields are not range-checked beyond what the arithmetic needs; month and day from 1.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    // The wall clock in local time.
    static DateTime WallClockNow();

    int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // "2026-12-22 20:33:05": local time, ISO 8601 with seconds and a space.
    std::string ToString() const;
    // Parses exactly the ToString form; anything else gives nothing.
    static std::optional<DateTime> Parse(std::string_view text);

    DateTime operator+(TimeSpan s) const { return FromTicks(ticks_ + s.Ticks()); }
    DateTime operator-(TimeSpan s) const { return FromTicks(ticks_ - s.Ticks()); }
    TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
    auto operator<=>(const DateTime&) const = default;

private:
    int64_t ticks_ = 0;
};

}  // namespace tw
