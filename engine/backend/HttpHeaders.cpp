/*
 * Stores header lines under lower-case names and checks the declared body length against a limit.
 * DeclaredLengthFits looks up "content-length" in lower case, so it relies on names stored the way
 * ReadHeaderLine stores them.
 */
#include "engine/backend/HttpHeaders.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}
}  // namespace

void ReadHeaderLine(std::string_view line, std::map<std::string, std::string>& headers) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return;
    // A repeated name keeps its last value. Only the first colon splits, so "Location: a:b" gives
    // "a:b".
    headers[Lower(Trim(line.substr(0, colon)))] = std::string(Trim(line.substr(colon + 1)));
}

bool DeclaredLengthFits(const std::map<std::string, std::string>& headers, std::size_t cap) {
    const auto found = headers.find("content-length");
    if (found == headers.end()) return true;
    const std::string& text = found->second;
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    std::size_t declared = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), declared);
    // A number too large for size_t sets error and is refused; one equal to `cap` fits.
    return error == std::errc() && end == text.data() + text.size() && declared <= cap;
}
