#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAttachment.h"

class Skeleton;

// One named animation of a skeleton: keyframed bone and slot properties.
// Bone values are relative to the setup pose (rotation and translation are
// added, scale multiplies); slot colours and attachments replace.
class SkeletalAnimation {
public:
    enum class Curve { Linear, Stepped, Ease };
    enum class Property { Rotate, Translate, Scale, Color, Attachment };

    struct Key {
        float time = 0;
        std::array<float, 4> value{};                          // rotate: [0]; translate, scale: [0], [1]; colour: RGBA
        Curve curve = Curve::Linear;                           // how the value moves on to the next key
        std::shared_ptr<const SkeletonAttachment> attachment;  // attachment keys; null hides
    };

    struct Timeline {
        Property property = Property::Rotate;
        int target = 0;         // bone index, or slot index for colour and attachment
        std::vector<Key> keys;  // at least one, in time order

        // The value at `time`: the first key before it, the last after it.
        std::array<float, 4> ValueAt(float time) const;
        const Key& KeyAt(float time) const;  // the last key at or before `time`
    };

    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;

    // Poses `skeleton` (made from the same data) at `time` seconds.
    void Apply(Skeleton& skeleton, float time) const;

    // How far (0..1) a value has moved to the next key when a fraction `t` of
    // the time between them has passed.
    static float Ease(Curve curve, float t);
};
