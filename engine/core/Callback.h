#pragma once
#include <concepts>
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// A call that belongs to an object (usually the component whose code it
// runs). It keeps a handle to that owner and is skipped once the owner is
// destroyed, so a completion, a listener or a timed call never runs on a
// component that is gone:
//
//     tween.OnComplete(this, &ScreenTransition::OnFadeInComplete);
//     button.onClick.AddListener(this, [this] { Close(); });
template <class... Args>
class Callback {
public:
    Callback() = default;

    template <class Owner, class Class, class Result>
    requires std::derived_from<Owner, Class> && std::derived_from<Owner, Object> Callback(
        Owner* owner, Result (Class::*method)(Args...))
        : owner(owner), call(Method(owner, method)) {}

    template <class Owner, class Class, class Result>
    requires std::derived_from<Owner, Class> && std::derived_from<Owner, Object> Callback(
        Owner* owner, Result (Class::*method)(Args...) const)
        : owner(owner), call(Method(owner, method)) {}

    // A lambda or function run on the owner's behalf; it may capture the
    // owner's `this`, which is only used while the owner lives.
    template <class Owner, class Function>
    requires std::derived_from<Owner, Object> && std::invocable<Function&, Args...> &&
        (!std::is_member_function_pointer_v<Function>)Callback(Owner* owner, Function function)
        : owner(owner), call(owner ? std::function<void(Args...)>(std::move(function)) : nullptr) {}

    // The owner, or null once it is destroyed (or if there never was one).
    Object* Owner() const { return owner.Get(); }
    // Bound to an owner that still exists.
    explicit operator bool() const { return call && owner; }

    // Runs the call if its owner still exists; returns whether it ran.
    bool operator()(Args... args) const {
        if (!*this) return false;
        call(std::forward<Args>(args)...);
        return true;
    }

private:
    Ref<Object> owner;
    std::function<void(Args...)> call;

    template <class O, class M>
    static std::function<void(Args...)> Method(O* owner, M method) {
        if (!owner || !method) return nullptr;
        return [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
    }
};
