// Database event streams: the first byte says how many of the next bytes are
// read lengths (0 is an empty read), used in turn to split the rest into
// reads; the events must not depend on the split. A parser reset after a
// connection cut anywhere must read the stream as a fresh one does. The put
// and patch data are applied to a node copy, whose value must stay valid JSON.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/DatabaseNode.h"
#include "engine/backend/EventStreamParser.h"

namespace {
constexpr std::size_t maxEventBytes = 4096;

std::string Describe(const std::vector<EventStreamParser::Event>& events) {
    std::string text;
    for (const auto& event : events)
        text += std::to_string(event.type.size()) + event.type + std::to_string(event.data.size()) + event.data;
    return text;
}

// Feeds `stream` in reads of the given lengths, cycling (at least one is not
// empty, so it ends); false once the parser refuses.
bool FeedInReads(EventStreamParser& parser, std::string_view stream, const std::vector<std::size_t>& lengths,
                 std::vector<EventStreamParser::Event>& events) {
    bool ok = true;
    std::size_t at = 0;
    for (std::size_t read = 0; ok && at < stream.size(); ++read) {
        const std::size_t length = std::min(lengths[read % lengths.size()], stream.size() - at);
        ok = parser.Feed(stream.substr(at, length), events);
        at += length;
    }
    return ok;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t lengthCount = std::min<std::size_t>(data[0] % 16, size - 1);
    std::vector<std::size_t> lengths(data + 1, data + 1 + lengthCount);
    if (std::all_of(lengths.begin(), lengths.end(), [](std::size_t length) { return length == 0; }))
        lengths.push_back(1);
    const std::string_view stream(reinterpret_cast<const char*>(data + 1 + lengthCount), size - 1 - lengthCount);

    EventStreamParser whole(maxEventBytes);
    std::vector<EventStreamParser::Event> once;
    const bool wholeOk = whole.Feed(stream, once);

    EventStreamParser pieces(maxEventBytes);
    std::vector<EventStreamParser::Event> split;
    const bool piecesOk = FeedInReads(pieces, stream, lengths, split);
    if (wholeOk != piecesOk) std::abort();
    if (wholeOk && Describe(once) != Describe(split)) std::abort();

    // A cut after the first read length's worth, then the whole stream again
    // on a new connection.
    EventStreamParser reconnected(maxEventBytes);
    std::vector<EventStreamParser::Event> beforeCut;
    reconnected.Feed(stream.substr(0, std::min(lengths.front(), stream.size())), beforeCut);
    reconnected.Reset();
    std::vector<EventStreamParser::Event> afterCut;
    if (reconnected.Feed(stream, afterCut) != wholeOk) std::abort();
    if (wholeOk && Describe(once) != Describe(afterCut)) std::abort();

    DatabaseNode node;
    for (const auto& event : once) {
        if (event.type == "put") node.ApplyPut(event.data);
        if (event.type == "patch") node.ApplyPatch(event.data);
        if (auto json = node.Json(); json && nlohmann::json::parse(*json, nullptr, false).is_discarded()) std::abort();
    }
    return 0;
}
