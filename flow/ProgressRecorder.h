#pragma once
#include "engine/core/Component.h"
#include "quiz/QuizListener.h"

class Quiz;

// Writes what the child does in a mission into the progress record: the
// mission manager hands it each quiz it starts, and the quiz's round tells
// it every question, tap and help as they happen. Refused taps (the game was
// busy) are no answers and are not kept.
class ProgressRecorder : public Component, public QuizListener {
public:
    void Listen(Quiz& quiz, int missionNumber);
    void MissionWon();
    void MissionLeft();

    void QuestionAsked(const QuizRound::Question& question, double time) override;
    void Tapped(const QuizRound::Question& question, const QuizRound::Tap& tap) override;
    void HelpGiven(const QuizRound::Question& question, QuizRound::Help help, const std::string& letter,
                   double time) override;
};
