/*
 * Keeps a skeleton and its animation state as a pair: both are made together from the data,
 * stepped by the scene clock in Update, and turned into triangle batches in Draw. The getters,
 * Update and Draw call Initialize(false) first, so the runtime exists before it is used. Pose
 * checks nothing itself and must come after such a call.
 */
#include "engine/figure/SkeletalFigure.h"

#include <cstddef>
#include <mutex>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/ui/DrawContext.h"

// The draw list's vertices go to the draw context as they are.
static_assert(sizeof(SkeletonVertex) == sizeof(DrawVertex));
// Equal sizes alone would let reordered fields through, so the offsets of colour and texture
// coordinates are compared too.
static_assert(offsetof(SkeletonVertex, r) == offsetof(DrawVertex, r));
static_assert(offsetof(SkeletonVertex, u) == offsetof(DrawVertex, uv));

void SkeletalFigure::InstallSpriteResolver() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        SkeletonData::SetSpriteResolver([](const std::string& atlas, const std::string& region) {
            auto sheet = Resources::Load<SpriteAtlas>(atlas);
            return sheet ? sheet->GetSprite(region) : nullptr;
        });
    });
}

void SkeletalFigure::Initialize(bool overwrite) {
    if (IsValid() && !overwrite) return;
    Clear();
    std::shared_ptr<const SkeletonData> data = skeletonData;
    if (!data) {
        Log::Error("Skeletal figure \"" + Owner().Path() + "\" has no skeleton data");
        // The empty data stays in the local variable, so `skeletonData` remains null and a later
        // Initialize(true) can pick up real data. The empty figure counts as valid, so the error
        // is not logged again each frame.
        data = std::make_shared<SkeletonData>();
    }
    skeleton.emplace(data);
    state.emplace(data);
    if (!startingAnimation.empty()) state->SetAnimation(0, startingAnimation, startingLoop);
    Pose();
}

void SkeletalFigure::Clear() {
    skeleton.reset();
    state.reset();
    drawList.batches.clear();
}

void SkeletalFigure::Rebuild(std::shared_ptr<SkeletonData> data, const std::string& animation, bool loop) {
    skeletonData = std::move(data);
    startingAnimation = animation;
    startingLoop = loop;
    Initialize(true);
}

Skeleton& SkeletalFigure::GetSkeleton() {
    Initialize(false);
    return *skeleton;
}

AnimationState& SkeletalFigure::GetAnimationState() {
    Initialize(false);
    return *state;
}

TrackEntry* SkeletalFigure::SetAnimation(int track, const std::string& animationName, bool loop) {
    return GetAnimationState().SetAnimation(track, animationName, loop);
}

bool SkeletalFigure::SetSlotAttachment(const std::string& slotName, const SkeletonData& from,
                                       const std::string& attachmentPath) {
    auto attachment = from.FindAttachment(attachmentPath);
    if (!attachment) {
        Log::Error("Skeleton \"" + from.name + "\" has no attachment \"" + attachmentPath + "\"");
        return false;
    }
    // GetSkeleton makes the runtime if needed, which is why the error line below can read
    // `skeleton` directly.
    if (!GetSkeleton().SetAttachment(slotName, std::move(attachment))) {
        Log::Error("Skeleton \"" + skeleton->Data()->name + "\" has no slot \"" + slotName + "\"");
        return false;
    }
    Pose();
    return true;
}

void SkeletalFigure::Awake() {
    InstallSpriteResolver();
    // Without data the runtime waits, so a component whose fields are set right after it is added
    // logs no error here.
    if (skeletonData) Initialize(false);
}

void SkeletalFigure::Update() {
    Initialize(false);
    if (!freeze) state->Update(OwnerScene().clock.DeltaTime() * timeScale);
    Pose();
}

void SkeletalFigure::Draw(DrawContext& context) {
    // Posed again: animations may have been set after this frame's Update.
    Initialize(false);
    Pose();
    // One screen pixel in local units, the width of the shapes' soft edges.
    const float pixelsPerUnit = context.World().Scale() * context.OutputScale();
    // At 2 screen pixels per local unit, one pixel is 0.5 units. A scale of zero falls back to 1
    // instead of dividing by zero.
    drawList.Build(*skeleton, ToLocal(), TintedColor(), pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 1);
    for (const SkeletonDrawList::Batch& batch : drawList.batches) {
        // Views the batch's vertices in place without copying; this relies on the layout checks at
        // the top.
        std::span<const DrawVertex> vertices(reinterpret_cast<const DrawVertex*>(batch.vertices.data()),
                                             batch.vertices.size());
        context.DrawGeometry(batch.texture, vertices, batch.indices);
    }
}

void SkeletalFigure::Pose() {
    // The animation sets the pose first and the world transforms are then worked out from it; in
    // the other order they would lag one pose behind.
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

SkeletonTransform SkeletalFigure::ToLocal() const {
    // Figure space and local units are both y-up.
    const Vec2 origin = FigureOrigin();
    // With scale 2 and origin (5, 0), figure point (10, 20) lands at (25, 40).
    return {figureScale, 0, 0, figureScale, origin.x, origin.y};
}
