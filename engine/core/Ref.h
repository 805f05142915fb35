#pragma once
#include "engine/core/Object.h"

// A weak handle to a scene object or component. It reads as null once the
// object has been destroyed, so a cached reference never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : id(object ? object->Id() : ObjectId{}) {}
    Ref(T& object) : id(object.Id()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { id = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    ObjectId id;
};
