#pragma once
#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

// A date as HTTP headers write it (Retry-After, Date): the preferred
// "Sun, 06 Nov 1994 08:49:37 GMT" and the two obsolete forms HTTP still
// accepts, "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994".
// Nothing for any other text.
std::optional<std::time_t> ParseHttpDate(std::string_view text);

// How long a Retry-After header asks us to wait from `now`: whole seconds or
// a date, within 0 and `longest`; `fallback` when it says neither. No value
// from a server can overflow the arithmetic.
std::chrono::seconds RetryAfterDelay(std::string_view value, std::chrono::system_clock::time_point now,
                                     std::chrono::seconds fallback, std::chrono::seconds longest);
