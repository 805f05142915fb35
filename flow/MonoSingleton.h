#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

// One shared scene component per manager class, found in the scene on first
// use or made on an object named after the class. What it remembers (the
// instance, that the application is closing) lasts for one engine's run.
template <class T>
class MonoSingleton : public Component {
public:
    static T* Instance() {
        std::lock_guard lock(_syncobj);
        ForgetAtTeardown();
        if (appIsClosing) return nullptr;
        if (!_instance) {
            Scene& scene = Scene::Active();
            auto found = scene.FindObjectsOfType<T>();
            if (!found.empty()) _instance = found.front();
            if (found.size() >= 2) Log::Error("There is more than one " + TypeName<T>() + " in the scene.");
            if (!_instance) {
                std::string carrierName = TypeName<T>();
                GameObject* carrier = scene.Find(carrierName);
                if (!carrier) carrier = &scene.CreateObject(carrierName);
                _instance = &carrier->template AddComponent<T>();
            }
        }
        return _instance.Get();
    }

protected:
    void OnApplicationQuit() final {
        std::lock_guard lock(_syncobj);
        ForgetAtTeardown();
        appIsClosing = true;
    }

private:
    // What is remembered belongs to one engine: a different engine starts
    // from nothing, and the engine resets it when it goes.
    static void ForgetAtTeardown() {
        Engine& engine = Engine::Current();
        if (registeredWith == engine.Serial()) return;
        _instance.Reset();
        appIsClosing = false;
        registeredWith = engine.Serial();
        engine.AtTeardown([] {
            std::lock_guard lock(_syncobj);
            _instance.Reset();
            appIsClosing = false;
            registeredWith = 0;
        });
    }

    static inline Ref<T> _instance;
    static inline std::mutex _syncobj;
    static inline bool appIsClosing = false;
    static inline std::uint64_t registeredWith = 0;  // the serial of the engine that will reset us
};
