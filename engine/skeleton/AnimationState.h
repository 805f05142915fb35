#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TrackEntry.h"

// Plays animations of one SkeletonData on numbered tracks. Apply poses a
// skeleton from its rest pose, lower tracks first, so a higher track
// overrides whatever a lower one keys as well. Completion events run from
// Update; a handler may set animations, clear tracks or remove listeners.
class AnimationState {
public:
    using CompleteListener = std::function<void(TrackEntry&)>;

    // `data` must not be null.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    // A copy would share its track entries with the original.
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    AnimationState(AnimationState&&) = default;
    AnimationState& operator=(AnimationState&&) = default;

    float timeScale = 1;
    bool frozen = false;  // while set, Update leaves every track where it is

    // Starts `animationName` from its beginning on `track`, replacing what
    // played there. Null (and an error line) for an unknown name.
    TrackEntry* SetAnimation(int track, const std::string& animationName, bool loop);
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    void Update(float deltaSeconds);
    // False (and no change) when `skeleton` was made from other data.
    bool Apply(Skeleton& skeleton) const;

    // Listeners hear every entry's completion, after the entry's own
    // `complete`, in the order they were added.
    int AddCompleteListener(CompleteListener listener);
    void RemoveCompleteListener(int id);

    const std::shared_ptr<const SkeletonData>& Data() const { return data; }

private:
    std::shared_ptr<const SkeletonData> data;
    std::map<int, std::shared_ptr<TrackEntry>> tracks;
    std::vector<std::pair<int, std::shared_ptr<CompleteListener>>> listeners;
    int nextListenerId = 1;

    void Complete(TrackEntry& entry);
};
