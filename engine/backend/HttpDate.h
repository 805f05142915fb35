#pragma once
#include <ctime>
#include <optional>
#include <string_view>

// A date as HTTP headers write it (Retry-After, Date): the preferred
// "Sun, 06 Nov 1994 08:49:37 GMT" and the two obsolete forms HTTP still
// accepts, "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994".
// Nothing for any other text.
std::optional<std::time_t> ParseHttpDate(std::string_view text);
