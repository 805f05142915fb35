/*
 * Gives each Object a slot in its engine's table and turns ids back into pointers. The constructor
 * takes a freed slot or appends one, the destructor gives it back, and Resolve compares
 * generations to reject stale ids.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

Object::Object() : table(Engine::Current().objects) {
    std::uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({0, nullptr});
    }
    ObjectTable::Slot& slot = table.slots[index];
    // A new slot goes from 0 to 1; destruction makes it 2 and reuse makes it 3, so an id holding 1
    // no longer matches.
    if (++slot.generation == 0) slot.generation = 1;  // never hand out the null id
    slot.object = this;
    id = {index, slot.generation, table.engine};
}

Object::~Object() {
    ObjectTable::Slot& slot = table.slots[id.index];
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // wrapped: never hand out the null id
    table.freeSlots.push_back(id.index);
}

std::string Object::Describe() const { return "object " + std::to_string(id.index); }

Object* Object::Resolve(ObjectId id) {
    const ObjectTable& table = Engine::Current().objects;
    // An index means something only in its own engine's table, so the engine is compared before
    // the slot is read.
    if (!id || id.engine != table.engine || id.index >= table.slots.size()) return nullptr;
    const ObjectTable::Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}
