#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The stars on a lobby card: one for each time its mission was won, from the
// progress record, up to five; from the sixth win a bigger badge with the
// count instead. A star won since the lobby last showed pops in when the
// lobby comes back.
class MissionStars : public Component {
public:
    static constexpr int maxStars = 5;
    static constexpr float popSeconds = 0.6f;

    int missionNumber = -1;
    std::array<Ref<Image>, maxStars> img_stars;
    Ref<Image> img_badge;
    Ref<Text> txt_badge;

    void Start() override;
    // Shows the record's count; a count grown since the last showing pops.
    void Refresh();
    int Shown() const { return shown; }

private:
    int shown = -1;

    void Show(int wins);
    static void Pop(RectTransform& transform);
};
