/*
 * Parses skeleton text and builds a SkeletonData from it, checking as it goes. Small helpers fetch
 * one typed value from a JSON object and throw DataError when it is wrong; Reader uses them to
 * walk the document. Bones, slots, attachments and animations are read in that order, because each
 * later part looks up names from the earlier ones and mostly stores them as indices. Errors gain
 * the name of the attachment or animation on their way up, and SkeletonJson::Read turns whatever
 * arrives into a log line and a null result.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/skeleton/ShapeMesh.h"

namespace {
using nlohmann::json;
using Point = SkeletonTransform::Point;

// A fault in the data, as opposed to in the JSON syntax. Its own type lets ReadAttachment's caller
// and ReadAnimation catch it and put the place in front of the message.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Far beyond any figure (they are about 300 units tall), and small enough
// that meshes, curves and poses stay finite.
constexpr double maxMagnitude = 100000;
// Cutting a polygon into triangles grows with the cube of its points.
constexpr std::size_t maxPolygonPoints = 256;

// The caller must have checked that the value is a number: otherwise get throws the library's own
// exception, which passes the DataError handlers and loses the name of the place. The range is
// tested as a double, before narrowing, so 1e300 is refused instead of being converted to a float
// that cannot hold it.
float InRange(const json& number, const std::string& what) {
    double value = number.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > maxMagnitude)
        throw DataError(what + " must lie within -100000 to 100000");
    return static_cast<float>(value);
}

// A missing key gives the fallback, but a null is refused as not a number, unlike in Text.
float Number(const json& object, const char* key, float fallback) {
    auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_number()) throw DataError(std::string("\"") + key + "\" must be a number");
    return InRange(*found, std::string("\"") + key + "\"");
}

// Null counts as absent, so a slot may say "attachment": null to start with nothing shown.
std::string Text(const json& object, const char* key, const std::string& fallback = {}) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return fallback;
    if (!found->is_string()) throw DataError(std::string("\"") + key + "\" must be a string");
    return found->get<std::string>();
}

// An absent key, a null and an empty string fail alike, since Text gives an empty string for all
// three.
std::string RequiredText(const json& object, const char* key) {
    std::string value = Text(object, key);
    if (value.empty()) throw DataError(std::string("missing \"") + key + "\"");
    return value;
}

// Gives -1 for anything that is not a hex digit, which ReadColor takes as a bad colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
Color ReadColor(const json& object, const char* key) {
    std::string hex = Text(object, key, "#FFFFFFFF");
    // Opaque white is the start, so the alpha stays 1 when only six digits follow the "#". For
    // example "#FF8000" gives 1, 128 / 255 = 0.502, 0 and 1.
    float channels[4] = {1, 1, 1, 1};
    // The length test also guards the loop below, which reads digits in pairs: with 7 or 9
    // characters hex[i + 1] is always inside the string.
    bool valid = !hex.empty() && hex[0] == '#' && (hex.size() == 7 || hex.size() == 9);
    for (std::size_t i = 1, channel = 0; valid && i < hex.size(); i += 2, ++channel) {
        int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        valid = high >= 0 && low >= 0;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    if (!valid) throw DataError("bad colour \"" + hex + "\"");
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Returns a reference, either into the document or to a static empty value, so nothing is copied
// and an absent section simply loops zero times. The reference into the document lasts as long as
// the root does. A key that is present with another type is refused, null included. The fallback
// and the message know two types, array and object, so do not pass a third.
const json& Member(const json& object, const char* key, json::value_t type) {
    static const json emptyArray = json::array(), emptyObject = json::object();
    auto found = object.find(key);
    if (found == object.end()) return type == json::value_t::array ? emptyArray : emptyObject;
    if (found->type() != type)
        throw DataError(std::string("\"") + key + "\" must be " +
                        (type == json::value_t::array ? "an array" : "an object"));
    return *found;
}

const json& Objects(const json& object, const char* key) { return Member(object, key, json::value_t::array); }
const json& Named(const json& object, const char* key) { return Member(object, key, json::value_t::object); }

// Needed before any key is looked up: find on a value that is not an object reports the key as
// missing, so an entry such as 5 would otherwise read as one with its optional values left at
// their defaults.
void RequireObject(const json& value, const std::string& what) {
    if (!value.is_object()) throw DataError(what + " must be an object");
}

// The fallback of 0 fails the test below, so a missing key is refused with the same message as a
// zero or negative one.
float Positive(const json& object, const char* key) {
    float value = Number(object, key, 0);
    if (!(value > 0)) throw DataError(std::string("\"") + key + "\" must be above 0");
    return value;
}

// Builds the data of one document. The figure under construction sits in `data`, where the later
// steps find the bones, slots and attachments of the earlier ones; an exception leaves it
// unfinished, and it goes with the reader. The resolver is held by reference and must outlive the
// reader.
class Reader {
public:
    Reader(const SkeletonData::SpriteResolver& resolver) : resolver(resolver) {}

    std::shared_ptr<SkeletonData> Read(const json& root, const std::string& name) {
        RequireObject(root, "the file");
        data = std::make_shared<SkeletonData>();
        data->name = name;
        ReadBones(Objects(root, "bones"));
        ReadSlots(Objects(root, "slots"));
        ReadAttachments(Named(root, "attachments"));
        // A slot names its starting attachment before the attachments are read, so that name can
        // be checked only now.
        for (const auto& slot : data->slots)
            if (!slot.attachment.empty() && !data->FindAttachment(slot.name, slot.attachment))
                throw DataError("slot \"" + slot.name + "\" has no attachment \"" + slot.attachment + "\"");
        for (const auto& [animationName, animation] : Named(root, "animations").items())
            ReadAnimation(animationName, animation);
        return data;
    }

private:
    const SkeletonData::SpriteResolver& resolver;
    std::shared_ptr<SkeletonData> data;

    // Finds a parent among the bones already added, so a parent's index is always lower than its
    // child's. That rules out loops: a bone that names itself fails as well, because it is added
    // only at the end of its turn. A bone with no parent, or an empty one, keeps the default
    // parent index.
    void ReadBones(const json& bones) {
        if (bones.empty()) throw DataError("no bones");
        for (const json& bone : bones) {
            RequireObject(bone, "a bone");
            SkeletonData::BoneData b;
            b.name = RequiredText(bone, "name");
            // Later parts refer to bones by name, so a second bone with the same name would make
            // those references ambiguous.
            if (data->FindBone(b.name) >= 0) throw DataError("two bones named \"" + b.name + "\"");
            std::string parent = Text(bone, "parent");
            if (!parent.empty()) {
                b.parent = data->FindBone(parent);
                if (b.parent < 0)
                    throw DataError("bone \"" + b.name + "\" names unknown parent \"" + parent +
                                    "\" (parents come first)");
            }
            b.x = Number(bone, "x", 0);
            b.y = Number(bone, "y", 0);
            b.rotation = Number(bone, "rotation", 0);
            // Scales fall back to 1 where the other numbers fall back to 0, so a bone with just a
            // name is neither moved, turned nor resized.
            b.scaleX = Number(bone, "scaleX", 1);
            b.scaleY = Number(bone, "scaleY", 1);
            b.length = Number(bone, "length", 0);
            data->bones.push_back(std::move(b));
        }
    }

    void ReadSlots(const json& slots) {
        for (const json& slot : slots) {
            RequireObject(slot, "a slot");
            SkeletonData::SlotData s;
            s.name = RequiredText(slot, "name");
            if (data->FindSlot(s.name) >= 0) throw DataError("two slots named \"" + s.name + "\"");
            std::string bone = RequiredText(slot, "bone");
            s.bone = data->FindBone(bone);
            if (s.bone < 0) throw DataError("slot \"" + s.name + "\" names unknown bone \"" + bone + "\"");
            s.color = ReadColor(slot, "color");
            s.attachment = Text(slot, "attachment");
            data->slots.push_back(std::move(s));
        }
        // One attachment set per slot, at the slot's index. ReadAttachments indexes this list
        // directly, so it must have its full size before that runs.
        data->attachments.resize(data->slots.size());
    }

    // Walks slot by slot, then name by name. Slots that the section leaves out keep an empty set,
    // which is no error unless a slot or a key asks for an attachment there.
    void ReadAttachments(const json& perSlot) {
        for (const auto& [slotName, attachments] : perSlot.items()) {
            int slot = data->FindSlot(slotName);
            if (slot < 0) throw DataError("attachments for unknown slot \"" + slotName + "\"");
            RequireObject(attachments, "attachments of slot \"" + slotName + "\"");
            for (const auto& [attachmentName, attachment] : attachments.items()) {
                try {
                    data->attachments[slot][attachmentName] = ReadAttachment(attachmentName, attachment);
                } catch (const DataError& error) {
                    // Adds the place to the message, so a bad radius reads: attachment "head/eye":
                    // "rx" must be above 0.
                    throw DataError("attachment \"" + slotName + "/" + attachmentName + "\": " + error.what());
                }
            }
        }
    }

    // Reads the type first, lets its branch check the measures and make a mesh, then handles the
    // placement that the types share. A new type needs a branch here that sets both
    // attachment->type and the mesh.
    std::shared_ptr<SkeletonAttachment> ReadAttachment(const std::string& name, const json& value) {
        RequireObject(value, "an attachment");
        auto attachment = std::make_shared<SkeletonAttachment>();
        attachment->name = name;
        attachment->color = ReadColor(value, "color");
        std::string type = RequiredText(value, "type");
        // Points into the attachment, so the measures written through it stay there after the mesh
        // is made.
        float* curve = attachment->curve;
        ShapeMesh mesh;
        if (type == "ellipse") {
            attachment->type = SkeletonAttachment::Type::Ellipse;
            curve[0] = Positive(value, "rx");
            curve[1] = Positive(value, "ry");
            mesh = ShapeMesh::Ellipse(curve[0], curve[1]);
        } else if (type == "roundedRect") {
            attachment->type = SkeletonAttachment::Type::RoundedRect;
            curve[0] = Positive(value, "width");
            curve[1] = Positive(value, "height");
            // Unlike the width and height, the radius may be left out, and its sign is not checked
            // here.
            curve[2] = Number(value, "radius", 0);
            mesh = ShapeMesh::RoundedRect(curve[0], curve[1], curve[2]);
        } else if (type == "polygon") {
            attachment->type = SkeletonAttachment::Type::Polygon;
            // The point count is limited in Points, before the costly cutting into triangles
            // starts.
            mesh = ShapeMesh::Polygon(Points(Objects(value, "points")));
            if (mesh.Empty())
                throw DataError("the polygon cannot be filled (too few points, no area, or its edges cross)");
        } else if (type == "sprite") {
            attachment->type = SkeletonAttachment::Type::Sprite;
            mesh = SpriteQuad(*attachment, value);
        } else {
            throw DataError("unknown type \"" + type + "\"");
        }
        // With none of these keys given the result is the identity: no offset, cosine 1, sine 0
        // and scales of 1.
        attachment->placement =
            SkeletonTransform::FromLocal(Number(value, "x", 0), Number(value, "y", 0), Number(value, "rotation", 0),
                                         Number(value, "scaleX", 1), Number(value, "scaleY", 1));
        attachment->SetMesh(mesh);
        return attachment;
    }

    // Turns the flat list x0, y0, x1, y1 into points, so [0, 0, 10, 0, 10, 5] gives three. The
    // even count is checked first because the loop reads flat[i + 1]. With a limit of 256 points,
    // 512 numbers pass and 514 are refused.
    static std::vector<Point> Points(const json& flat) {
        if (flat.size() % 2 != 0) throw DataError("\"points\" must hold x, y pairs");
        if (flat.size() / 2 > maxPolygonPoints)
            throw DataError("a polygon has at most " + std::to_string(maxPolygonPoints) + " points");
        std::vector<Point> points;
        for (std::size_t i = 0; i < flat.size(); i += 2) {
            if (!flat[i].is_number() || !flat[i + 1].is_number()) throw DataError("\"points\" must be numbers");
            points.push_back({InRange(flat[i], "\"points\""), InRange(flat[i + 1], "\"points\"")});
        }
        return points;
    }

    // A picture that cannot be found is logged but does not stop the figure from loading: the
    // attachment stays, without a sprite, and SkeletonDrawList::Build skips it. Missing "atlas" or
    // "region" names are still errors. An empty resolver has the same effect as a missing picture.
    ShapeMesh SpriteQuad(SkeletonAttachment& attachment, const json& value) {
        attachment.atlas = RequiredText(value, "atlas");
        attachment.region = RequiredText(value, "region");
        if (resolver) attachment.sprite = resolver(attachment.atlas, attachment.region);
        const Sprite* sprite = attachment.sprite.get();
        // The texture size is a divisor below, so a texture with no width or height counts as no
        // picture.
        if (!sprite || !sprite->texture || sprite->texture->width <= 0 || sprite->texture->height <= 0) {
            Log::Error("Skeleton \"" + data->name + "\": no sprite \"" + attachment.region + "\" in atlas \"" +
                       attachment.atlas + "\"");
            attachment.sprite = nullptr;
            sprite = nullptr;
        }
        // The size in the file wins over the picture's own. Without either it is 0.
        float width = Number(value, "width", sprite ? static_cast<float>(sprite->Width()) : 0);
        float height = Number(value, "height", sprite ? static_cast<float>(sprite->Height()) : 0);
        if (sprite) {
            float textureW = static_cast<float>(sprite->texture->width),
                  textureH = static_cast<float>(sprite->texture->height);
            // Texture coordinates are fractions of the whole texture: a region at x 64 and 32
            // wide, in a texture 256 wide, runs from 0.25 to 0.375.
            float u0 = static_cast<float>(sprite->region.x) / textureW;
            float v0 = static_cast<float>(sprite->region.y) / textureH;
            float u1 = static_cast<float>(sprite->region.x + sprite->region.width) / textureW;
            float v1 = static_cast<float>(sprite->region.y + sprite->region.height) / textureH;
            // SkeletonDrawList::Build pairs uvs[i] with vertices[i], so this order has to go with
            // the corner order of ShapeMesh::Quad.
            attachment.uvs = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        }
        return ShapeMesh::Quad(width, height);
    }

    // Gathers the bone timelines, then the slot timelines, into one list, with names already
    // resolved to indices. The animation joins the data as the last step, so one that fails is not
    // added.
    void ReadAnimation(const std::string& name, const json& value) {
        try {
            RequireObject(value, "an animation");
            SkeletalAnimation animation;
            animation.name = name;
            for (const auto& [boneName, properties] : Named(value, "bones").items()) {
                int bone = data->FindBone(boneName);
                if (bone < 0) throw DataError("unknown bone \"" + boneName + "\"");
                RequireObject(properties, "timelines of bone \"" + boneName + "\"");
                for (const auto& [property, keys] : properties.items())
                    animation.timelines.push_back(BoneTimeline(bone, property, keys));
            }
            for (const auto& [slotName, properties] : Named(value, "slots").items()) {
                int slot = data->FindSlot(slotName);
                if (slot < 0) throw DataError("unknown slot \"" + slotName + "\"");
                RequireObject(properties, "timelines of slot \"" + slotName + "\"");
                for (const auto& [property, keys] : properties.items())
                    animation.timelines.push_back(SlotTimeline(slot, property, keys));
            }
            float lastKey = 0;
            // Calling back() on the keys relies on ReadKeys, which refuses an empty list.
            // Timelines that end at 0.8 and 1.2 give a default duration of 1.2; with no timelines
            // it is 0.
            for (const auto& timeline : animation.timelines) lastKey = std::max(lastKey, timeline.keys.back().time);
            animation.duration = Number(value, "duration", lastKey);
            // Zero is allowed, and TrackEntry::AnimationTime handles it without dividing by it.
            if (animation.duration < 0) throw DataError("negative duration");
            data->animations.push_back(std::move(animation));
        } catch (const DataError& error) {
            throw DataError("animation \"" + name + "\": " + error.what());
        }
    }

    // Picks the property from its name first, because both the fallback and the way a key's value
    // is read depend on it.
    SkeletalAnimation::Timeline BoneTimeline(int bone, const std::string& property, const json& keys) {
        using P = SkeletalAnimation::Property;
        SkeletalAnimation::Timeline timeline;
        timeline.target = bone;
        if (property == "rotate")
            timeline.property = P::Rotate;
        else if (property == "translate")
            timeline.property = P::Translate;
        else if (property == "scale")
            timeline.property = P::Scale;
        else
            throw DataError("unknown bone timeline \"" + property + "\"");
        // An axis left out of a key gets the neutral value: a scale key with just "x": 2 becomes
        // (2, 1), a translate key (2, 0).
        float fallback = timeline.property == P::Scale ? 1.0f : 0.0f;
        ReadKeys(timeline, keys, [&](const json& key, SkeletalAnimation::Key& k) {
            if (timeline.property == P::Rotate)
                k.value[0] = Number(key, "value", 0);
            else
                k.value = {Number(key, "x", fallback), Number(key, "y", fallback), 0, 0};
        });
        return timeline;
    }

    // A colour key stores four channels in its value, while an attachment key stores the
    // attachment found in this slot. That lookup is why attachments are read before animations.
    SkeletalAnimation::Timeline SlotTimeline(int slot, const std::string& property, const json& keys) {
        SkeletalAnimation::Timeline timeline;
        timeline.target = slot;
        if (property == "color") {
            timeline.property = SkeletalAnimation::Property::Color;
            ReadKeys(timeline, keys, [&](const json& key, SkeletalAnimation::Key& k) {
                Color c = ReadColor(key, "color");
                k.value = {c.r, c.g, c.b, c.a};
            });
        } else if (property == "attachment") {
            timeline.property = SkeletalAnimation::Property::Attachment;
            ReadKeys(timeline, keys, [&](const json& key, SkeletalAnimation::Key& k) {
                std::string attachment = Text(key, "name");
                // A key with no name, a null or an empty one is valid and keeps its attachment
                // unset; a name that the slot does not have is an error.
                if (attachment.empty()) return;
                k.attachment = data->FindAttachment(slot, attachment);
                if (!k.attachment)
                    throw DataError("slot \"" + data->slots[slot].name + "\" has no attachment \"" + attachment + "\"");
            });
        } else {
            throw DataError("unknown slot timeline \"" + property + "\"");
        }
        return timeline;
    }

    // Does the part that timelines share, time, curve and order, and leaves the value to
    // `readValue`. At least one key is promised to the caller, which ReadAnimation depends on.
    template <class ReadValue>
    static void ReadKeys(SkeletalAnimation::Timeline& timeline, const json& keys, ReadValue readValue) {
        if (!keys.is_array() || keys.empty()) throw DataError("a timeline needs an array of keys");
        for (const json& key : keys) {
            RequireObject(key, "a key");
            SkeletalAnimation::Key k;
            k.time = Number(key, "time", 0);
            // Equal times are accepted, so 0, 0.5, 0.5, 1 passes while 0.5, 0.2 fails. A missing
            // time reads as 0, so it fails after a key with a later time.
            if (k.time < 0 || (!timeline.keys.empty() && k.time < timeline.keys.back().time))
                throw DataError("key times must start at 0 or later and never go back");
            k.curve = Curve(Text(key, "curve", "linear"));
            readValue(key, k);
            timeline.keys.push_back(std::move(k));
        }
    }

    // Names must match exactly, capitals included. An absent curve arrives here as "linear", but
    // an explicit empty string is refused.
    static SkeletalAnimation::Curve Curve(const std::string& name) {
        if (name == "linear") return SkeletalAnimation::Curve::Linear;
        if (name == "stepped") return SkeletalAnimation::Curve::Stepped;
        if (name == "ease") return SkeletalAnimation::Curve::Ease;
        throw DataError("unknown curve \"" + name + "\"");
    }
};
}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::Read(const std::string& text, const std::string& name,
                                                 const SkeletonData::SpriteResolver& resolver) {
    // Catches std::exception and not just DataError, because json::parse reports bad syntax with
    // exceptions of its own.
    try {
        json root = json::parse(text);
        return Reader(resolver).Read(root, name);
    } catch (const std::exception& error) {
        Log::Error("Skeleton \"" + name + "\" is damaged: " + error.what());
        return nullptr;
    }
}
