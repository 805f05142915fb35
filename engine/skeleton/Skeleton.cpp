/*
 * Holds the changeable pose of one figure over shared, constant data. Bones and slots run parallel
 * to the data's lists, so an index means the same in both. Changing a bone's local values leaves
 * its world transform as it was until UpdateWorldTransform runs again.
 */
#include "engine/skeleton/Skeleton.h"

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData)) {
    bones.resize(data->bones.size());
    // These pointers reach into the data's own vectors; the shared pointer in `data` keeps them
    // alive.
    for (std::size_t i = 0; i < bones.size(); ++i) bones[i].data = &data->bones[i];
    slots.resize(data->slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i].data = &data->slots[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

// Own attachments must be restored first, because SetToRestPose copies them into what is shown.
void Skeleton::SetToSetupPose() {
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i].ownAttachment = data->FindAttachment(static_cast<int>(i), slots[i].data->attachment);
    SetToRestPose();
}

void Skeleton::SetToRestPose() {
    for (Bone& bone : bones) {
        bone.x = bone.data->x;
        bone.y = bone.data->y;
        bone.rotation = bone.data->rotation;
        bone.scaleX = bone.data->scaleX;
        bone.scaleY = bone.data->scaleY;
    }
    for (Slot& slot : slots) {
        slot.attachment = slot.ownAttachment;
        slot.color = slot.data->color;
    }
}

void Skeleton::UpdateWorldTransform() {
    // Parents always come before their children.
    for (Bone& bone : bones) {
        auto local = SkeletonTransform::FromLocal(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
        // One pass is enough, as the parent's world transform is already new when its child is
        // reached. A negative parent marks a root.
        bone.world = bone.data->parent < 0 ? local : bones[bone.data->parent].world * local;
    }
}

Skeleton::Bone* Skeleton::FindBone(const std::string& boneName) {
    int index = data->FindBone(boneName);
    return index < 0 ? nullptr : &bones[index];
}

Skeleton::Slot* Skeleton::FindSlot(const std::string& slotName) {
    int index = data->FindSlot(slotName);
    return index < 0 ? nullptr : &slots[index];
}

bool Skeleton::SetAttachment(const std::string& slotName, std::shared_ptr<const SkeletonAttachment> attachment) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    // Setting both shows the attachment at once and lets it survive the next SetToRestPose.
    slot->ownAttachment = attachment;
    slot->attachment = std::move(attachment);
    return true;
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
    auto attachment = data->FindAttachment(slotName, attachmentName);
    // An unknown name leaves the slot unchanged rather than hiding it.
    return attachment && SetAttachment(slotName, std::move(attachment));
}
