#include "engine/render/LineBreaker.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace {
// The text reaching here is valid UTF-8 (labels repair theirs).
char32_t DecodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > text.size()) return 0;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return c;
}

std::size_t NextCharacter(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

char32_t FirstCharacter(std::string_view word) { return word.empty() ? 0 : DecodeAt(word, 0); }

char32_t LastCharacter(std::string_view word) {
    if (word.empty()) return 0;
    std::size_t at = word.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(word[at]) & 0xC0) == 0x80) --at;
    return DecodeAt(word, at);
}

constexpr char32_t FirstSyllable = 0xAC00, LastSyllable = 0xD7A3;

// A Hangul syllable's vowel (0 ㅏ … 20 ㅣ) and closing consonant (0 none).
struct Syllable {
    int vowel, closing;
};
std::optional<Syllable> Split(char32_t c) {
    if (c < FirstSyllable || c > LastSyllable) return std::nullopt;
    const int index = static_cast<int>(c - FirstSyllable);
    return Syllable{(index / 28) % 21, index % 28};
}

// The -아/-어 form a verb takes before an auxiliary: an open syllable on
// ㅏ ㅐ ㅓ ㅕ ㅘ ㅙ ㅝ (놀아, 해, 만들어, 켜, 봐, 돼, 줘).
bool EndsInConnectiveA(std::string_view word) {
    const auto syllable = Split(LastCharacter(word));
    if (!syllable || syllable->closing != 0) return false;
    switch (syllable->vowel) {
        case 0:
        case 1:
        case 4:
        case 6:
        case 9:
        case 10:
        case 14: return true;
        default: return false;
    }
}

bool StartsWithOneOf(std::string_view word, std::u32string_view starts) {
    return starts.find(FirstCharacter(word)) != std::u32string_view::npos;
}

// The auxiliaries after -아/-어 (보다, 주다, 드리다, 두다, 놓다, 버리다) and
// after -고 (싶다, 있다), in the forms that start their syllable.
bool GluedToPrevious(std::string_view previous, std::string_view word) {
    if (EndsInConnectiveA(previous)) return StartsWithOneOf(word, U"보봐볼봤봅본주줘줄줍준줬드두둬둘놓놔버");
    if (LastCharacter(previous) == U'고') return StartsWithOneOf(word, U"싶있");
    return false;
}

std::vector<std::string_view> Words(std::string_view paragraph) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t at; (at = paragraph.find(' ', start)) != std::string_view::npos; start = at + 1)
        words.push_back(paragraph.substr(start, at - start));
    words.push_back(paragraph.substr(start));
    return words;
}

std::string Join(const std::vector<std::string>& groups, std::size_t from, std::size_t to) {
    std::string line = groups[from];
    for (std::size_t i = from + 1; i < to; ++i) line += ' ' + groups[i];
    return line;
}

// One line after another, as full as each can be; a group wider than the
// width alone is cut between characters.
std::vector<std::string> Greedy(const std::vector<std::string>& groups, int maxWidth,
                                const LineBreaker::Measure& width) {
    std::vector<std::string> lines;
    std::optional<std::string> line;
    for (const std::string& group : groups) {
        if (line) {
            std::string joined = *line + ' ' + group;
            if (width(joined) <= maxWidth) {
                line = std::move(joined);
                continue;
            }
            lines.push_back(std::move(*line));
        }
        std::string rest = group;
        while (width(rest) > maxWidth) {
            std::size_t cut = NextCharacter(rest, 0);  // at least one character per line
            for (std::size_t next;
                 cut < rest.size() && width(rest.substr(0, next = NextCharacter(rest, cut))) <= maxWidth;)
                cut = next;
            if (cut >= rest.size()) break;  // one character wider than the width
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
        }
        line = std::move(rest);
    }
    if (line) lines.push_back(std::move(*line));
    return lines;
}
}  // namespace

std::vector<std::string> LineBreaker::WordGroups(std::string_view paragraph) {
    std::vector<std::string> groups;
    std::string_view previous;
    for (std::string_view word : Words(paragraph)) {
        // A run of spaces stays inside the group before it.
        if (!groups.empty() && (word.empty() || previous.empty() || GluedToPrevious(previous, word)))
            groups.back() += ' ' + std::string(word);
        else
            groups.emplace_back(word);
        previous = word;
    }
    return groups;
}

std::vector<std::string> LineBreaker::Break(std::string_view paragraph, int maxWidth, const Measure& width) {
    const std::vector<std::string> groups = WordGroups(paragraph);
    const std::size_t n = groups.size();
    // fits[a][b - a - 1]: the width of groups a..b-1 on one line, while it fits.
    std::vector<std::vector<long long>> fits(n);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b <= n; ++b) {
            const int w = width(Join(groups, a, b));
            if (w > maxWidth) break;
            fits[a].push_back(w);
        }
    for (std::size_t a = 0; a < n; ++a)
        if (fits[a].empty()) return Greedy(groups, maxWidth, width);

    const std::size_t lineCount = Greedy(groups, maxWidth, width).size();
    if (lineCount <= 1) return {Join(groups, 0, n)};

    // cost[j][i]: the least sum of squared widths laying groups 0..i-1 on
    // j lines; a last line of one word costs more than any even layout.
    constexpr long long unreachable = std::numeric_limits<long long>::max();
    const long long orphan = static_cast<long long>(maxWidth) * maxWidth * static_cast<long long>(lineCount + 1);
    std::vector<std::vector<long long>> cost(lineCount + 1, std::vector<long long>(n + 1, unreachable));
    std::vector<std::vector<std::size_t>> start(lineCount + 1, std::vector<std::size_t>(n + 1, 0));
    cost[0][0] = 0;
    for (std::size_t j = 1; j <= lineCount; ++j)
        for (std::size_t a = 0; a < n; ++a) {
            if (cost[j - 1][a] == unreachable) continue;
            for (std::size_t length = 1; length <= fits[a].size(); ++length) {
                const std::size_t b = a + length;
                long long total = cost[j - 1][a] + fits[a][length - 1] * fits[a][length - 1];
                if (b == n && length == 1 && groups[a].find(' ') == std::string::npos) total += orphan;
                if (total < cost[j][b]) cost[j][b] = total, start[j][b] = a;
            }
        }

    std::vector<std::string> lines(lineCount);
    for (std::size_t j = lineCount, b = n; j > 0; b = start[j][b], --j) lines[j - 1] = Join(groups, start[j][b], b);
    return lines;
}
