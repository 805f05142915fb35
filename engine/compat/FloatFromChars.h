#pragma once
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

// std::from_chars for a double, where the standard library has it only for
// whole numbers (the web toolchain's libc++). The stand-in reads what
// from_chars reads: no leading space or '+', no hexadecimal, in the C
// locale's notation; the caller checks for infinities and NaN as before.
namespace compat {
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    const std::string text(first, last);
    const char* digits = text.c_str() + (text.starts_with('-') ? 1 : 0);
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' || *digits == 'i' || *digits == 'I' ||
          *digits == 'n' || *digits == 'N') ||
        (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')))
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text.c_str()), std::errc::result_out_of_range};
    value = read;
    return {first + (end - text.c_str()), std::errc()};
#else
    return std::from_chars(first, last, value);
#endif
}
}  // namespace compat
