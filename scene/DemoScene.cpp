#include "scene/DemoScene.h"

#include <string>

#include "content/Localization_UIText.h"
#include "engine/core/Scene.h"
#include "engine/figure/SkeletonGraphic.h"
#include "engine/fx/ParticlePresets.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/DemoCounter.h"
#include "scene/DemoLanguageSwitch.h"

namespace {
GameObject& Place(Scene& scene, const char* name, GameObject& parent, Vec2 position, Vec2 size) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.Transform().localPosition = position;
    object.Transform().size = size;
    return object;
}

Text& AddLabel(GameObject& object, int fontSize, TextAnchor alignment) {
    auto& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.bold = true;
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

Image& AddSprite(GameObject& object, const std::string& atlas, const std::string& sprite) {
    auto& image = object.AddComponent<Image>();
    if (auto sheet = Resources::Load<SpriteAtlas>(atlas)) image.sprite = sheet->GetSprite(sprite);
    image.preserveAspect = true;
    return image;
}

GameObject& AddButton(Scene& scene, const char* name, GameObject& parent, Vec2 position, Vec2 size,
                      Color color) {
    GameObject& button = Place(scene, name, parent, position, size);
    button.AddComponent<Image>().color = color;
    button.AddComponent<Button>();
    return button;
}
}  // namespace

void BuildDemoScene(Scene& scene) {
    EventSystem::Install(scene);
    SkeletalFigure::InstallSpriteResolver();
    scene.Build([&] {
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.Transform().size = {1920, 1080};
        canvas.Transform().pivot = {0, 0};

        Place(scene, "Image_Background", canvas, {960, 540}, {1920, 1080})
            .AddComponent<Image>()
            .color = Color::FromHex(0x8FD3FF);
        Place(scene, "Image_Grass", canvas, {960, 990}, {1920, 180}).AddComponent<Image>().color =
            Color::FromHex(0x7BD389);
        AddSprite(Place(scene, "Image_Cloud", canvas, {1150, 150}, {320, 160}), "Atlas/UI", "cloud");

        AddLabel(Place(scene, "Text_Korean", canvas, {540, 120}, {900, 120}), 72, TextAnchor::MiddleCenter)
            .SetText("안녕! 나는 피모야");
        AddLabel(Place(scene, "Text_English", canvas, {540, 240}, {900, 100}), 60, TextAnchor::MiddleCenter)
            .SetText("Hello! I'm Pimo.");

        AddSprite(Place(scene, "Image_Star", canvas, {200, 480}, {200, 200}), "Atlas/UI", "star");
        AddSprite(Place(scene, "Button_Setting", canvas, {1800, 120}, {160, 160}), "Atlas/UI", "icon_gear");

        // PIMO hops on the spot: jump, land, jump again.
        auto& pimo = Place(scene, "Figure_PIMO", canvas, {560, 900}, {300, 300}).AddComponent<SkeletonGraphic>();
        pimo.skeletonData = Resources::Load<SkeletonData>("Figures/PIMO");
        pimo.startingAnimation = "jump";
        pimo.startingLoop = true;

        GameObject& fireworks = Place(scene, "Particle_Fireworks", canvas, {1450, 330}, {10, 10});
        ConfigureFireworks(fireworks.AddComponent<ParticleSystem>());

        GameObject& button = AddButton(scene, "Button_Demo", canvas, {960, 560}, {420, 160}, Color::FromHex(0xFFD449));
        Text& count = AddLabel(Place(scene, "Text_Demo", button, {0, 0}, {400, 140}), 64, TextAnchor::MiddleCenter);
        count.SetText("Taps: 0");
        auto& counter = button.AddComponent<DemoCounter>();
        counter.label = &count;
        button.GetComponent<Button>()->onClick.AddListener(&counter, &DemoCounter::OnClick_Count);

        // Labels that follow the language; the button below switches it.
        const std::pair<const char*, const char*> labels[] = {{"Label_Title", "UIText_Setting_Title"},
                                                              {"Label_Touch", "UIText_TouchToContinue"},
                                                              {"Label_Praise", "UIText_Ending2"}};
        float y = 700;
        for (auto [name, key] : labels) {
            GameObject& label = Place(scene, name, canvas, {1420, y}, {900, 80});
            AddLabel(label, 52, TextAnchor::MiddleCenter).color = Color::FromHex(0x3A3A55);
            label.AddComponent<Localization_UIText>().key = key;
            y += 80;
        }
        GameObject& language = AddButton(scene, "Button_Language", canvas, {1420, 970}, {480, 120},
                                         Color::FromHex(0xFF7A59));
        Text& languageText = AddLabel(Place(scene, "Text_Language", language, {0, 0}, {460, 110}), 52,
                                      TextAnchor::MiddleCenter);
        languageText.color = Color::FromHex(0xFFFFFF);
        language.GetComponentInChildren<Text>()->Owner().AddComponent<Localization_UIText>().key =
            "UIText_Setting_Language";
        auto& switcher = language.AddComponent<DemoLanguageSwitch>();
        language.GetComponent<Button>()->onClick.AddListener(&switcher, &DemoLanguageSwitch::OnClick_NextLanguage);
    });
}
