// The desktop's opener; the web build opens addresses in a browser tab instead.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "engine/app/UrlOpener.h"
#include "engine/core/Log.h"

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
