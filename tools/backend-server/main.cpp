// backend-server: the game's online services on loopback, served from a
// folder, with switches for faults. The first line of standard output is
// the port it listens on.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include "BackendServer.h"

namespace {

const char* usage =
    "usage: backend-server --data DIR [--port N] [--api-key KEY] [--keep-alive-ms N]\n"
    "         [--delay-ms N] [--error-status CODE] [--throttle SECONDS] [--cut-after N]\n"
    "         [--cut-mid-event] [--keep-alive-only] [--oversize BYTES] [--oversize-chunked] [--never-finish]\n"
    "         [--stall-downloads] [--garbage-bodies]\n"
    "DIR holds config.json, database.json and storage/. Port 0 (the default) picks a free one.\n";

// Takes the text only when all of it is a number: for "12ms" parsing stops at 2 of 4 characters,
// so it is refused.
long long Number(const std::string& text, const std::string& option) {
    std::size_t end = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &end);
    } catch (const std::exception&) {
        // Text that is no number and a number too large for long long both end here, and leave as
        // the invalid_argument that main catches.
        end = 0;
    }
    if (end == 0 || end != text.size())
        throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    // Writing to a connection the client has closed raises SIGPIPE, which by default ends the
    // process; ignored, the write just fails with an error.
    std::signal(SIGPIPE, SIG_IGN);
    BackendServer::Options options;
    int port = 0;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string option = argv[i];
            // Moves `i` past the value, so the loop does not read it as an option. It is called
            // only in the branches of options that take one.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
                return argv[++i];
            };
            auto& faults = options.faults;
            if (option == "--data")
                options.folder = value();
            else if (option == "--port")
                port = static_cast<int>(Number(value(), option));
            else if (option == "--api-key")
                options.apiKey = value();
            else if (option == "--keep-alive-ms")
                options.keepAliveMs = static_cast<int>(Number(value(), option));
            else if (option == "--delay-ms")
                faults.delayMs = static_cast<int>(Number(value(), option));
            else if (option == "--error-status")
                faults.errorStatus = static_cast<int>(Number(value(), option));
            else if (option == "--throttle")
                faults.throttleSeconds = static_cast<int>(Number(value(), option));
            else if (option == "--cut-after")
                faults.cutAfterEvents = static_cast<int>(Number(value(), option));
            else if (option == "--keep-alive-only")
                faults.keepAliveOnly = true;
            else if (option == "--oversize")
                faults.oversizeBytes = Number(value(), option);
            else if (option == "--oversize-chunked")
                faults.oversizeChunked = true;
            else if (option == "--never-finish")
                faults.neverFinish = true;
            else if (option == "--cut-mid-event")
                faults.cutMidEvent = true;
            else if (option == "--stall-downloads")
                faults.stallDownloads = true;
            else if (option == "--garbage-bodies")
                faults.garbageBodies = true;
            else if (option == "--help" || option == "-h") {
                // Help was asked for, so it goes to standard output with exit code 0; after a
                // mistake the same text goes to standard error.
                std::fputs(usage, stdout);
                return 0;
            } else
                throw std::invalid_argument("unknown option \"" + option + "\"");
        }
        // Tested after the loop, so the options may come in any order and --help works without
        // --data.
        if (options.folder.empty()) throw std::invalid_argument("--data DIR is needed");
        if (port < 0 || port > 65535) throw std::invalid_argument("--port must be 0..65535");
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "backend-server: %s\n%s", error.what(), usage);
        // 2 means a wrong command line; 1 below means the server could not start or serve.
        return 2;
    }

    try {
        // The server is built inside the try because a JSON exception thrown from here on is
        // reported as a broken file in the data folder.
        BackendServer server(options);
        const int bound = server.Bind(port);
        if (bound < 0) {
            std::fprintf(stderr, "backend-server: cannot listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        // std::endl flushes, so a program reading the port through a pipe gets it before Run
        // blocks. With port 0 this is how it learns which port was picked.
        std::cout << bound << std::endl;
        // Goes to standard error so that standard output carries nothing but the port.
        std::fprintf(stderr, "backend-server: serving %s on http://127.0.0.1:%d\n", options.folder.c_str(), bound);
        return server.Run() ? 0 : 1;
    } catch (const nlohmann::json::exception& error) {
        std::fprintf(stderr, "backend-server: the data folder has a broken file: %s\n", error.what());
        return 1;
    }
}
