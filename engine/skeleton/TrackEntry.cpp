/*
 * Maps a track's running time into its animation, holding the end or wrapping.
 */
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

float TrackEntry::AnimationTime() const {
    float duration = animation->duration;
    if (!loop) return std::min(trackTime, duration);
    return duration > 0 ? std::fmod(trackTime, duration) : 0;
}
