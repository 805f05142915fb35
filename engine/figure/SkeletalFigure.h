#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonTransform.h"
#include "engine/ui/Graphic.h"

// A skeletal figure on a scene object: one Skeleton posed by one
// AnimationState, stepped on the scene clock and drawn at its place in the
// UI tree. FigureView and WorldFigure differ only in where the
// figure's origin stands (FigureOrigin).
//
// The runtime is made from `skeletonData` on first need (Awake when the data
// is already set, otherwise the first Update, Draw or Get...), so fields may
// be set right after AddComponent. Changing `skeletonData` later takes
// Initialize(true) or Rebuild; that also drops listeners, tracks and
// borrowed attachments, as a fresh figure would have none. The graphic's
// colour tints the whole figure; it catches no presses unless
// `raycastTarget` is set.
class SkeletalFigure : public Graphic {
public:
    SkeletalFigure() { raycastTarget = false; }

    std::shared_ptr<SkeletonData> skeletonData;
    std::string startingAnimation;  // set on track 0 when the runtime is made; empty for none
    bool startingLoop = false;
    float timeScale = 1;
    bool freeze = false;    // while set the animations hold still; the pose is still applied
    float figureScale = 1;  // canvas units per figure unit

    // Lets sprite attachments find their pictures in the sprite atlases
    // (Resources::Load<SpriteAtlas>(atlas)->GetSprite(region)). Figures only
    // resolve sprites as they load, so call it before loading figures that
    // use sprites; Awake calls it too. Installs once for the whole process,
    // on purpose: the resolver keeps nothing and loads through the current
    // engine's resources, so one serves every engine.
    static void InstallSpriteResolver();

    bool IsValid() const { return skeleton.has_value(); }
    // Makes the skeleton and animation state from `skeletonData` and starts
    // `startingAnimation`; keeps a valid runtime unless `overwrite`. Without
    // data it logs an error and makes an empty figure that draws nothing.
    void Initialize(bool overwrite);
    // Drops the skeleton and animation state; they are made again on next need.
    void Clear();
    // Clears and makes the figure anew from `data`, starting `animation`.
    void Rebuild(std::shared_ptr<SkeletonData> data, const std::string& animation, bool loop);

    Skeleton& GetSkeleton();
    AnimationState& GetAnimationState();
    TrackEntry* SetAnimation(int track, const std::string& animationName, bool loop);
    // Gives slot `slotName` the attachment `attachmentPath` ("slot/attachment")
    // of `from`; it stays until the figure is cleared. False, with an error
    // line, when the attachment or the slot is missing.
    bool SetSlotAttachment(const std::string& slotName, const SkeletonData& from, const std::string& attachmentPath);

    void Awake() override;
    void Update() override;
    void Draw(DrawContext& context) override;

protected:
    // Where figure point (0, 0), the feet, stands in the object's local units.
    virtual Vec2 FigureOrigin() const = 0;

private:
    std::optional<Skeleton> skeleton;
    std::optional<AnimationState> state;
    SkeletonDrawList drawList;

    void Pose();
    SkeletonTransform ToLocal() const;
};
