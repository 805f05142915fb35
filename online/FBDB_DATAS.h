#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/FBDB_DATA.h"

// The whole catalogue document of the database node "/android".
struct FBDB_DATAS {
    std::vector<FBDB_DATA> datas;  // in display order

    // Members are matched by name and others ignored; a missing member stays
    // empty. No text (an absent node) gives none; so does a document that
    // does not convert, and `error` then says why.
    static std::optional<FBDB_DATAS> FromJson(const std::optional<std::string>& json, std::string* error = nullptr);
};
