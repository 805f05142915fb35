#include "scene/DemoScene.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/DemoCounter.h"

namespace {
GameObject& Place(Scene& scene, const char* name, GameObject& parent, Vec2 position, Vec2 size) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform.localPosition = position;
    object.transform.size = size;
    return object;
}
}  // namespace

void BuildDemoScene(Scene& scene) {
    EventSystem::Install(scene);
    scene.Build([&] {
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.transform.size = {1920, 1080};
        canvas.transform.pivot = {0, 0};

        Place(scene, "Image_Background", canvas, {960, 540}, {1920, 1080})
            .AddComponent<Image>()
            .color = Color::FromHex(0x8FD3FF);

        GameObject& button = Place(scene, "Button_Demo", canvas, {960, 640}, {420, 160});
        button.AddComponent<Image>().color = Color::FromHex(0xFFD449);
        auto& click = button.AddComponent<Button>();

        GameObject& label = Place(scene, "Text_Demo", button, {0, 0}, {400, 140});
        auto& text = label.AddComponent<Text>();
        text.SetText("Taps: 0");
        text.fontSize = 64;
        text.bold = true;
        text.alignment = TextAnchor::MiddleCenter;
        text.raycastTarget = false;

        auto& counter = button.AddComponent<DemoCounter>();
        counter.label = &text;
        click.onClick.AddListener([counterRef = Ref<DemoCounter>(counter)] {
            if (counterRef) counterRef->OnClick_Count();
        });

        // Dimmed but see-through: presses reach the button beneath it.
        GameObject& overlay = Place(scene, "Overlay", canvas, {960, 540}, {1920, 1080});
        auto& group = overlay.AddComponent<CanvasGroup>();
        group.alpha = 0.2f;
        group.blocksRaycasts = false;
        overlay.AddComponent<Image>().color = Color::FromHex(0xFFFFFF);
    });
}
