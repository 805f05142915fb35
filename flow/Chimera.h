#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

class SkeletonData;

// A figure that wears a part of another skeleton: on start the slot
// `targetSlot` of the figure on this object shows the attachment
// `attachmentPath` ("slot/attachment") of `skeletonDataSource`.
class Chimera : public Component {
public:
    std::shared_ptr<SkeletonData> skeletonDataSource;
    std::string attachmentPath;
    std::string targetSlot;

    void Start() override;
};
