#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

// The lobby's bird: its wing-beat frames from an atlas, four a second, round
// and round.
class Bird : public Component {
public:
    std::shared_ptr<SpriteAtlas> atlas;
    std::vector<std::string> sprit_name;  // frames in playing order

    void Start() override;
    // A tap: a somersault with a chirp; a tap during one is let go.
    void OnClick_Surprise();

private:
    Ref<Image> img;
    std::vector<std::shared_ptr<Sprite>> sprs;
    std::size_t aniIndex = 0;
    Tween somersault;

    void NextFrame();
};
