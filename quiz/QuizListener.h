#pragma once
#include <string>

#include "quiz/QuizRound.h"

// Hears what happens in a quiz, as it happens, on the main thread: a
// recorder of the child's progress, for one. Derive from it and from an
// engine object (usually a component), and give it to the round with
// `QuizRound::SetListener(this)` (a running quiz's round is `Quiz::Round()`):
// the round holds a handle to that owner and stops telling once it is gone.
// Times are the scene clock's, in seconds. Every call has a default that
// does nothing.
class QuizListener {
public:
    virtual ~QuizListener() = default;

    // A question is on the board and its blocks are dealt: `question.kind`
    // the mission's kind, `question.Item()` the letter or the word.
    virtual void QuestionAsked(const QuizRound::Question& /*question*/, double /*time*/) {}

    // Every tap on a letter block while a question runs, with its verdict:
    // Right (the tap finds the letter to find: `position` is the blank it
    // fills, `solvesQuestion` marks the question's last letter), Wrong (the
    // character jumps there and is sad), or Refused (the character was
    // jumping or reacting, or the question had just been solved: nothing
    // happens but a soft answer from the block).
    virtual void Tapped(const QuizRound::Question& /*question*/, const QuizRound::Tap& /*tap*/) {}

    // Help for `letter`, the letter to find: Glow when its block starts to
    // glow (5 s without finding it), SpokenPrompt each time the character
    // says it.
    virtual void HelpGiven(const QuizRound::Question& /*question*/, QuizRound::Help /*help*/,
                           const std::string& /*letter*/, double /*time*/) {}
};
