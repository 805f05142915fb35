#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace {
// How many times the entry reaches its end while its time goes from `before`
// to its current time.
int Completions(const TrackEntry& entry, float before) {
    float after = entry.trackTime, duration = entry.animation->duration;
    if (after <= before) return 0;
    // Starting from 0 counts as before the end even for an empty animation.
    if (!entry.loop) return (before < duration || before == 0) && after >= duration ? 1 : 0;
    if (duration <= 0) return 1;  // an empty loop ends at every step
    float wraps = std::floor(after / duration) - std::floor(before / duration);
    return static_cast<int>(std::min(wraps, 1e9f));
}
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData)) {}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& animationName, bool loop) {
    const SkeletalAnimation* animation = data->FindAnimation(animationName);
    if (!animation) {
        Log::Error("Skeleton \"" + data->name + "\" has no animation \"" + animationName + "\"");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = animation;
    entry->track = track;
    entry->loop = loop;
    tracks[track] = entry;
    return entry.get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    auto found = tracks.find(track);
    return found == tracks.end() ? nullptr : found->second.get();
}

void AnimationState::ClearTrack(int track) { tracks.erase(track); }

void AnimationState::ClearTracks() { tracks.clear(); }

void AnimationState::Update(float deltaSeconds) {
    if (frozen) return;
    // Advance every track first, then report, so handlers that change the
    // tracks never disturb this walk.
    std::vector<std::pair<std::shared_ptr<TrackEntry>, int>> ended;
    for (auto& [track, entry] : tracks) {
        float before = entry->trackTime;
        entry->trackTime += deltaSeconds * timeScale * entry->timeScale;
        if (int count = Completions(*entry, before); count > 0) ended.emplace_back(entry, count);
    }
    for (auto& [entry, count] : ended)
        for (int i = 0; i < count && GetCurrent(entry->track) == entry.get(); ++i) Complete(*entry);
}

void AnimationState::Complete(TrackEntry& entry) {
    // Copies keep each handler alive while it runs, even if it replaces itself.
    if (auto own = entry.complete) own(entry);
    auto heard = listeners;
    for (auto& [id, listener] : heard) {
        bool stillListening = std::any_of(listeners.begin(), listeners.end(),
                                          [id = id](const auto& current) { return current.first == id; });
        if (stillListening) (*listener)(entry);
    }
}

bool AnimationState::Apply(Skeleton& skeleton) const {
    if (skeleton.Data() != data) return false;
    skeleton.SetToRestPose();
    for (const auto& [track, entry] : tracks) entry->animation->Apply(skeleton, entry->AnimationTime());
    return true;
}

int AnimationState::AddCompleteListener(CompleteListener listener) {
    int id = nextListenerId++;
    listeners.emplace_back(id, std::make_shared<CompleteListener>(std::move(listener)));
    return id;
}

void AnimationState::RemoveCompleteListener(int id) {
    std::erase_if(listeners, [id](const auto& listener) { return listener.first == id; });
}
