/*
 * Forwards the events of a mission to the shared ProgressRecord and keeps no state of its own.
 * Listen comes first, opening the mission in the record and subscribing to the quiz's round.
 * MissionWon and MissionLeft end it there, with true for a win and false for a mission left.
 */
#include "flow/ProgressRecorder.h"

#include "content/ProgressRecord.h"
#include "quiz/Quiz.h"

void ProgressRecorder::Listen(Quiz& quiz, int missionNumber) {
    // Opened before the listener is attached, so the first question reported already has a mission
    // to belong to.
    ProgressRecord::Instance().MissionStarted(missionNumber);
    quiz.Round().SetListener(this);
}

void ProgressRecorder::MissionWon() { ProgressRecord::Instance().MissionEnded(true); }

void ProgressRecorder::MissionLeft() { ProgressRecord::Instance().MissionEnded(false); }

void ProgressRecorder::QuestionAsked(const QuizRound::Question& question, double) {
    ProgressRecord::Instance().QuestionAsked(question.Item());
}

void ProgressRecorder::Tapped(const QuizRound::Question&, const QuizRound::Tap& tap) {
    if (tap.verdict == QuizRound::Verdict::Refused) return;
    ProgressRecord& record = ProgressRecord::Instance();
    record.Tapped(tap.letter, tap.verdict == QuizRound::Verdict::Right);
    // The solving tap is recorded as an answer first, and only then is the question marked solved.
    if (tap.solvesQuestion) record.QuestionSolved();
}

void ProgressRecorder::HelpGiven(const QuizRound::Question&, QuizRound::Help help, const std::string&, double) {
    ProgressRecord::Instance().HelpGiven(help == QuizRound::Help::Glow ? ProgressRecord::Help::Glow
                                                                       : ProgressRecord::Help::Prompt);
}
