#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Identity of a scene object or component: the engine that made it, a slot
// index and the slot's generation, so an id of a destroyed object never
// resolves again, nor one kept from another engine.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::uint32_t engine = 0;  // the serial of the engine that made it

    // A key for the maps one engine keeps (timed calls, voices, text
    // textures): unique among the ids of that engine.
    std::uint64_t Packed() const { return (static_cast<std::uint64_t>(generation) << 32) | index; }
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

// The slots ids point into; each engine keeps one.
struct ObjectTable {
    std::uint32_t engine = 0;  // the serial every id of this table carries
    struct Slot {
        std::uint32_t generation = 0;
        Object* object = nullptr;
    };
    std::vector<Slot> slots{1};  // slot 0 stays empty: a default id never resolves
    std::vector<std::uint32_t> freeSlots;
};

// Base of everything a Ref<T> can point at. Main thread only, like every
// scene operation.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }
    // Names the object in error lines: its path, and its class for a component.
    virtual std::string Describe() const;

    // The object with `id` in the current engine, or null (also for an id
    // another engine made).
    static Object* Resolve(ObjectId id);

private:
    ObjectTable& table;  // of the engine it was made in
    ObjectId id;
};
