#pragma once
#include <cstdint>
#include <string>

// Identity of a scene object or component: a slot index plus the slot's
// generation, so an id of a destroyed object never resolves again.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    std::uint64_t Packed() const { return (static_cast<std::uint64_t>(generation) << 32) | index; }
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything a Ref<T> can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }
    // Names the object in error lines: its path, and its class for a component.
    virtual std::string Describe() const;

    static Object* Resolve(ObjectId id);

private:
    ObjectId id;
};
