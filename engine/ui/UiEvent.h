#pragma once
#include <utility>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Dispatch.h"

// A list of listeners a control calls when something happens (a click, a
// new selection). Each listener is bound to the object whose code it runs
// and is skipped once that object is gone:
//     button.onClick.AddListener(this, &Panel_Popup_Setting::OnClick_Close);
//     dropdown.onValueChanged.AddListener(this, [this](int value) { Choose(value); });
// Listeners added or removed by a listener take effect from the next call,
// so a click handler may safely rebuild its own button.
template <class... Args>
class UiEvent {
public:
    using Listener = Callback<Args...>;

    template <class Owner, class Call>
    void AddListener(Owner* owner, Call call) {
        AddListener(Listener(owner, std::move(call)));
    }
    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }

    void Invoke(Args... args) const {
        std::vector<Listener> calling = listeners;
        for (auto& listener : calling) Dispatch("listener", listener.Owner(), [&] { listener(args...); });
    }

private:
    std::vector<Listener> listeners;
};
