#pragma once
#include <concepts>

#include "engine/core/Engine.h"

// Nobody but the singleton base may make a T: no public way to construct,
// copy or move one. The check sees only the default, copy and move
// constructors: a class that adds another public constructor (one taking an
// argument) can still be made from outside, and that is its author's
// mistake, which the compiler cannot catch.
template <class T>
concept HiddenConstruction =
    !std::is_default_constructible_v<T> && !std::is_copy_constructible_v<T> && !std::is_move_constructible_v<T>;

// One shared plain object per class, made on first use through the class's
// protected parameterless constructor. A class that can be built from
// outside does not compile as a singleton, so no second instance can exist.
// The instance belongs to the run: the current engine keeps it (making it
// under its lock) and deletes it when it goes, so the next engine makes a
// fresh one.
template <class T>
class Singleton {
public:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& Instance() {
        static_assert(HiddenConstruction<T>,
                      "has at least one accessible ctor making it impossible to enforce singleton behaviour");
        // The protected constructor is reachable from a class derived from T.
        struct Made final : T {
            Made() : T() {}
        };
        return Engine::Current().Facility<Made>();
    }
};
