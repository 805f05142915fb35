#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The development server's database document, and the event streams open
// on its nodes. A change is applied to the document and sent to every
// stream whose node it touches: as a "put" or "patch" below the stream's
// node, or as a "put" of the whole node when the change lies above it.
class ServerDatabase {
public:
    // One open stream: the frames waiting to be sent to its client.
    struct Stream {
        std::vector<std::string> node;  // the path's segments
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::string> frames;
    };

    explicit ServerDatabase(nlohmann::json document);

    // The value at a path ("/android/datas"), null when absent.
    nlohmann::json Value(const std::string& path) const;

    // Opens a stream; its first frame is a put of the node's current value.
    std::shared_ptr<Stream> Open(const std::string& path);

    // null removes the value. Patch needs an object of children.
    void Put(const std::string& path, const nlohmann::json& value);
    void Patch(const std::string& path, const nlohmann::json& children);
    // Sends a raw event ("cancel", "auth_revoked"…) to every open stream.
    void Broadcast(const std::string& event, const nlohmann::json& data);

    int OpenStreams() const;

    static std::string Frame(const std::string& event, const nlohmann::json& data);
    static std::vector<std::string> Segments(const std::string& path);

private:
    void SetLocked(const std::vector<std::string>& at, const nlohmann::json& value);
    void Send(const std::vector<std::string>& changed, const std::string& event, const nlohmann::json& data);

    mutable std::mutex mutex;
    nlohmann::json document;
    std::vector<std::weak_ptr<Stream>> streams;
};
