/*
 * Keeps a process-wide map from command name to factory; AddTo calls each factory with the
 * runner's scene and adds the resulting command to that runner.
 */
#include "engine/automation/ScriptCommands.h"

#include <map>

namespace {
std::map<std::string, ScriptCommands::Factory>& Registry() {
    static std::map<std::string, ScriptCommands::Factory> registry;
    return registry;
}
}  // namespace

void ScriptCommands::Register(const std::string& name, Factory factory) { Registry()[name] = std::move(factory); }

void ScriptCommands::AddTo(ScriptRunner& runner, Scene& scene) {
    for (auto& [name, factory] : Registry()) runner.AddCommand(name, factory(scene));
}
