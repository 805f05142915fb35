#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Checks and repairs UTF-8 from outside (scripts, tables, files), so that
// everything shown or reported is valid UTF-8. Overlong forms, surrogates
// and code points above U+10FFFF count as invalid.
class Utf8 {
public:
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

    static bool IsValid(std::string_view text) { return !FirstInvalid(text); }
    // Offset of the first byte that does not start a valid sequence.
    static std::optional<std::size_t> FirstInvalid(std::string_view text);
    // The text with every invalid byte replaced by U+FFFD.
    static std::string Repaired(std::string_view text);

private:
    // Length of the valid sequence starting at `at`, 0 when there is none.
    static std::size_t SequenceLength(std::string_view text, std::size_t at);
};
