/*
 * Runs a state machine whose states and transitions refer to each other by index into the states
 * vector. States are only ever appended, so a stored index stays valid. The set-up calls look
 * names up through Find, which logs an unknown one, so states must be added before anything refers
 * to them. Each Update picks a next state from the set triggers or the timed exit, then notifies
 * the behaviours of the states concerned.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void Animator::AddState(std::string name) {
    for (const auto& state : states)
        if (state.name == name) return;
    states.push_back(State{std::move(name), {}, std::nullopt, 0.0});
}

void Animator::SetDefaultState(std::string_view name) {
    // An unknown name leaves the previous default in place.
    if (auto state = Find(name, "default state")) defaultState = *state;
}

bool Animator::Attach(std::string_view stateName, std::unique_ptr<StateMachineBehaviour> behaviour) {
    auto state = Find(stateName, "behaviour");
    if (!state) return false;
    states[*state].behaviours.push_back(std::move(behaviour));
    return true;
}

void Animator::AddTransition(std::string_view from, std::string trigger, std::string_view to) {
    if (auto source = Find(from, "transition")) AddTransitionFrom(source, std::move(trigger), to);
}

void Animator::AddAnyStateTransition(std::string trigger, std::string_view to) {
    AddTransitionFrom(std::nullopt, std::move(trigger), to);
}

void Animator::AddTransitionFrom(std::optional<std::size_t> from, std::string trigger, std::string_view to) {
    if (auto target = Find(to, "transition")) transitions.push_back(Transition{from, std::move(trigger), *target});
}

void Animator::SetExitTransition(std::string_view from, double seconds, std::string_view to) {
    auto source = Find(from, "exit transition");
    auto target = Find(to, "exit transition");
    if (!source || !target) return;
    // A state holds one timed exit, so a second call for the same state replaces the first.
    states[*source].exitTo = target;
    states[*source].exitAfter = seconds;
}

// Triggers form a set: setting one twice before it is consumed still allows only one transition.
void Animator::SetTrigger(std::string_view name) { triggers.emplace(name); }

void Animator::ResetTrigger(std::string_view name) {
    if (auto found = triggers.find(name); found != triggers.end()) triggers.erase(found);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers.contains(name); }

const std::string& Animator::CurrentStateName() const {
    // The reference returned must outlive the call, so the empty name is a static.
    static const std::string none;
    return current ? states[*current].name : none;
}

void Animator::Update() {
    // Without states the default index 0 would point at nothing.
    if (states.empty()) return;
    if (!current) {
        // Entering the default state takes up this frame's change; triggers set earlier wait for
        // the next Update.
        Enter(defaultState);
    } else if (auto next = NextState()) {
        Notify(*current, Call::Exit);
        Enter(*next);
    }
    // After a transition, current is already the new state, so it gets Enter and its first Update
    // in the same frame.
    Notify(*current, Call::Update);
}

std::optional<std::size_t> Animator::NextState() {
    for (bool anyState : {true, false}) {
        for (const auto& transition : transitions) {
            // The first pass skips transitions with a source, the second those whose source isn't
            // the current state.
            if (anyState ? transition.from.has_value() : transition.from != current) continue;
            auto trigger = triggers.find(transition.trigger);
            if (trigger == triggers.end()) continue;
            // Only the trigger of the transition taken is consumed; others stay set for later
            // frames.
            triggers.erase(trigger);
            return transition.to;
        }
    }
    const State& state = states[*current];
    // A state entered at 2.0 with exitAfter 0.5 is due to leave at 2.5, provided no trigger moved
    // it first.
    if (state.exitTo && OwnerScene().clock.IsDue(enteredAt + state.exitAfter)) return state.exitTo;
    return std::nullopt;
}

void Animator::Enter(std::size_t state) {
    // State and entry time are set before the notification, so a behaviour asking for
    // CurrentStateName in OnStateEnter gets the new one.
    current = state;
    enteredAt = OwnerScene().clock.Time();
    Notify(state, Call::Enter);
}

void Animator::Notify(std::size_t state, Call call) {
    // By index: a behaviour may attach more behaviours while it is called.
    for (std::size_t i = 0; i < states[state].behaviours.size(); ++i) {
        // The behaviour lives on the heap behind a unique_ptr, so this reference survives the
        // vector growing during the call.
        StateMachineBehaviour& behaviour = *states[state].behaviours[i];
        switch (call) {
            case Call::Enter: behaviour.OnStateEnter(*this); break;
            case Call::Update: behaviour.OnStateUpdate(*this); break;
            case Call::Exit: behaviour.OnStateExit(*this); break;
        }
    }
}

std::optional<std::size_t> Animator::Find(std::string_view name, const char* use) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return i;
    Log::Error("Animator on \"" + Owner().name + "\": no state \"" + std::string(name) + "\" for " + use);
    return std::nullopt;
}
