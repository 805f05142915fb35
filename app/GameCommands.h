#pragma once
#include <nlohmann/json.hpp>

class Scene;

// The game's own script commands, offered by every script runner made after
// RegisterGameCommands (the app calls it once at start):
//
//   quiz   the running quiz: its kind, the questions left, the question, the
//          letter to tap now, whether a tap would be taken, and the blocks
//          with their letters; {"kind": null} when no quiz runs.
//   progress
//          the progress record's summary: per letter and per word, times
//          asked, right first time, last seen; per day, minutes played.
//   gate pass|cancel
//          answers the grown-up's check that is asking: pass opens its
//          address (see `opened`), cancel closes it; an error when none asks.
void RegisterGameCommands();

// What `quiz` prints (without the common fields of every command).
nlohmann::json DescribeQuiz(Scene& scene);
