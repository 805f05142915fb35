#pragma once
#include <string>
#include <string_view>

// Hands web and store addresses to the desktop's opener (xdg-open). Only
// http, https and market addresses with a host pass; the address goes to
// the opener as one argument, never through a shell.
class UrlOpener {
public:
    static bool IsAllowed(std::string_view url);

    // Starts xdg-open without waiting for it; false (and a log line) when it
    // could not be started.
    static bool Launch(const std::string& url);
};
