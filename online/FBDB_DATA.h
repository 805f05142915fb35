#pragma once
#include <string>

// One app of the more-apps catalogue, as the database document holds it.
struct FBDB_DATA {
    std::string thumbnail;  // picture file name, with extension, under the language's storage folder
    std::string url;        // the app's store page
    std::string bundleid;   // the app's package identifier

    bool operator==(const FBDB_DATA&) const = default;
};
