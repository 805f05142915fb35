/*
 * Turns a one-character string into its colour through a 26-slot table, read from JSON on first
 * use and then kept as an engine facility. Text that is not a single letter gets ink before the
 * table is touched, so it never causes the load.
 */
#include "scene/LetterColours.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

namespace {
const Color Ink = Color::FromHex(0x3A3A55);

std::optional<Color> ParseHex(const std::string& text) {
    unsigned value = 0;
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    // Parsing stops at the first character that is not a hex digit, so "#12G456" ends early at G
    // and the end check refuses it.
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return Color::FromHex(value);
}

// Loaded once per run, from that run's resources; a missing or damaged
// table leaves every letter in ink.
struct LetterColourTable {
    std::array<Color, 26> colours;
    bool loaded = false;

    void Load() {
        // Set before reading, so a failed load is neither retried nor logged again for each
        // letter.
        loaded = true;
        colours.fill(Ink);
        auto asset = Resources::Load<TextAsset>("Datas/letter-colours");
        if (!asset) return;  // the failed load has said so, naming the path
        // With exceptions off, damaged text yields a discarded value, which the object check
        // catches.
        nlohmann::json json = nlohmann::json::parse(asset->text, nullptr, false);
        if (!json.is_object()) {
            Log::Error("No letter colours in \"Datas/letter-colours\"; letters are drawn in ink");
            return;
        }
        for (auto& [key, value] : json.items()) {
            auto colour = value.is_string() ? ParseHex(value.get<std::string>()) : std::nullopt;
            // Keys must be one lower-case letter; "A" or "ab" is skipped.
            if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z' && colour) colours[key[0] - 'a'] = *colour;
        }
    }
};

const std::array<Color, 26>& Table() {
    auto& table = Engine::Current().Facility<LetterColourTable>();
    if (!table.loaded) table.Load();
    return table.colours;
}
}  // namespace

Color LetterColours::Of(std::string_view letter) {
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) return Ink;
    // Both 'B' and 'b' give slot 1.
    return Table()[std::tolower(static_cast<unsigned char>(letter[0])) - 'a'];
}
