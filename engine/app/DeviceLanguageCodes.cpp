/*
 * Turns a POSIX locale or a hyphenated language tag into a language code. The text is cut into
 * lower-case subtags, the first of which is looked up in the ISO table. Only Chinese goes on to
 * examine the remaining subtags, to tell simplified from traditional; for other languages they are
 * ignored.
 */
#include "engine/app/DeviceLanguageCodes.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Code = DeviceLanguageCodes::Language;

// ISO 639-1 codes, with the old ones Android still reports ("iw", "in").
constexpr std::pair<std::string_view, Code> isoCodes[] = {
    {"af", Code::Afrikaans},     {"ar", Code::Arabic},        {"eu", Code::Basque},        {"be", Code::Belarusian},
    {"bg", Code::Bulgarian},     {"ca", Code::Catalan},       {"zh", Code::Chinese},       {"cs", Code::Czech},
    {"da", Code::Danish},        {"nl", Code::Dutch},         {"en", Code::English},       {"et", Code::Estonian},
    {"fo", Code::Faroese},       {"fi", Code::Finnish},       {"fr", Code::French},        {"de", Code::German},
    {"el", Code::Greek},         {"he", Code::Hebrew},        {"iw", Code::Hebrew},        {"hu", Code::Hungarian},
    {"is", Code::Icelandic},     {"id", Code::Indonesian},    {"in", Code::Indonesian},    {"it", Code::Italian},
    {"ja", Code::Japanese},      {"ko", Code::Korean},        {"lv", Code::Latvian},       {"lt", Code::Lithuanian},
    {"no", Code::Norwegian},     {"nb", Code::Norwegian},     {"nn", Code::Norwegian},     {"pl", Code::Polish},
    {"pt", Code::Portuguese},    {"ro", Code::Romanian},      {"ru", Code::Russian},       {"sh", Code::SerboCroatian},
    {"sr", Code::SerboCroatian}, {"hr", Code::SerboCroatian}, {"bs", Code::SerboCroatian}, {"sk", Code::Slovak},
    {"sl", Code::Slovenian},     {"es", Code::Spanish},       {"sv", Code::Swedish},       {"th", Code::Thai},
    {"tr", Code::Turkish},       {"uk", Code::Ukrainian},     {"vi", Code::Vietnamese},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "zh_TW.UTF-8@mod" -> {"zh", "tw"}; the codeset and modifier say nothing of the language.
std::vector<std::string> Subtags(std::string_view locale) {
    // With neither mark present, find_first_of gives npos and substr keeps the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> subtags;
    while (true) {
        // "zh-Hant-TW" is cut in three rounds into "zh", "hant" and "tw". The last piece is pushed
        // before returning, so even an empty locale gives one empty subtag, and callers can rely
        // on the list having a first entry.
        size_t end = locale.find_first_of("_-");
        subtags.push_back(Lower(locale.substr(0, end)));
        if (end == std::string_view::npos) return subtags;
        locale.remove_prefix(end + 1);
    }
}

int32_t ChineseVariant(const std::vector<std::string>& subtags) {
    auto has = [&](std::string_view subtag) {
        // The search starts after the language itself; begin() + 1 is valid because the list is
        // never empty.
        return std::find(subtags.begin() + 1, subtags.end(), subtag) != subtags.end();
    };
    // A script says more than a region: "zh-Hant-CN" is written in traditional characters.
    if (has("hans")) return Code::ChineseSimplified;
    if (has("hant")) return Code::ChineseTraditional;
    // The region decides only when no script is given: "zh_HK" is traditional, "zh_SG" simplified.
    if (has("cn") || has("sg")) return Code::ChineseSimplified;
    if (has("tw") || has("hk") || has("mo")) return Code::ChineseTraditional;
    // A bare "zh", or one with another region, stays plain Chinese.
    return Code::Chinese;
}

}  // namespace

int32_t DeviceLanguageCodes::FromLocale(std::string_view locale) {
    const std::vector<std::string> subtags = Subtags(locale);
    auto entry = std::find_if(std::begin(isoCodes), std::end(isoCodes),
                              [&](const auto& iso) { return iso.first == subtags.front(); });
    // Locales that name no language end here: "C.UTF-8" becomes "c", which isn't in the table.
    if (entry == std::end(isoCodes)) return Unknown;
    // "pt_BR" gives Portuguese whatever its region, while "zh_TW" goes through ChineseVariant and
    // gives ChineseTraditional.
    return entry->second == Chinese ? ChineseVariant(subtags) : entry->second;
}
