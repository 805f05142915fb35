#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <httplib.h>

#include "ServerDatabase.h"
#include "ServerFaults.h"

// A stand-in for the game's online services on loopback, for development
// and tests. It serves, from one folder:
//   config.json      the published configuration entries {"key": "value"}
//   database.json    the realtime database document
//   storage/         the storage objects, by their path
//   storage.json     optional: {"object/path.png": "file in the folder"}
// the configuration fetch, database reads and event streams, and storage
// downloads, in the wire forms the game's backend client speaks. Faults can
// be switched on at start or through the admin endpoints:
//   PUT|PATCH /admin/database/<path>   change the database (open streams see it)
//   POST /admin/event                  {"event": "cancel", "data": …} to every stream
//   POST /admin/faults                 ServerFaults members to change
//   GET /admin/stats                   counts of requests and open streams
// A page on another loopback port (the web build) may read the services'
// answers and streams (CORS, preflight included); the admin side never.
class BackendServer {
public:
    struct Options {
        std::filesystem::path folder;
        std::string apiKey;  // when set, fetches with another key are refused
        int keepAliveMs = 30000;
        ServerFaults faults;
    };

    explicit BackendServer(Options options);

    // Binds 127.0.0.1 (port 0 = a free one); -1 when it cannot.
    int Bind(int port);
    // Serves until Stop.
    bool Run();
    void Stop();

private:
    void Routes();
    ServerFaults Faults();
    bool Faulted(const ServerFaults& faults, httplib::Response& response);
    void FetchConfig(const httplib::Request& request, httplib::Response& response);
    void ReadDatabase(const httplib::Request& request, httplib::Response& response);
    void Download(const httplib::Request& request, httplib::Response& response);
    void Stall(httplib::Response& response, const std::string& type);

    Options options;
    httplib::Server server;
    ServerDatabase database;
    std::mutex faultsMutex;
    std::atomic<bool> stopping = false;
    std::atomic<int> fetches = 0;
    std::atomic<int> streamConnections = 0;
    std::atomic<int> downloads = 0;
    std::mutex lastFetchMutex;
    nlohmann::json lastFetch;
};
