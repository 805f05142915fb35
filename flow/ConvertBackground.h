#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "flow/CloudsParent.h"

// The switchable background ("Image_Background"): one picture and one cloud
// group per background number, one group showing at a time.
class ConvertBackground : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> backgrounds;
    std::vector<Ref<GameObject>> clouds;  // each carries a CloudsParent

    void Awake() override;

    // Shows background `index` and its clouds; an index without a picture
    // and a group is refused with a log line.
    void ChangeBackground(int index);

    CloudsParent* CurrentClouds() const { return curCloud.Get(); }

private:
    Ref<Image> img;
    Ref<CloudsParent> curCloud;
};
