#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A picture shown when a mission is won; a press on it leads back to the lobby.
class TouchImage : public Component {
public:
    void Awake() override;

    void Show();
    void UnShow();

private:
    Ref<Image> img;
    Ref<Text> text;  // may be absent

    void SetShown(bool shown);
};
