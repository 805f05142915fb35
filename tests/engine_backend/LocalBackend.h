/*
 * Runs the backend server as a child process and gives tests the means to steer it, to configure a
 * client for it and to wait for that client's callbacks. The constructor returns only once the
 * child has printed its port, so a test can connect at once. Admin requests block the calling
 * thread, whereas the client's results come through the MainThreadQueue and show up only while
 * PumpUntil or PumpFor drains it.
 */
#pragma once
// The development backend server, started by a test on a free loopback port
// with its own data folder, and stopped with the test.
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/BackendClient.h"
#include "engine/time/MainThreadQueue.h"
#include "tests/support/TempFolder.h"

class LocalBackend {
public:
    static constexpr const char* apiKey = "test-key-7Qx2-never-logged";

    // `folder` holds config.json, database.json and storage/.
    explicit LocalBackend(const std::filesystem::path& folder, std::vector<std::string> flags = {}) {
        std::vector<std::string> arguments = {PIMO_BACKEND_SERVER, "--data", folder.string(), "--port", "0",
                                              "--api-key",         apiKey};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        std::vector<char*> argv;  // made before the fork: the child only execs
        // These pointers lead into the strings of `arguments`, so that vector must not change from
        // here on.
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        // A failed fork leaves pid at -1 and the pipe without a writer, so the read below meets
        // end of file at once and the port check throws.
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers that the child
            // inherited from the test process.
            _exit(127);
        }
        // With the parent's copy of the write end closed, a child that dies early shows up as end
        // of file and not as a wait for the full deadline.
        close(out[1]);
        // The first line of its output is the port.
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{out[0], POLLIN, 0};
            // The 100 ms limit brings control back to the deadline check even when the child
            // prints nothing.
            if (poll(&ready, 1, 100) <= 0) continue;
            char c;
            if (read(out[0], &c, 1) != 1) break;
            line.push_back(c);
        }
        close(out[0]);
        port = std::atoi(line.c_str());
        // atoi gives 0 for empty text. Kill is called by hand because the destructor does not run
        // for an object whose constructor throws.
        if (port <= 0) {
            Kill();
            throw std::runtime_error("the backend server did not start: \"" + line + "\"");
        }
    }
    ~LocalBackend() { Kill(); }
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // Stops the server and reaps it, so the process is gone on return. Resetting pid makes a
    // second call, such as the destructor's, do nothing, and the guard keeps -1 away from kill,
    // where it would mean every process that may be signalled. port stays set, so Config() still
    // names the dead server for offline checks.
    void Kill() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

    // A blocking admin request; returns the answer's body.
    nlohmann::json Admin(const std::string& method, const std::string& path,
                         const nlohmann::json& body = nullptr) const {
        CURL* easy = curl_easy_init();
        std::string answer;
        const std::string url = Address() + path;
        const std::string text = body.dump();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        // libcurl keeps only a pointer to this body, so `text` has to live until the transfer
        // ends.
        if (method != "GET") curl_easy_setopt(easy, CURLOPT_POSTFIELDS, text.c_str());
        // The plus turns the lambda into a plain function pointer, which a variadic call needs.
        // The body may arrive in several pieces, hence the append, and returning anything but the
        // byte count would abort the transfer.
        curl_easy_setopt(
            easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
                static_cast<std::string*>(out)->append(data, size * count);
                return size * count;
            });
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
        const CURLcode code = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        // Only transport failures end here; the body of an HTTP error answer is still parsed as
        // JSON.
        if (code != CURLE_OK)
            throw std::runtime_error("admin request failed: " + std::string(curl_easy_strerror(code)));
        return nlohmann::json::parse(answer);
    }
    nlohmann::json Stats() const { return Admin("GET", "/admin/stats"); }
    void Faults(const nlohmann::json& faults) const { Admin("POST", "/admin/faults", faults); }

    // A client configuration pointing every service at this server.
    static BackendConfig ConfigFor(const std::string& address, const std::string& key = apiKey) {
        return BackendConfig::Parse(nlohmann::json{{"configUrl", address},
                                                   {"configNamespace", "games"},
                                                   {"storageUrl", address},
                                                   {"apps",
                                                    {{"default",
                                                      {{"apiKey", key},
                                                       {"appId", "1:1:android:test"},
                                                       {"projectId", "pimo-test"},
                                                       {"databaseUrl", address},
                                                       {"storageBucket", "gs://pimo-test.appspot.com"}}}}}}
                                        .dump());
    }
    BackendConfig Config() const { return ConfigFor(Address()); }

    int port = 0;

private:
    pid_t pid = -1;
};

// Fast timeouts so the fault tests finish quickly.
inline BackendTimeouts TestTimeouts() {
    BackendTimeouts timeouts;
    // The limits stay well under PumpUntil's 15 s, so a request that times out after 5 s is
    // reported before the helper gives up.
    timeouts.connect = std::chrono::milliseconds(2000);
    timeouts.request = std::chrono::milliseconds(5000);
    timeouts.silence = std::chrono::seconds(5);
    timeouts.streamSilence = std::chrono::seconds(1);
    timeouts.reconnectFirst = std::chrono::milliseconds(50);
    timeouts.reconnectCap = std::chrono::milliseconds(400);
    return timeouts;
}

// Drains the queue as the frame loop would until `done` holds; false after
// a generous time, which only a hang reaches.
inline bool PumpUntil(MainThreadQueue& queue, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        queue.Drain();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A callback queued during the last sleep still counts.
    queue.Drain();
    return done();
}

// Drains the queue for a while, for checks that nothing more arrives.
inline void PumpFor(MainThreadQueue& queue, std::chrono::milliseconds time) {
    // The condition never holds, so PumpUntil runs for its whole limit and its false result is
    // expected.
    PumpUntil(
        queue, [] { return false; }, time);
}
