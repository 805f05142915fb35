/*
 * Adds the game's commands to the script runner: two report the state of the quiz and the progress
 * record, and one answers the grown-up's check. Each registration supplies a function that makes
 * the command for a given scene; wrong arguments or a check that is not asking raise ScriptError.
 */
#include "app/GameCommands.h"

#include <string>
#include <vector>

#include "content/ProgressRecord.h"
#include "engine/automation/ScriptCommands.h"
#include "engine/core/Scene.h"
#include "online/ParentalGate.h"
#include "quiz/Quiz.h"

namespace {
const char* KindName(Quiz::Type kind) {
    switch (kind) {
        case Quiz::Type::MATCH: return "MATCH";
        case Quiz::Type::WORDHARD: return "WORDHARD";
        case Quiz::Type::NUMBER: return "NUMBER";
        case Quiz::Type::WORDEASY: return "WORDEASY";
    }
    return "";
}
}  // namespace

nlohmann::json DescribeQuiz(Scene& scene) {
    Quiz* quiz = scene.FindObjectOfType<Quiz>();
    // No quiz is a normal answer, not an error, so a script can ask at any time.
    if (!quiz) return {{"kind", nullptr}};
    Quiz::View view = quiz->CurrentView();
    nlohmann::json blocks = nlohmann::json::array();
    for (const auto& block : view.blocks)
        blocks.push_back({{"path", block.object ? block.object->Path() : ""}, {"letter", block.letter}});
    return {{"kind", KindName(view.kind)}, {"remaining", view.quizCount}, {"question", view.questionNumber},
            {"quiz", view.quiz},           {"answer", view.answer},       {"current", view.letterToTap},
            {"accepting", view.takesTaps}, {"ended", view.ended},         {"blocks", blocks}};
}

void RegisterGameCommands() {
    // The returned command keeps a reference to the scene, so the scene must outlive it. The quiz
    // itself is looked up on each call.
    ScriptCommands::Register("quiz", [](Scene& scene) -> ScriptRunner::Command {
        return [&scene](const std::vector<std::string>& arguments) {
            if (!arguments.empty()) throw ScriptError("usage: quiz");
            return DescribeQuiz(scene);
        };
    });
    ScriptCommands::Register("progress", [](Scene&) -> ScriptRunner::Command {
        return [](const std::vector<std::string>& arguments) {
            if (!arguments.empty()) throw ScriptError("usage: progress");
            return ProgressRecord::Instance().Summary();
        };
    });
    ScriptCommands::Register("gate", [](Scene& scene) -> ScriptRunner::Command {
        return [&scene](const std::vector<std::string>& arguments) {
            if (arguments.size() != 1 || (arguments[0] != "pass" && arguments[0] != "cancel"))
                throw ScriptError("usage: gate pass|cancel");
            ParentalGate* gate = scene.FindObjectOfType<ParentalGate>();
            if (!gate || !gate->IsAsking()) throw ScriptError("no grown-up's check is asking");
            // Copied before the check is answered, so the reply names the address that was
            // pending, whatever Pass or Close does to it.
            const std::string url = gate->PendingURL();
            const bool pass = arguments[0] == "pass";
            if (pass)
                gate->Pass();
            else
                gate->Close();
            return nlohmann::json{{"url", url}, {"passed", pass}};
        };
    });
}
