/*
 * Percent-encodes text byte by byte for use in a URL: letters, digits and - . _ ~ stay, while a
 * slash (0x2F) becomes %2F.
 */
#include "engine/backend/HttpWorker.h"

#include <cctype>
#include <utility>

std::string HttpWorker::Escape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped.push_back(static_cast<char>(c));
        } else {
            escaped.push_back('%');
            escaped.push_back(hex[c >> 4]);
            escaped.push_back(hex[c & 15]);
        }
    }
    return escaped;
}
