/*
 * Builds a button whose root carries the picture, the button and the counter together, while the
 * label is a child the counter writes to. Key and label are set before the listener is attached,
 * so a tap finds both.
 */
#include "scene/DemoCounterButton.h"

#include "scene/DemoCounter.h"
#include "scene/SceneKit.h"

ObjectTemplate DemoCounterButton() {
    return {"Button_Demo", [](GameObject& root) {
                Layout::Centered({0, 0}, {420, 160}).ApplyTo(root.Transform());
                root.AddComponent<Image>().color = Color::FromHex(0xFFD449);
                Button& button = root.AddComponent<Button>();
                auto& counter = root.AddComponent<DemoCounter>();
                counter.key = "UIText_Demo_Taps";
                counter.label = MakeLabel(root, "Text_Demo", Layout::Centered({0, 0}, {400, 140}), "", {.fontSize = 64});
                button.onClick.AddListener(&counter, &DemoCounter::OnClick_Count);
            }};
}
