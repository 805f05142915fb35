#pragma once
#include <functional>
#include <utility>
#include <vector>

// A list of listeners a control calls when something happens (a click, a
// new selection). Listeners added or removed by a listener take effect from
// the next call, so a click handler may safely rebuild its own button.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        std::vector<Listener> calling = listeners;
        for (auto& listener : calling) listener(args...);
    }

private:
    std::vector<Listener> listeners;
};
