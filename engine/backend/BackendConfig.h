#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Where the backend lives and how the game's projects are named there, read
// from a JSON file so that no key or address is built into the code:
//
//   {
//     "configUrl": "https://…",        remote configuration service
//     "configNamespace": "…",          the remote configuration's namespace
//     "storageUrl": "https://…",       file storage service
//     "storeURL": "https://…",         the game's store page when none is published
//     "parentalGate": true,            a grown-up's check before leaving the game
//     "apps": {
//       "default":     {"apiKey": "…", "appId": "…", "projectId": "…",
//                       "databaseUrl": "https://….", "storageBucket": "gs://…"},
//       "FB_MoreApps": {…}
//     }
//   }
//
// Every member is optional; what is missing simply leaves that service
// unavailable. Addresses must be http or https. The API key is never logged.
class BackendConfig {
public:
    struct AppOptions {
        std::string apiKey;
        std::string appId;
        std::string projectId;
        std::string databaseUrl;
        std::string storageBucket;
    };

    enum class Problem {
        None,       // read from `source`
        Missing,    // no file, or the file named on the command line is absent
        Malformed,  // the file is not of the shape above; `error` says why
    };

    // The files in order of precedence: the command line's, then the
    // persistent folder's, then the default among the resources. The first
    // that exists is read whole; a file named on the command line that is
    // absent is an error rather than a reason to fall back.
    struct Sources {
        std::optional<std::filesystem::path> commandLine;
        std::filesystem::path persistentFolder;  // holds "backend.json", or empty
        std::filesystem::path resourcesRoot;     // holds "config/backend.json", or empty
    };

    static constexpr const char* fileName = "backend.json";
    static constexpr const char* defaultAppName = "default";

    // Reads the file the sources point to; problems go to the log.
    static BackendConfig Load(const Sources& sources);
    static BackendConfig Parse(std::string_view text);

    Problem problem = Problem::Missing;
    std::string error;
    std::filesystem::path source;

    std::string configUrl;
    std::string configNamespace;
    std::string storageUrl;
    std::map<std::string, AppOptions> apps;
    std::string storeURL;
    // Off only in a build not meant for children.
    bool parentalGate = true;

    const AppOptions* App(const std::string& name) const;
    // The remote configuration service can be asked: its address and
    // namespace and the default app's key, application id and project id are
    // all set.
    bool NamesEndpoints() const;
};
