/*
 * Reads HTTP dates and turns a Retry-After value into a wait. ParseHttpDate tries three layouts in
 * turn and passes the parts of the one that fits to Compose, which gives UTC seconds.
 * RetryAfterDelay tries a plain number first, then a date, and limits the result.
 */
#include "engine/backend/HttpDate.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Zero-based as std::tm wants it, and case-sensitive: "Nov" gives 10, "nov" gives -1, which
// Compose rejects.
int MonthOf(const char* name) {
    for (std::size_t i = 0; i < months.size(); ++i)
        if (std::strcmp(name, months[i]) == 0) return static_cast<int>(i);
    return -1;
}

// Ranges are checked here because timegm would carry an hour of 25 into the next day instead of
// failing. Second 60 is let through for leap seconds.
std::optional<std::time_t> Compose(int year, const char* month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_mon = MonthOf(month);
    if (parts.tm_mon < 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    parts.tm_year = year - 1900;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return timegm(&parts);
}
}  // namespace

std::optional<std::time_t> ParseHttpDate(std::string_view view) {
    const std::string text(view);
    char weekday[10] = {}, month[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0, used = -1;
    const int length = static_cast<int>(text.size());
    // %n stores the position reached only if everything before it matched, so trailing text or a
    // missing GMT leaves `used` different from the length.
    auto whole = [&](int fields, int wanted) { return fields == wanted && used == length; };
    if (whole(std::sscanf(text.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n", weekday, &day, month, &year,
                          &hour, &minute, &second, &used),
              7))
        return Compose(year, month, day, hour, minute, second);
    used = -1;
    if (whole(std::sscanf(text.c_str(), "%9[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d GMT%n", weekday, &day, month, &year,
                          &hour, &minute, &second, &used),
              7))  // a two-digit year: 70 to 99 in the 1900s, the rest in this century
        return Compose(year + (year < 70 ? 2000 : 1900), month, day, hour, minute, second);
    used = -1;
    if (whole(std::sscanf(text.c_str(), "%3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", weekday, month, &day, &hour,
                          &minute, &second, &year, &used),
              7))
        return Compose(year, month, day, hour, minute, second);
    return std::nullopt;
}

std::chrono::seconds RetryAfterDelay(std::string_view value, std::chrono::system_clock::time_point now,
                                     std::chrono::seconds fallback, std::chrono::seconds longest) {
    long long seconds = 0;
    // The whole text must be the number: "120" waits 120 seconds, while "120x" goes on to the
    // date.
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error == std::errc() && end == value.data() + value.size())
        return seconds < 0 ? fallback : std::min(std::chrono::seconds(seconds), longest);
    // All digits but too large for long long, so the longest wait applies; a huge negative number
    // ends as the fallback.
    if (error == std::errc::result_out_of_range && end == value.data() + value.size() && value.front() != '-')
        return longest;
    const std::optional<std::time_t> date = ParseHttpDate(value);
    if (!date) return fallback;
    // In whole seconds: a date centuries ahead stays far inside their range,
    // where the clock's own finer ticks would overflow.
    const long long nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // A date already past gives 0, one beyond `longest` gives `longest`.
    const long long until = std::clamp<long long>(*date, nowSeconds, nowSeconds + longest.count());
    return std::chrono::seconds(until - nowSeconds);
}
