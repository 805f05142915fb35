#include "engine/core/Object.h"

#include <vector>

namespace {
struct Slot {
    std::uint32_t generation = 0;
    Object* object = nullptr;
};
// Main thread only, like every scene operation.
std::vector<Slot> slots(1);  // slot 0 stays empty: a default id never resolves
std::vector<std::uint32_t> freeSlots;
}  // namespace

Object::Object() {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    ++slot.generation;
    slot.object = this;
    id = {index, slot.generation};
}

Object::~Object() {
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // wrapped: never hand out the null id
    freeSlots.push_back(id.index);
}

std::string Object::Describe() const { return "object " + std::to_string(id.index); }

Object* Object::Resolve(ObjectId id) {
    if (!id || id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}
