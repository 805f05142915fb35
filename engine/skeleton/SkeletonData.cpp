/*
 * Loads skeleton data from JSON files and looks up its parts by name. The sprite resolver is
 * shared by all loads and guarded by a mutex, so it has to be set before a load that should use
 * it. Lookups by slot name or path all end in the index-based FindAttachment, and a miss comes
 * back as -1 or null rather than as an error.
 */
#include "engine/skeleton/SkeletonData.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {
std::mutex resolverMutex;
SkeletonData::SpriteResolver spriteResolver;
}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::LoadResource(const std::string& path) {
    auto file = Resources::FindFile(path, {".json"});
    if (!file) {
        Log::Error("Skeleton \"" + path + "\" not found");
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in.is_open()) {
        Log::Error("Skeleton \"" + path + "\" could not be read");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    SpriteResolver resolver;
    {
        // Only the copy is made under the lock, so reading the skeleton doesn't block
        // SetSpriteResolver or other loads.
        std::lock_guard lock(resolverMutex);
        resolver = spriteResolver;
    }
    return SkeletonJson::Read(text.str(), path, resolver);
}

void SkeletonData::SetSpriteResolver(SpriteResolver resolver) {
    std::lock_guard lock(resolverMutex);
    spriteResolver = std::move(resolver);
}

// Searches from the front, so the first of several bones with one name is found.
int SkeletonData::FindBone(const std::string& boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `animations`, so it is valid only while this object lives and that vector
// isn't changed.
const SkeletalAnimation* SkeletonData::FindAnimation(const std::string& animationName) const {
    for (const auto& animation : animations)
        if (animation.name == animationName) return &animation;
    return nullptr;
}

std::shared_ptr<const SkeletonAttachment> SkeletonData::FindAttachment(int slot,
                                                                       const std::string& attachmentName) const {
    // Also catches the -1 that FindSlot gives for an unknown slot name.
    if (slot < 0 || slot >= static_cast<int>(attachments.size())) return nullptr;
    auto found = attachments[slot].find(attachmentName);
    return found == attachments[slot].end() ? nullptr : found->second;
}

std::shared_ptr<const SkeletonAttachment> SkeletonData::FindAttachment(const std::string& slotName,
                                                                       const std::string& attachmentName) const {
    return FindAttachment(FindSlot(slotName), attachmentName);
}

std::shared_ptr<const SkeletonAttachment> SkeletonData::FindAttachment(const std::string& attachmentPath) const {
    auto slash = attachmentPath.find('/');
    if (slash == std::string::npos) return nullptr;
    // Splits at the first slash only: "arm/left/hand" means attachment "left/hand" of slot "arm".
    return FindAttachment(attachmentPath.substr(0, slash), attachmentPath.substr(slash + 1));
}
