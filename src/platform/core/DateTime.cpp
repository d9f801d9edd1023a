/*
 * Converts between a single count of ticks and calendar fields. Building a date turns year, month
 * and day into a day number and adds the time of day; the getters split the ticks again on each
 * call, the date parts through CivilFromDays and the time parts by remainders. Parsing checks the
 * text and the calendar itself before it builds the value, because FromParts does not.
 */
#include "platform/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tw {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm,
// shifted from the 1970 epoch).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, which puts the leap day at the end: January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too: -1 falls in era -1, as year 399 of it.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 1 April the month index is 1, and (153 * 1 + 2) / 5 gives the 31
    // days of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0001-01-01 must come out as 0: it has doe 306, and 306 - 719468 + 719162 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // 719162 days 0001->1970
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z -= 719162;
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 gives year 399 with it and 400 without.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index from March. Day 306 gives 10, which becomes January, day 1, and the year is
    // raised by one below.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t TicksPerDay = 86400LL * TimeSpan::TicksPerSecond;

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Large values carry over: hour 24 gives midnight of the next day.
    int64_t secs = hour * 3600LL + minute * 60LL + second;
    return FromTicks(days * TicksPerDay + secs * TimeSpan::TicksPerSecond);
}

DateTime DateTime::WallClockNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // time_t holds whole seconds, so the fraction is taken from the same clock reading; a second
    // reading could already lie in the next second.
    auto sub = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
    DateTime d = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
    // One microsecond is ten ticks of 100 ns.
    return d + TimeSpan(sub * 10);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return d;
}
int DateTime::Hour() const {
    return static_cast<int>((ticks_ % TicksPerDay) / (3600LL * TimeSpan::TicksPerSecond));
}
int DateTime::Minute() const {
    return static_cast<int>((ticks_ % (3600LL * TimeSpan::TicksPerSecond)) /
                            (60LL * TimeSpan::TicksPerSecond));
}
int DateTime::Second() const {
    return static_cast<int>((ticks_ % (60LL * TimeSpan::TicksPerSecond)) /
                            TimeSpan::TicksPerSecond);
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                  Minute(), Second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
    // Exactly "YYYY-MM-DD HH:MM:SS".
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':') {
        return std::nullopt;
    }
    // Takes digits alone, so signs and spaces are refused and the result cannot be negative.
    auto num = [&](size_t at, size_t len, int& out) {
        out = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, se;
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) ||
        !num(17, 2, se)) {
        return std::nullopt;
    }
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kDays. February passes with 29 days here and is
    // settled by the leap year test below.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || se > 59) {
        return std::nullopt;
    }
    // 2000 is a leap year, 2100 is not.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return std::nullopt;
    return FromParts(y, mo, d, h, mi, se);
}

}  // namespace tw
