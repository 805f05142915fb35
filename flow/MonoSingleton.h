#pragma once
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

// One shared scene component per manager class, found in the scene on first
// use or made on an object named after the class.
template <class T>
class MonoSingleton : public Component {
public:
    static T* Instance() {
        if (appIsClosing) return nullptr;
        std::lock_guard lock(_syncobj);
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
    void OnApplicationQuit() final { appIsClosing = true; }

private:
    static inline Ref<T> _instance;
    static inline std::mutex _syncobj;
    static inline bool appIsClosing = false;
};
