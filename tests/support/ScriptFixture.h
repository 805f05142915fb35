#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/ScriptRunner.h"

// Drives a scene through the automation commands in-process and hands back
// each command's reply parsed, so end-to-end tests check timings, texts and
// sounds in C++:
//
//     ScriptFixture play(session.Runner());
//     play.Tap("Button_Demo");
//     play.Wait(0.5);
//     EXPECT_EQ(play.State("Text_Demo")["text"], "Taps: 1");
//     auto sounds = play.Run("audio-log")["entries"];
//
// Tap, Wait and State fail the test when the command fails; Run returns
// any reply as it is, {"ok": false, "error": ...} included.
class ScriptFixture {
public:
    explicit ScriptFixture(ScriptRunner& runner) : runner(runner) {}

    nlohmann::json Run(const std::string& line) {
        std::istringstream in(line + "\n");
        std::ostringstream out;
        runner.Run(in, out);
        std::string reply = out.str();
        if (reply.empty()) return nlohmann::json::object();  // a blank line or a comment
        return nlohmann::json::parse(reply.substr(0, reply.find('\n')));
    }

    nlohmann::json Tap(const std::string& name) { return Expect("tap " + name); }
    nlohmann::json Wait(double seconds) {
        std::ostringstream line;
        line.precision(17);
        line << "wait " << seconds;
        return Expect(line.str());
    }
    nlohmann::json State(const std::string& name) { return Expect("state " + name); }

private:
    ScriptRunner& runner;

    nlohmann::json Expect(const std::string& line) {
        nlohmann::json reply = Run(line);
        if (reply.value("ok", false) != true) ADD_FAILURE() << line << ": " << reply.dump();
        return reply;
    }
};
