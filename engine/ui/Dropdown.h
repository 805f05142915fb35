#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

class GameObject;

// A choice among `options`. A click opens the list: a root object "Dropdown
// List" drawn over everything, one button per option below (or, without
// room, above) the control, and a transparent blocker behind them that
// closes the list when the press lands anywhere else.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;  // shows the chosen option
    UiEvent<int> onValueChanged;

    int GetValue() const { return value; }
    // Takes another option and reports it; see the .cpp for the rules.
    void SetValue(int requested);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }

    void OnPointerClick() override { Show(); }
    void OnDisable() override;

private:
    int value = 0;
    Ref<GameObject> list;

    void BuildItem(GameObject& listRoot, int index, Vec2 topLeft, Vec2 itemSize);
};
