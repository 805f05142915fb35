#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

// A state machine of named states driven by named triggers. A set trigger
// stays set until a transition consumes it or ResetTrigger clears it. Each
// Update: the default state is entered on the first one; then at most one
// transition is taken (those from any state first, then those from the
// current state, each in the order added, then the current state's timed
// exit); then the current state's behaviours get OnStateUpdate. Behaviours
// are called in the order they were attached.
class Animator : public Component {
public:
    // The first state added is the default one unless SetDefaultState says
    // otherwise. Adding a name twice keeps the first.
    void AddState(std::string name);
    void SetDefaultState(std::string_view name);

    template <class T, class... Args>
    T* AddBehaviour(std::string_view stateName, Args&&... args) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
        auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
        T* added = behaviour.get();
        return Attach(stateName, std::move(behaviour)) ? added : nullptr;
    }

    // Unknown state names are logged and the transition is not added.
    void AddTransition(std::string_view from, std::string trigger, std::string_view to);
    void AddAnyStateTransition(std::string trigger, std::string_view to);
    // Leaves `from` for `to` once it has been in `from` for `seconds` on the
    // engine clock ("jump, then back to idle").
    void SetExitTransition(std::string_view from, double seconds, std::string_view to);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Empty until the default state has been entered.
    const std::string& CurrentStateName() const;

    void Update() override;

private:
    struct State {
        std::string name;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
        std::optional<std::size_t> exitTo;
        double exitAfter = 0.0;
    };
    struct Transition {
        std::optional<std::size_t> from;  // none: from any state
        std::string trigger;
        std::size_t to;
    };
    enum class Call { Enter, Update, Exit };

    std::vector<State> states;
    std::vector<Transition> transitions;
    std::set<std::string, std::less<>> triggers;
    std::size_t defaultState = 0;
    std::optional<std::size_t> current;
    double enteredAt = 0.0;

    bool Attach(std::string_view stateName, std::unique_ptr<StateMachineBehaviour> behaviour);
    std::optional<std::size_t> Find(std::string_view name, const char* use) const;
    void AddTransitionFrom(std::optional<std::size_t> from, std::string trigger, std::string_view to);
    std::optional<std::size_t> NextState();
    void Enter(std::size_t state);
    void Notify(std::size_t state, Call call);
};
