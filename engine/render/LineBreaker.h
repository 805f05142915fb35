#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Chooses where a paragraph (a text without newlines) breaks into lines no
// wider than a width, measured by the caller's font:
//
//   - as few lines as fit, and of those the breaks that make the lines most
//     even, so a short last line does not hang under a long first one;
//   - no last line of one word when another break gives it two;
//   - breaks only at spaces, and in Korean not before an auxiliary verb
//     that follows its verb ("놀아 보자", "눌러 주세요", "먹고 싶어"): the
//     two are one word group, which Korean may even write without a space.
//
// A word wider than the width alone is cut between characters, as a last
// resort. At a break one space is dropped; other spaces stay.
class LineBreaker {
public:
    using Measure = std::function<int(std::string_view)>;

    static std::vector<std::string> Break(std::string_view paragraph, int maxWidth, const Measure& width);

    // The space-separated pieces no break may fall inside, in order.
    static std::vector<std::string> WordGroups(std::string_view paragraph);
};
