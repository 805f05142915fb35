/*
 * Lays out a single canvas with pictures, two greetings, a looping figure, fireworks, the tap
 * counter and a button that changes the language. Event handling and the figures' sprite resolver
 * are installed first, then the objects are made inside one Build call. The order in which they
 * are made on the canvas is also the order in which they are drawn, so the sky comes first.
 */
#include "scene/DemoScene.h"

#include "content/CSVDatas_Localization.h"
#include "content/ParticlePresets.h"
#include "engine/core/Scene.h"
#include "engine/figure/FigureView.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/EventSystem.h"
#include "scene/DemoCounterButton.h"
#include "scene/DemoLanguageSwitch.h"
#include "scene/SceneKit.h"

void BuildDemoScene(Scene& scene) {
    EventSystem::Install(scene);
    SkeletalFigure::InstallSpriteResolver();
    scene.Build([&] {
        GameObject& canvas = MakeCanvas(scene);
        MakeImage(canvas, "Image_Background", Layout::Fill(), Color::FromHex(0x8FD3FF));
        // Along the bottom edge, as wide as the canvas whatever its width.
        MakeImage(canvas, "Image_Grass",
                  {.position = {0, 0}, .size = {0, 180}, .anchorMin = Corner::BottomLeft, .anchorMax = Corner::BottomRight,
                   .pivot = Corner::Bottom},
                  Color::FromHex(0x7BD389));
        MakeSprite(canvas, "Image_Cloud", Layout::Centered({190, 390}, {320, 160}), "Atlas/UI", "cloud");

        // The greeting twice: in Korean always, to show off Hangul, and in the current language.
        Text& korean = MakeLabel(canvas, "Text_Korean", Layout::Centered({-420, 420}, {900, 120}), "",
                                 {.fontSize = 72});
        // The text is taken straight from the row's Korean column, not from the current language.
        // If the table has no such row, the label keeps the text it was made with.
        if (auto row = CSVDatas_Localization::Find_key("UIText_Demo_Hello")) korean.SetText(row->Korean);
        MakeLabel(canvas, "Text_English", Layout::Centered({-420, 300}, {900, 100}), "UIText_Demo_Hello",
                  {.fontSize = 60});

        MakeSprite(canvas, "Image_Star", Layout::Centered({-760, 60}, {200, 200}), "Atlas/UI", "star");
        MakeSprite(canvas, "Button_Setting", Layout::Pinned(Corner::TopRight, {-40, -40}, {160, 160}), "Atlas/UI",
                   "icon_gear");

        // PIMO hops on the spot: jump, land, jump again.
        auto& pimo = MakeRect(canvas, "Figure_PIMO", Layout::Centered({-400, -360}, {300, 300}))
                         .AddComponent<FigureView>();
        pimo.skeletonData = Resources::Load<SkeletonData>("Figures/PIMO");
        pimo.startingAnimation = "jump";
        pimo.startingLoop = true;

        GameObject& fireworks = MakeRect(canvas, "Particle_Fireworks", Layout::Centered({490, 210}, {10, 10}));
        ConfigureFireworks(fireworks.AddComponent<ParticleSystem>());

        // The template builds its root at {0, 0}; the position set here, once the object exists,
        // replaces that.
        scene.Instantiate(DemoCounterButton(), &canvas).Transform().localPosition = {0, -20};

        // Labels that follow the language; the button below switches it.
        const std::pair<const char*, const char*> labels[] = {{"Label_Title", "UIText_Setting_Title"},
                                                              {"Label_Touch", "UIText_TouchToContinue"},
                                                              {"Label_Praise", "UIText_Ending2"}};
        // The three labels are centred at -160, -240 and -320. Each is 80 tall, so they touch
        // without overlapping. The last ends at -360, 10 units above the language button, whose
        // top is at -430 + 60 = -370.
        float y = -160;
        for (auto [name, key] : labels) {
            MakeLabel(canvas, name, Layout::Centered({460, y}, {900, 80}), key);
            y -= 80;
        }
        Button& language = MakeButton(canvas, "Button_Language", Layout::Centered({460, -430}, {480, 120}),
                                      Color::FromHex(0xFF7A59));
        // The caption is a child of the button and moves with it; 460 x 110 inside 480 x 120
        // leaves 10 units at each side and 5 above and below.
        MakeLabel(language.Owner(), "Text_Language", Layout::Centered({0, 0}, {460, 110}), "UIText_Setting_Language",
                  {.color = Color::FromHex(0xFFFFFF)});
        // The switch component sits on the button's own object, so the listener and the button
        // that calls it have the same owner.
        language.onClick.AddListener(&language.Owner().AddComponent<DemoLanguageSwitch>(),
                                     &DemoLanguageSwitch::OnClick_NextLanguage);
    });
}
