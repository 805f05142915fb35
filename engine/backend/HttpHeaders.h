#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// The header lines of an HTTP answer, as the transfer module reads them.

// One "Name: value" line into `headers`, the name in lower case and both
// trimmed; a line without a colon is passed over.
void ReadHeaderLine(std::string_view line, std::map<std::string, std::string>& headers);

// Whether the answer's Content-Length lets its body be taken within `cap`
// bytes: no such header, or a plain decimal number no larger than `cap`.
// Anything else (a sign, spaces, a number past any size) is refused.
bool DeclaredLengthFits(const std::map<std::string, std::string>& headers, std::size_t cap);
