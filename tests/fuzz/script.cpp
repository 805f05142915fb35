// Automation scripts, run on a small scene: a button with a label, a blocker.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
void Build(Scene& scene) {
    EventSystem::Install(scene);
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.Transform().pivot = {0, 0};
    canvas.Transform().size = {1920, 1080};
    GameObject& button = scene.CreateObject("Button Go", &canvas);
    button.Transform().localPosition = {500, 500};
    button.Transform().size = {200, 120};
    button.AddComponent<Image>();
    Button& go = button.AddComponent<Button>();
    Text* labelText = nullptr;
    GameObject& label = scene.CreateObject("Label", &button);
    labelText = &label.AddComponent<Text>();
    labelText->SetText("가나 Go");
    labelText->raycastTarget = false;
    go.onClick.AddListener(&go, [labelText] { labelText->SetText(labelText->GetText() + "!"); });
    GameObject& blocker = scene.CreateObject("Blocker", &canvas);
    blocker.Transform().size = {1920, 1080};
    blocker.AddComponent<Image>().color.a = 0;
    blocker.AddComponent<CanvasGroup>().blocksRaycasts = false;
}

// Long waits are valid and only slow; their bounds are checked by the unit tests.
bool AsksForLongRuns(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command, amount;
        words >> command >> amount;
        if ((command == "wait" || command == "frames") && std::strtod(amount.c_str(), nullptr) > 10) return true;
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (AsksForLongRuns(text)) return -1;  // not kept in the corpus
    Engine engine;                         // a run of its own: a `quit` in one input does not end the next
    Log::SetEcho(false);
    Scene& scene = engine.ActiveScene();
    Build(scene);
    ScriptRunner runner(scene);
    std::istringstream script(text);
    std::ostringstream out;
    const int status = runner.Run(script, out);
    if (status != 0 && status != 1) std::abort();
    // Every output line is JSON (the strict parser also refuses invalid UTF-8).
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        if (!nlohmann::json::accept(line)) std::abort();
    return 0;
}
