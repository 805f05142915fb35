#include "app/HeadlessSession.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"

HeadlessSession::HeadlessSession(Scene& scene) : scene(scene), runner(scene) {
    runner.AddCommand("audio-log", [](const std::vector<std::string>& arguments) {
        if (!arguments.empty()) throw ScriptError("usage: audio-log");
        return nlohmann::json{{"entries", nlohmann::json(AudioMixer::Instance().log.Entries())}};
    });
}

int HeadlessSession::Run(std::istream& script, std::ostream& out) { return runner.Run(script, out); }
