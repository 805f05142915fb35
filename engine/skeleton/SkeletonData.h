#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/skeleton/SkeletalAnimation.h"
#include "engine/skeleton/SkeletonAttachment.h"

// A skeletal figure as loaded from its JSON file (see FORMAT.md): bones,
// slots in draw order, the attachments each slot can show, and animations.
// Shared and never changed after loading; Skeleton and AnimationState
// instances read it.
class SkeletonData {
public:
    struct BoneData {
        std::string name;
        int parent = -1;  // always lower than the bone's own index
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
    };
    struct SlotData {
        std::string name;
        int bone = 0;
        Color color;
        std::string attachment;  // shown in the setup pose; empty for none
    };
    using AttachmentMap = std::map<std::string, std::shared_ptr<const SkeletonAttachment>>;
    // Gives the picture of an atlas region, or null. The renderer installs one
    // for its atlases; without it sprite attachments load but draw nothing.
    using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string& atlas, const std::string& region)>;

    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AttachmentMap> attachments;  // per slot index
    std::vector<SkeletalAnimation> animations;

    // "Figures/PIMO" -> resources/Figures/PIMO.json; null (and an error
    // line) when the file is missing or damaged.
    static std::shared_ptr<SkeletonData> LoadResource(const std::string& path);
    static void SetSpriteResolver(SpriteResolver resolver);

    int FindBone(const std::string& boneName) const;  // -1 when absent
    int FindSlot(const std::string& slotName) const;  // -1 when absent
    const SkeletalAnimation* FindAnimation(const std::string& animationName) const;
    std::shared_ptr<const SkeletonAttachment> FindAttachment(int slot, const std::string& attachmentName) const;
    std::shared_ptr<const SkeletonAttachment> FindAttachment(const std::string& slotName,
                                                             const std::string& attachmentName) const;
    // An attachment path names a slot and one of its attachments: "slot/attachment".
    std::shared_ptr<const SkeletonAttachment> FindAttachment(const std::string& attachmentPath) const;
};
