/*
 * Ties a listener's life to its stream. Stop and the destructor do nothing on an empty or
 * moved-from subscription, and assigning over a live one stops it before taking the other's
 * stream.
 */
#include "engine/backend/DatabaseSubscription.h"

DatabaseSubscription::DatabaseSubscription(std::shared_ptr<DatabaseStream::Listener> listener,
                                           std::shared_ptr<DatabaseStream> stream)
    : listener(std::move(listener)), stream(std::move(stream)) {}

DatabaseSubscription& DatabaseSubscription::operator=(DatabaseSubscription&& other) noexcept {
    if (this != &other) {
        Stop();
        listener = std::move(other.listener);
        stream = std::move(other.stream);
    }
    return *this;
}

DatabaseSubscription::~DatabaseSubscription() { Stop(); }

void DatabaseSubscription::Stop() {
    if (stream) stream->Stop();
    stream.reset();
    listener.reset();
}
