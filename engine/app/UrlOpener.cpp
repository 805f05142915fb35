#include "engine/app/UrlOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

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

bool UrlOpener::Launch(const std::string& url) {
    // Everything the children touch is made before fork: after it only
    // async-signal-safe calls are allowed in a threaded process.
    std::array<char*, 3> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        Log::Error(std::string("Could not start xdg-open: ") + std::strerror(errno));
        return false;
    }

    // Double fork: the opener is adopted by init, so nobody waits for it and
    // no zombie is left. The status pipe closes on a successful exec and
    // carries errno when the exec failed.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(status[0]);
        pid_t opener = ::fork();
        if (opener > 0) ::_exit(0);
        if (opener == 0) ::execvp(argv[0], argv.data());
        int error = errno;  // the fork or the exec failed
        (void)!::write(status[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(status[1]);
    int error = 0;
    if (child < 0) {
        error = errno;
    } else {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
        ssize_t got;
        while ((got = ::read(status[0], &error, sizeof error)) < 0 && errno == EINTR) {}
        if (got != static_cast<ssize_t>(sizeof error)) error = 0;
    }
    ::close(status[0]);
    if (error != 0) {
        Log::Error(std::string("Could not start xdg-open: ") + std::strerror(error));
        return false;
    }
    return true;
}
