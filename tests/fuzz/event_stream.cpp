// Database event streams: the first two bytes choose where the rest is split
// into reads; the events must not depend on the split. Their put and patch
// data are applied to a node copy, whose value must stay valid JSON.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/DatabaseNode.h"
#include "engine/backend/EventStreamParser.h"

namespace {
std::string Describe(const std::vector<EventStreamParser::Event>& events) {
    std::string text;
    for (const auto& event : events) text += std::to_string(event.type.size()) + event.type + std::to_string(event.data.size()) + event.data;
    return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t step = 1 + data[0] % 16;
    const std::size_t offset = data[1];
    const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

    EventStreamParser whole(4096);
    std::vector<EventStreamParser::Event> once;
    const bool wholeOk = whole.Feed(stream, once);

    EventStreamParser pieces(4096);
    std::vector<EventStreamParser::Event> split;
    std::size_t at = std::min(offset, stream.size());
    bool piecesOk = pieces.Feed(stream.substr(0, at), split);
    for (; at < stream.size() && piecesOk; at += step) piecesOk = pieces.Feed(stream.substr(at, step), split);
    if (wholeOk != piecesOk) std::abort();
    if (wholeOk && Describe(once) != Describe(split)) std::abort();

    DatabaseNode node;
    for (const auto& event : once) {
        if (event.type == "put") node.ApplyPut(event.data);
        if (event.type == "patch") node.ApplyPatch(event.data);
        if (auto json = node.Json(); json && nlohmann::json::parse(*json, nullptr, false).is_discarded()) std::abort();
    }
    return 0;
}
