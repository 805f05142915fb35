#pragma once
#include <memory>

#include "engine/backend/DatabaseStream.h"

// Keeps a database node's value-changed subscription alive; dropping it (or
// Stop) closes the stream, and notifications still waiting in the
// main-thread queue are then discarded. Movable, not copyable.
class DatabaseSubscription {
public:
    DatabaseSubscription() = default;
    DatabaseSubscription(std::shared_ptr<DatabaseStream::Listener> listener, std::shared_ptr<DatabaseStream> stream);
    DatabaseSubscription(DatabaseSubscription&&) noexcept = default;
    DatabaseSubscription& operator=(DatabaseSubscription&& other) noexcept;
    ~DatabaseSubscription();

    void Stop();
    bool Active() const { return listener != nullptr; }

private:
    std::shared_ptr<DatabaseStream::Listener> listener;
    std::shared_ptr<DatabaseStream> stream;
};
