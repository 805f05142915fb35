#pragma once
#include <concepts>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "quiz/QuizType.h"

class QuizListener;

// One question of a quiz as plain data: what is asked, the letters dealt on
// the blocks (by block index), the letter to find now and the verdict of
// every tap, and the help given for the current letter. It alone decides
// whether a tap is right; the blocks, the blanks, the character and the
// flying letter show what it holds. No scene behind it: the blocks manager
// owns one and feeds it the taps with the clock's time.
class QuizRound {
public:
    enum class Verdict { Right, Wrong, Refused };
    enum class Help { Glow, SpokenPrompt };

    // The spoken prompt: at the glow, then again every 10 s without a tap.
    static constexpr int MaxPrompts = 3;
    static constexpr double PromptInterval = 10;

    struct Question {
        QuizType kind = QuizType::MATCH;
        int number = 0;  // 0-based within the quiz
        // Per position: the letter that belongs there, and the letter to
        // find there ("" where it is shown from the start).
        std::vector<std::string> quiz;
        std::vector<std::string> answer;

        // What the question teaches: the letter to find for the match kind,
        // the whole word (the concatenation of `quiz`) for the others.
        std::string Item() const;
    };

    struct Tap {
        int block = -1;
        std::string letter;  // what the block showed; "" for none
        Verdict verdict = Verdict::Refused;
        int position = -1;            // Right: the position of `quiz` it fills
        bool solvesQuestion = false;  // Right: it was the question's last letter
        double time = 0;
    };

    // A new question replaces the last one, with what each block shows
    // (by block index) and the block the character stands on: no letter
    // found yet, no help given. Told to the listener.
    void Ask(Question question, std::vector<std::string> shown, int standing, double time);
    // The quiz is over: taps are no longer taken nor answered.
    void Close() { closed = true; }
    // A new quiz: nothing asked, not closed; the listener stays.
    void Reset();
    // A question has been asked and the quiz is not over.
    bool Running() const { return asked && !closed; }

    // Decides a tap on `block` while Running. Refused while the character is
    // busy and between a solved question and the next; otherwise the
    // character jumps there, and it is right when the block shows the letter
    // to find (whose letter then leaves the block). Told to the listener.
    Tap TakeTap(int block, bool characterBusy, double time);

    const Question& Asked() const { return question; }
    // "" once the question is solved, or before the first.
    const std::string& LetterToFind() const;
    bool Solved() const { return asked && next >= openPositions.size(); }
    bool Closed() const { return closed; }
    // Whether a tap would be taken now (the character being idle or not).
    bool TakesTaps(bool characterBusy) const { return Running() && !Solved() && !characterBusy; }
    const std::vector<std::string>& Dealt() const { return dealt; }
    int Standing() const { return standing; }
    // The latest tap that was taken (not refused): the one the character
    // jumped for. Null before the first of the question.
    const Tap* LastTaken() const;
    const std::vector<Tap>& Taps() const { return taps; }

    // --- help for the current letter ---

    // The glow starts now. Told to the listener.
    void StartHint(double time);
    bool HintShown() const { return hintAt >= 0; }
    // The block the glow belongs on: the first block that shows the letter
    // to find and is not the one the character stands on or jumps to; -1
    // when there is none.
    int HintBlock() const;
    // Whether the next spoken prompt is due at `time`: the first with the
    // glow, each later one 10 s after the last prompt and after the last tap
    // taken, at most three per letter.
    bool PromptDue(double time) const;
    // The prompt has been spoken now. Told to the listener.
    void GivePrompt(double time);
    int PromptsGiven() const { return prompts; }

    // The one listener, held by a handle to its owner: once the owner is
    // destroyed nothing is told. Setting another replaces it; null clears it.
    template <class Owner>
    requires std::derived_from<Owner, Object> && std::derived_from<Owner, QuizListener>
    void SetListener(Owner* owner) {
        listenerOwner = owner;
        listener = owner;
    }

private:
    static constexpr double Never = -std::numeric_limits<double>::infinity();

    Question question;
    bool asked = false;
    bool closed = false;
    std::vector<int> openPositions;  // the positions to fill, in order
    std::size_t next = 0;            // index into openPositions of the letter to find
    std::vector<std::string> dealt;
    int standing = -1;
    std::vector<Tap> taps;

    double hintAt = -1;
    int prompts = 0;
    double lastPrompt = Never;
    double lastTapSinceHint = Never;

    Ref<Object> listenerOwner;
    QuizListener* listener = nullptr;

    QuizListener* Listener() const { return listenerOwner ? listener : nullptr; }
    void StartLetter();
};
