#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonTransform.h"

// One posable instance of a SkeletonData: the bones' local values and world
// transforms, and what each slot shows in which colour.
class Skeleton {
public:
    struct Bone {
        const SkeletonData::BoneData* data = nullptr;
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        SkeletonTransform world;  // skeleton space, filled by UpdateWorldTransform
    };
    struct Slot {
        const SkeletonData::SlotData* data = nullptr;
        std::shared_ptr<const SkeletonAttachment> attachment;  // shown now; null for nothing
        Color color;
        // Shown when no animation keys this slot: the setup attachment, or one
        // given by SetAttachment, which thus outlasts the animations.
        std::shared_ptr<const SkeletonAttachment> ownAttachment;
    };

    // `data` must not be null; it starts in the setup pose.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const std::shared_ptr<const SkeletonData>& Data() const { return data; }

    std::vector<Bone> bones;
    std::vector<Slot> slots;  // in draw order

    // Bones, colours and attachments as the data's setup pose; drops
    // attachments given by SetAttachment.
    void SetToSetupPose();
    // Bones and colours as the setup pose, each slot back to its own
    // attachment. AnimationState::Apply starts from here every frame.
    void SetToRestPose();
    void UpdateWorldTransform();

    Bone* FindBone(const std::string& boneName);
    Slot* FindSlot(const std::string& slotName);
    // Gives a slot an attachment from any skeleton data (or null for none).
    // False when the slot does not exist.
    bool SetAttachment(const std::string& slotName, std::shared_ptr<const SkeletonAttachment> attachment);
    // Shows one of the slot's own attachments by name. False when the slot or
    // the attachment does not exist.
    bool SetAttachment(const std::string& slotName, const std::string& attachmentName);

private:
    std::shared_ptr<const SkeletonData> data;
};
