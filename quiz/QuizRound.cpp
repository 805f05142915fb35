/*
 * Steps through a question's open positions: Ask lists the non-empty entries of `answer`, `next`
 * points into that list, and a right tap in TakeTap moves it on until it passes the end, which is
 * what solved means. The help state belongs to one letter, so StartLetter clears it for each new
 * one. PromptDue stays false until StartHint has run, and it only answers: GivePrompt does the
 * counting.
 */
#include "quiz/QuizRound.h"

#include <algorithm>

#include "engine/time/Clock.h"
#include "quiz/QuizListener.h"

std::string QuizRound::Question::Item() const {
    if (kind == QuizType::MATCH) return answer.empty() ? std::string() : answer.front();
    std::string word;
    for (const std::string& letter : quiz) word += letter;
    return word;
}

void QuizRound::Ask(Question asked, std::vector<std::string> shown, int standingBlock, double time) {
    question = std::move(asked);
    this->asked = true;
    dealt = std::move(shown);
    standing = standingBlock;
    openPositions.clear();
    for (std::size_t i = 0; i < question.answer.size(); ++i)
        if (!question.answer[i].empty()) openPositions.push_back(static_cast<int>(i));
    next = 0;
    taps.clear();
    StartLetter();
    if (QuizListener* heard = Listener()) heard->QuestionAsked(question, time);
}

void QuizRound::Reset() {
    // The owner handle and the plain pointer are carried over together, since Listener() tests the
    // first before it hands out the second.
    QuizRound fresh;
    fresh.listenerOwner = listenerOwner;
    fresh.listener = listener;
    *this = std::move(fresh);
}

const std::string& QuizRound::LetterToFind() const {
    static const std::string none;
    return asked && next < openPositions.size() ? question.answer[openPositions[next]] : none;
}

QuizRound::Tap QuizRound::TakeTap(int block, bool characterBusy, double time) {
    Tap tap;
    tap.block = block;
    tap.time = time;
    bool known = block >= 0 && static_cast<std::size_t>(block) < dealt.size();
    if (known) tap.letter = dealt[block];
    // Before the first question or after Close the tap goes back as Refused, neither recorded nor
    // told; one refused because the character is busy is both.
    if (!Running()) return tap;
    if (TakesTaps(characterBusy)) {
        // Set for a wrong tap too, as the character jumps either way; HintBlock then skips this
        // block.
        standing = block;
        if (known && !tap.letter.empty() && tap.letter == LetterToFind()) {
            tap.verdict = Verdict::Right;
            tap.position = openPositions[next];
            // The letter leaves the block for its blank.
            dealt[block].clear();
            // The position is read before this step and Solved() after it.
            ++next;
            tap.solvesQuestion = Solved();
            StartLetter();
        } else {
            tap.verdict = Verdict::Wrong;
            if (HintShown()) lastTapSinceHint = time;
        }
    }
    taps.push_back(tap);
    if (QuizListener* heard = Listener()) heard->Tapped(question, tap);
    return tap;
}

const QuizRound::Tap* QuizRound::LastTaken() const {
    // The pointer leads into `taps`, so it must not be kept past the next TakeTap or Ask.
    for (auto tap = taps.rbegin(); tap != taps.rend(); ++tap)
        if (tap->verdict != Verdict::Refused) return &*tap;
    return nullptr;
}

void QuizRound::StartLetter() {
    hintAt = -1;
    prompts = 0;
    lastPrompt = Never;
    lastTapSinceHint = Never;
}

void QuizRound::StartHint(double time) {
    if (LetterToFind().empty()) return;
    hintAt = time;
    if (QuizListener* heard = Listener()) heard->HelpGiven(question, Help::Glow, LetterToFind(), time);
}

int QuizRound::HintBlock() const {
    const std::string& letter = LetterToFind();
    if (letter.empty()) return -1;
    for (std::size_t i = 0; i < dealt.size(); ++i)
        if (static_cast<int>(i) != standing && dealt[i] == letter) return static_cast<int>(i);
    return -1;
}

bool QuizRound::PromptDue(double time) const {
    if (!HintShown() || prompts >= MaxPrompts || LetterToFind().empty()) return false;
    // Starting one interval early makes the first prompt due with the glow: a glow at 20 gives 10
    // + 10 = 20. After that prompt, a wrong tap at 26 puts the second off from 30 to 36.
    double since = prompts == 0 ? hintAt - PromptInterval : lastPrompt;
    return Clock::IsDue(time, std::max(since, lastTapSinceHint) + PromptInterval);
}

void QuizRound::GivePrompt(double time) {
    ++prompts;
    lastPrompt = time;
    if (QuizListener* heard = Listener()) heard->HelpGiven(question, Help::SpokenPrompt, LetterToFind(), time);
}
