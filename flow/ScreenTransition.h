#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

// The white fade between screens: 0.5 s to white, the half-way action while
// the screen is fully white, 0.5 s back, presses blocked all the while.
//
//     screenTransition->PlayTransition(this, &GameManager::MissionStartScreen);
class ScreenTransition : public Component {
public:
    Ref<Image> img_white;  // full screen, above everything

    void Awake() override;

    // A new transition while one runs starts over from the current white and
    // runs only the newest half-way action.
    void PlayTransition(Callback<> onTransitionHalf = {});
    template <class Owner, class Call>
    void PlayTransition(Owner* owner, Call call) {
        PlayTransition(Callback<>(owner, std::move(call)));
    }

private:
    Callback<> onTransitionHalf;
    Tween fade;

    void OnFadeInComplete();
    void OnFadeOutComplete();
    void RunHalfWay();
};
