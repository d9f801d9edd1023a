/*
 * Keeps a duration as one integer, so sums and comparisons are exact and floating point appears
 * only when converting.
 */
#pragma once
// A signed duration in ticks of 100 ns (64-bit), built from seconds or milliseconds.

#include <cmath>
#include <cstdint>

namespace tw {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = 10000000;

    constexpr TimeSpan() = default;
    // Explicit, so a plain number of seconds cannot pass silently as ticks.
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}

    // Rounded to the nearest tick.
    static TimeSpan FromSeconds(double s) {
        // Halves round away from zero. The product must fit 64 bits, which allows about 29,000
        // years either way.
        return TimeSpan(static_cast<int64_t>(std::llround(s * TicksPerSecond)));
    }
    static TimeSpan FromMilliseconds(double ms) {
        return TimeSpan(static_cast<int64_t>(std::llround(ms * TicksPerMillisecond)));
    }
    static constexpr TimeSpan Zero() { return TimeSpan(0); }

    constexpr int64_t Ticks() const { return ticks_; }
    // The cast comes before the division to keep the fraction: 15000000 ticks give 1.5.
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const {
        return static_cast<double>(ticks_) / TicksPerMillisecond;
    }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks_ = 0;
};

}  // namespace tw
