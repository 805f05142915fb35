/*
 * Holds one JSON document and passes its changes on to the event streams opened on its nodes.
 * Paths are split into segments, which Find follows for reads and ChildToWrite for writes. Put and
 * Patch keep the document's mutex from the change until the frames are queued, so streams get
 * frames in the order the changes were made. A listed stream's queue has its own mutex, taken
 * after the document's. Streams are held weakly: dropping the last shared pointer from Open closes
 * one.
 */
#include "ServerDatabase.h"

#include <algorithm>
#include <optional>

namespace {

using nlohmann::json;

// The element of an array that `segment` names by its index, if any.
std::optional<std::size_t> ElementIndex(const json& node, const std::string& segment) {
    // At most eight digits are taken, so std::stoul below can neither throw nor overflow.
    if (!node.is_array() || segment.empty() || segment.size() >= 9 ||
        !std::all_of(segment.begin(), segment.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::size_t index = std::stoul(segment);
    if (index >= node.size()) return std::nullopt;
    return index;
}

// The result points into `root`, so callers use it only while they hold the lock. No segments
// gives the root itself.
const json* Find(const json& root, const std::vector<std::string>& at) {
    const json* node = &root;
    for (const std::string& segment : at) {
        if (node->is_object() && node->contains(segment)) {
            node = &(*node)[segment];
        } else if (auto index = ElementIndex(*node, segment)) {
            node = &(*node)[*index];
        } else {
            return nullptr;
        }
    }
    return node;
}

// The child to write at `segment`: an array's element by its index, else a
// member, the node becoming an object first (an array keyed by its indices,
// as the database sees it).
json& ChildToWrite(json& node, const std::string& segment) {
    if (auto index = ElementIndex(node, segment)) return node[*index];
    // Writing "5" into ["a","b"] first turns the array into {"0":"a","1":"b"}; a plain value in
    // the way is replaced by an empty object.
    if (!node.is_object()) {
        json object = json::object();
        if (node.is_array())
            for (std::size_t i = 0; i < node.size(); ++i) object[std::to_string(i)] = std::move(node[i]);
        node = std::move(object);
    }
    return node[segment];
}

// For android, datas, 1 the path from 1 is "/datas/1", and from 3, past the last segment, it is
// "/".
std::string Join(const std::vector<std::string>& segments, std::size_t from) {
    std::string path;
    for (std::size_t i = from; i < segments.size(); ++i) path += "/" + segments[i];
    return path.empty() ? "/" : path;
}

bool StartsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
    // The size test comes first because std::equal reads as many elements of `path` as `prefix`
    // has.
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

}  // namespace

ServerDatabase::ServerDatabase(json document) : document(std::move(document)) {}

std::vector<std::string> ServerDatabase::Segments(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without another slash find gives npos, which min turns into the path's length, so the
        // last segment is still taken and the loop ends. Empty segments are skipped:
        // "/android//datas/" gives two.
        std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return segments;
}

std::string ServerDatabase::Frame(const std::string& event, const json& data) {
    // dump() without an indent escapes line breaks inside strings, so the value fits on one data
    // line; the blank line ends the event.
    return "event: " + event + "\ndata: " + data.dump() + "\n\n";
}

json ServerDatabase::Value(const std::string& path) const {
    std::lock_guard lock(mutex);
    const json* found = Find(document, Segments(path));
    return found ? *found : json(nullptr);
}

std::shared_ptr<ServerDatabase::Stream> ServerDatabase::Open(const std::string& path) {
    auto stream = std::make_shared<Stream>();
    stream->node = Segments(path);
    std::lock_guard lock(mutex);
    const json* found = Find(document, stream->node);
    // The first frame is queued and the stream listed under one lock, so no change can fall
    // between the value sent here and the later frames.
    stream->frames.push_back(Frame("put", {{"path", "/"}, {"data", found ? *found : json(nullptr)}}));
    std::erase_if(streams, [](const std::weak_ptr<Stream>& open) { return open.expired(); });
    streams.push_back(stream);
    return stream;
}

int ServerDatabase::OpenStreams() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(
        std::count_if(streams.begin(), streams.end(), [](const auto& open) { return !open.expired(); }));
}

void ServerDatabase::SetLocked(const std::vector<std::string>& at, const json& value) {
    if (at.empty()) {
        document = value.is_null() ? json::object() : value;
        return;
    }
    json* node = &document;
    for (std::size_t i = 0; i + 1 < at.size(); ++i) node = &ChildToWrite(*node, at[i]);
    if (!value.is_null())
        ChildToWrite(*node, at.back()) = value;
    else if (node->is_object())
        node->erase(at.back());
    else if (auto index = ElementIndex(*node, at.back()))
        (*node)[*index] = nullptr;
}

void ServerDatabase::Put(const std::string& path, const json& value) {
    const auto at = Segments(path);
    std::lock_guard lock(mutex);
    // The document changes before Send, which reads the new value from it for streams below the
    // change.
    SetLocked(at, value);
    Send(at, "put", value);
}

void ServerDatabase::Patch(const std::string& path, const json& children) {
    const auto at = Segments(path);
    std::lock_guard lock(mutex);
    for (auto& [key, child] : children.items()) {
        auto childAt = at;
        // A key may be a path itself: "a/b" sets only b and leaves a's other members alone.
        for (auto& segment : Segments(key)) childAt.push_back(segment);
        SetLocked(childAt, child);
    }
    Send(at, "patch", children);
}

void ServerDatabase::Send(const std::vector<std::string>& changed, const std::string& event, const json& data) {
    for (const auto& weak : streams) {
        auto stream = weak.lock();
        if (!stream) continue;
        std::string frame;
        // With a stream on /android, a change at /android/datas goes out with the path "/datas",
        // and one at /android itself with "/".
        if (StartsWith(changed, stream->node)) {
            frame = Frame(event, {{"path", Join(changed, stream->node.size())}, {"data", data}});
        } else if (StartsWith(stream->node, changed)) {
            const json* found = Find(document, stream->node);
            frame = Frame("put", {{"path", "/"}, {"data", found ? *found : json(nullptr)}});
        } else {
            continue;
        }
        std::lock_guard streamLock(stream->mutex);
        stream->frames.push_back(std::move(frame));
        stream->ready.notify_all();
    }
}

void ServerDatabase::Broadcast(const std::string& event, const json& data) {
    std::lock_guard lock(mutex);
    for (const auto& weak : streams) {
        if (auto stream = weak.lock()) {
            std::lock_guard streamLock(stream->mutex);
            stream->frames.push_back(Frame(event, data));
            stream->ready.notify_all();
        }
    }
}
