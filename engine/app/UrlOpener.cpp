/*
 * Judges an address by its text alone, without looking anything up: no control characters, a
 * listed scheme before the first colon, and a host that is not empty after it.
 */
#include "engine/app/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// Only the address's side is lowered, so the list has to stay in lower case: "HTTPS" matches
// "https".
bool IsScheme(std::string_view scheme) {
    for (std::string_view allowed : {"http", "https", "market"})
        if (scheme.size() == allowed.size() &&
            std::equal(scheme.begin(), scheme.end(), allowed.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return true;
    return false;
}

// The host of "//user@host:port/path?query#fragment".
std::string_view Host(std::string_view rest) {
    if (!rest.starts_with("//")) return {};
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last @ counts, and a port alone is no host: "//user@:80" leaves an empty view, which
    // IsAllowed refuses.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);  // IPv6
    return authority.substr(0, authority.find(':'));
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), IsControl)) return false;
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || !IsScheme(url.substr(0, colon))) return false;
    return !Host(url.substr(colon + 1)).empty();
}
