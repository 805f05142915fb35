/*
 * Ties an automation script runner to the engine's active scene and adds two commands that need
 * app-level objects, one for the audio log and one for screenshots. Wrong arguments and failed
 * writes end in a ScriptError; success gives back JSON.
 */
#include "app/HeadlessSession.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasRenderer.h"

HeadlessSession::HeadlessSession(Engine& engine) : scene(engine.ActiveScene()), runner(scene) {
    runner.AddCommand("audio-log", [](const std::vector<std::string>& arguments) {
        if (!arguments.empty()) throw ScriptError("usage: audio-log");
        return nlohmann::json{{"entries", nlohmann::json(AudioMixer::Instance().log.Entries())}};
    });
    runner.AddCommand("screenshot", [this](const std::vector<std::string>& arguments) {
        if (arguments.size() != 1 || !arguments[0].ends_with(".png")) throw ScriptError("usage: screenshot FILE.png");
        // Headless runs draw only for screenshots, so the renderer is made on first use.
        if (!screenshotRenderer && !renderer) renderer = CanvasRenderer::CreateOffscreen();
        // A renderer given through SetScreenshotRenderer wins, even when an offscreen one was made
        // earlier.
        CanvasRenderer* drawer = screenshotRenderer ? screenshotRenderer : renderer.get();
        if (!drawer || !drawer->SaveScreenshot(this->scene, arguments[0]))
            throw ScriptError("could not write \"" + arguments[0] + "\" (see the log)");
        return nlohmann::json{{"file", arguments[0]}};
    });
}

// Defined here because deleting the unique_ptr's CanvasRenderer needs its full type, which the
// header only declares.
HeadlessSession::~HeadlessSession() = default;

int HeadlessSession::Run(std::istream& script, std::ostream& out) { return runner.Run(script, out); }
