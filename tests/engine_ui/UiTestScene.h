#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/ScreenRect.h"

// A scene with an event system and helpers to make rectangles and tap them.
class UiTestScene : public ::testing::Test {
protected:
    Scene scene;
    EventSystem& events = EventSystem::Install(scene);

    // A rectangle with its top-left corner `topLeft` right and down from its
    // parent's (screen units), and a raycast-target image.
    GameObject& Box(std::string name, Vec2 topLeft, Vec2 size, GameObject* parent = nullptr) {
        GameObject& object = ScreenRect(scene, std::move(name), topLeft, size, parent);
        object.AddComponent<Image>();
        return object;
    }

    // A box with a button that counts its clicks.
    Button& CountingButton(std::string name, Vec2 topLeft, Vec2 size, int& clicks, GameObject* parent = nullptr) {
        Button& button = Box(std::move(name), topLeft, size, parent).AddComponent<Button>();
        button.onClick.AddListener(&button, [&clicks] { ++clicks; });
        return button;
    }

    void Pointer(Input::PointerEvent::Kind kind, Vec2 at) {
        scene.input.QueuePointer({kind, at});
        scene.Frame(Clock::DefaultStep);
    }
    void Down(Vec2 at) { Pointer(Input::PointerEvent::Kind::Down, at); }
    void Up(Vec2 at) { Pointer(Input::PointerEvent::Kind::Up, at); }
    void Tap(Vec2 at) {
        Down(at);
        Up(at);
    }
};
