#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/Sprite.h"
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
    UiEvent<> onListOpened;  // after the list has been built

    // The opened list's look. Without a picture each row is a white box, the
    // chosen one tinted. With one, the picture lies behind the rows, scaled
    // so that `listSpriteArea` (its pixels, from its top left) is exactly
    // where the rows are; the rows stay clear but for the chosen one's
    // highlight, `highlightInset` in from the row's edges.
    std::shared_ptr<Sprite> listSprite;
    Sprite::Region listSpriteArea;
    Color highlightColor = Color::FromHex(0xDDEEFF);
    float highlightInset = 12;

    int GetValue() const { return value; }
    // Takes another option and reports it; see the .cpp for the rules.
    void SetValue(int requested);
    // Takes the option (clamped) and shows it without reporting: a selection
    // the code makes is no choice of the player's.
    void SetValueWithoutNotify(int requested);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }

    void OnPointerClick() override { Show(); }
    void OnDisable() override;

private:
    int value = 0;
    Ref<GameObject> list;

    void BuildBackdrop(GameObject& listRoot, Vec2 topLeft, Vec2 listSize);
    void BuildItem(GameObject& listRoot, int index, Vec2 topLeft, Vec2 itemSize);
};
