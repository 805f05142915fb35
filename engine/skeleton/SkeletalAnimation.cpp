/*
 * Poses a skeleton at a given time by sampling keyframed timelines. Apply takes the timelines in
 * order, so a later one wins where two drive the same property. Attachments switch at their keys,
 * while other values blend towards the next key. Properties without a timeline keep what the
 * skeleton already holds.
 */
#include "engine/skeleton/SkeletalAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/skeleton/Skeleton.h"

float SkeletalAnimation::Ease(Curve curve, float t) {
    switch (curve) {
        case Curve::Stepped: return 0;
        case Curve::Ease: return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
        case Curve::Linear: break;
    }
    return t;
}

const SkeletalAnimation::Key& SkeletalAnimation::Timeline::KeyAt(float time) const {
    // Finds the first key later than `time` and steps back one, so among keys at the same time the
    // last counts. Needs sorted, non-empty keys.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return after == keys.begin() ? keys.front() : *(after - 1);
}

std::array<float, 4> SkeletalAnimation::Timeline::ValueAt(float time) const {
    const Key& from = KeyAt(time);
    if (&from == &keys.back() || time <= from.time) return from.value;
    const Key& to = *(&from + 1);
    // Here from.time < time < to.time, so the division is never by zero. Linear keys of 10 at 1 s
    // and 20 at 3 s give t = 0.5 and 15 at 2 s.
    float t = Ease(from.curve, (time - from.time) / (to.time - from.time));
    std::array<float, 4> value;
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = from.value[i] + (to.value[i] - from.value[i]) * t;
    return value;
}

void SkeletalAnimation::Apply(Skeleton& skeleton, float time) const {
    for (const Timeline& timeline : timelines) {
        if (timeline.property == Property::Attachment) {
            skeleton.slots[timeline.target].attachment = timeline.KeyAt(time).attachment;
            continue;
        }
        std::array<float, 4> v = timeline.ValueAt(time);
        if (timeline.property == Property::Color) {
            skeleton.slots[timeline.target].color = {v[0], v[1], v[2], v[3]};
            continue;
        }
        Skeleton::Bone& bone = skeleton.bones[timeline.target];
        // Starting from the setup values, not the current ones, keeps repeated calls from adding
        // up.
        const auto& setup = *bone.data;
        switch (timeline.property) {
            case Property::Rotate: bone.rotation = setup.rotation + v[0]; break;
            case Property::Translate:
                bone.x = setup.x + v[0];
                bone.y = setup.y + v[1];
                break;
            case Property::Scale:
                bone.scaleX = setup.scaleX * v[0];
                bone.scaleY = setup.scaleY * v[1];
                break;
            case Property::Color:
            case Property::Attachment: break;
        }
    }
}
