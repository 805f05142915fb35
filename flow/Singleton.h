#pragma once
#include <atomic>
#include <concepts>
#include <mutex>

// Nobody but the singleton base may make a T: no public way to construct,
// copy or move one.
template <class T>
concept HiddenConstruction =
    !std::is_default_constructible_v<T> && !std::is_copy_constructible_v<T> && !std::is_move_constructible_v<T>;

// One shared plain object per class, made on first use through the class's
// protected parameterless constructor. A class that can be built from
// outside does not compile as a singleton, so no second instance can exist.
template <class T>
class Singleton {
public:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& Instance() {
        T* instance = _instance.load();
        if (!instance) {
            CreateInstance();
            instance = _instance.load();
        }
        return *instance;
    }

private:
    static void CreateInstance() {
        static_assert(HiddenConstruction<T>,
                      "has at least one accesible ctor making it impossible to enforce singleton behaviour");
        std::lock_guard lock(_syncobj);
        if (_instance.load()) return;
        // The protected constructor is reachable from a class derived from T.
        struct Made final : T {
            Made() : T() {}
        };
        _instance.store(new Made());
    }

    static inline std::mutex _syncobj;
    static inline std::atomic<T*> _instance{nullptr};
};
