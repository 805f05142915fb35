#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Identity of a scene object or component: a slot index plus the slot's
// generation, so an id of a destroyed object never resolves again.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    std::uint64_t Packed() const { return (static_cast<std::uint64_t>(generation) << 32) | index; }
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

// The slots ids point into; each engine keeps one.
struct ObjectTable {
    // Where the generations of this table's slots start: each engine starts
    // elsewhere, so an id kept from a dropped run never names an object of
    // the next one.
    std::uint32_t firstGeneration = 0;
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

    // The object with `id` in the current engine, or null.
    static Object* Resolve(ObjectId id);

private:
    ObjectTable& table;  // of the engine it was made in
    ObjectId id;
};
