/*
 * Reads the backend's JSON settings and reports bad input through a problem code rather than an
 * exception. Load picks one file by precedence, reads it whole and gives the text to Parse, which
 * checks each known member's type through small helpers. Those throw on the first wrong member,
 * and Parse turns that into a problem and a message. The settings therefore come from a single
 * file or stay at their defaults.
 */
#include "engine/backend/BackendConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

using nlohmann::json;

// Carries the message of a failed check up to Parse, the one place that catches it.
struct Malformed {
    std::string what;
};

bool IsWebAddress(const std::string& text) { return text.starts_with("http://") || text.starts_with("https://"); }

std::string Text(const json& object, const char* member, bool address) {
    auto found = object.find(member);
    if (found == object.end()) return "";
    if (!found->is_string()) throw Malformed{"\"" + std::string(member) + "\" is not a string"};
    std::string text = found->get<std::string>();
    if (address && !text.empty() && !IsWebAddress(text))
        throw Malformed{"\"" + std::string(member) + "\" is not an http or https address"};
    return text;
}

BackendConfig::AppOptions ReadApp(const std::string& name, const json& object) {
    if (!object.is_object()) throw Malformed{"the app \"" + name + "\" is not an object"};
    BackendConfig::AppOptions app;
    app.apiKey = Text(object, "apiKey", false);
    app.appId = Text(object, "appId", false);
    app.projectId = Text(object, "projectId", false);
    app.databaseUrl = Text(object, "databaseUrl", true);
    app.storageBucket = Text(object, "storageBucket", false);
    return app;
}

BackendConfig Missing(std::string why) {
    BackendConfig config;
    config.problem = BackendConfig::Problem::Missing;
    config.error = std::move(why);
    return config;
}

}  // namespace

BackendConfig BackendConfig::Parse(std::string_view text) {
    BackendConfig config;
    // With exceptions switched off, invalid JSON comes back as a discarded value, which is not an
    // object and so ends as Malformed below.
    const json root = json::parse(text, nullptr, false);
    try {
        if (!root.is_object()) throw Malformed{"the file is not a JSON object"};
        config.configUrl = Text(root, "configUrl", true);
        config.configNamespace = Text(root, "configNamespace", false);
        config.storageUrl = Text(root, "storageUrl", true);
        // Opened by the system, which allows store ("market:") addresses too.
        config.storeURL = Text(root, "storeURL", false);
        // An absent member keeps the default of true, so the gate goes off only when the file says
        // false.
        if (auto gate = root.find("parentalGate"); gate != root.end()) {
            if (!gate->is_boolean()) throw Malformed{"\"parentalGate\" is not true or false"};
            config.parentalGate = gate->get<bool>();
        }
        if (auto apps = root.find("apps"); apps != root.end()) {
            if (!apps->is_object()) throw Malformed{"\"apps\" is not an object"};
            for (auto& [name, app] : apps->items()) config.apps[name] = ReadApp(name, app);
        }
        config.problem = Problem::None;
    } catch (const Malformed& malformed) {
        // Members read before the failure are dropped, so a bad "apps" cannot leave a usable
        // configUrl behind.
        config = BackendConfig();
        config.problem = Problem::Malformed;
        config.error = malformed.what;
    }
    return config;
}

BackendConfig BackendConfig::Load(const Sources& sources) {
    std::filesystem::path path;
    std::error_code error;
    if (sources.commandLine) {
        path = *sources.commandLine;
        // The error_code overload reports a failing lookup as false instead of throwing.
        if (!std::filesystem::is_regular_file(path, error)) {
            Log::Error("Backend configuration \"" + path.string() + "\" does not exist");
            return Missing("the file named on the command line does not exist");
        }
    } else if (!sources.persistentFolder.empty() &&
               std::filesystem::is_regular_file(sources.persistentFolder / fileName, error)) {
        path = sources.persistentFolder / fileName;
    } else if (!sources.resourcesRoot.empty() &&
               std::filesystem::is_regular_file(sources.resourcesRoot / "config" / fileName, error)) {
        path = sources.resourcesRoot / "config" / fileName;
    } else {
        Log::Info("No backend configuration file; the online services stay off");
        return Missing("no configuration file");
    }

    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    // An empty file still counts as read: its empty text goes to Parse, which reports it as
    // Malformed rather than Missing.
    if (file) text << file.rdbuf();
    BackendConfig config = file ? Parse(text.str()) : Missing("the file cannot be read");
    // Set after Parse, whose result has no source; a file that failed keeps its path here too.
    config.source = path;
    if (config.problem != Problem::None)
        Log::Error("Backend configuration \"" + path.string() + "\" is not usable: " + config.error);
    else
        Log::Info("Backend configuration read from \"" + path.string() + "\"");
    return config;
}

// The pointer leads into this config's own map, so it must not outlive the config or that entry.
const BackendConfig::AppOptions* BackendConfig::App(const std::string& name) const {
    auto found = apps.find(name);
    return found == apps.end() ? nullptr : &found->second;
}

bool BackendConfig::NamesEndpoints() const {
    const AppOptions* app = App(defaultAppName);
    return problem == Problem::None && !configUrl.empty() && !configNamespace.empty() && app && !app->apiKey.empty() &&
           !app->appId.empty() && !app->projectId.empty();
}
