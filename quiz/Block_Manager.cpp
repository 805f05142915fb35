/*
 * Deals the letters of a question over the blocks, turns taps into jumps, and either moves on to
 * the next letter or reports the question solved. SetFields must run first, because it collects
 * the blocks. Init then deals through SettingBlocks and gives the round what each block shows;
 * from there on the round speaks of blocks by their index in `blocks`, so that list must not
 * change order during a quiz. GoNextQuiz starts the hint timer for each letter, and OnClickBlock
 * stops it once the question is solved.
 */
#include "quiz/Block_Manager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "content/AudioFX_Manager.h"
#include "content/Narration_Manager.h"
#include "content/SettingInfo.h"
#include "dialogs/MessageBox.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Random.h"

namespace {
std::string WithCase(const std::string& letter, int (*change)(int)) {
    std::string changed = letter;
    // The cast matters because toupper and tolower are undefined for negative char values.
    for (char& c : changed) c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return changed;
}

void RemoveFirst(std::vector<std::string>& pool, const std::string& letter) {
    // Takes out one copy at most; a letter the pool lacks changes nothing.
    if (auto found = std::find(pool.begin(), pool.end(), letter); found != pool.end()) pool.erase(found);
}
}  // namespace

PimoController& Block_Manager::Pimo() {
    if (!pimoCache) pimoCache = OwnerScene().FindObjectOfType<PimoController>();
    // Throws when there is none, so callers can use the reference unchecked.
    if (!pimoCache) throw std::logic_error("The mission has no PimoController for the blocks");
    return *pimoCache;
}

void Block_Manager::SetFields() {
    blocks.clear();
    for (Block* block : OwnerScene().FindObjectsOfType<Block>()) blocks.emplace_back(block);
    first = true;
    bump_FX = Resources::Load<AudioClip>("Audio_FX/sfx_bump");
    round.Reset();
    answerBlock.Reset();
}

double Block_Manager::Now() { return OwnerScene().clock.Time(); }

int Block_Manager::IndexOf(const Block& block) const {
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].Get() == &block) return static_cast<int>(i);
    return -1;
}

void Block_Manager::Init(const std::vector<std::string>& answers, Letters alphabet, Callback<bool> OnComplete) {
    // Keeps the kind and number of the question the round had last, and passes the same letters as
    // both quiz and answer.
    QuizRound::Question question{round.Asked().kind, round.Asked().number, answers, answers};
    Init(question, alphabet, std::move(OnComplete));
}

void Block_Manager::Init(const QuizRound::Question& asked, Letters alphabet, Callback<bool> OnComplete) {
    // Reports through the callback just passed in and leaves the blocks, the round and the stored
    // callback as they were.
    if (asked.answer.empty()) {
        OnComplete(false);
        return;
    }
    question.clear();
    // Empty entries are positions with nothing to find: {"", "a", ""} becomes "_a_".
    for (const std::string& letter : asked.answer) question += letter.empty() ? "_" : letter;
    if (first) {
        Pimo().SetFields();
        if (blocks.empty()) {
            Log::Error("Question \"" + question + "\": there are no blocks for the character to stand on");
        } else {
            Block& start = *blocks[Random::Range(0, static_cast<int>(blocks.size()))];
            // Bound like every other block, so a tap on it is a jump in place
            // from the very first question on.
            start.Set(Callback<Block&>(this, &Block_Manager::OnClickBlock), "");
            Pimo().Set(start);
            // Cleared only once the character stands somewhere, so with no blocks the next
            // question tries again.
            first = false;
        }
    }
    this->OnComplete = std::move(OnComplete);
    std::vector<std::string> answers;
    for (const std::string& letter : asked.answer)
        if (!letter.empty()) answers.push_back(letter);
    // Must follow the placing of the character, since the block it stands on gets no new letter.
    std::vector<std::string> shown = SettingBlocks(answers, alphabet);
    Block* standing = Pimo().CurBlock.Get();
    round.Ask(asked, std::move(shown), standing ? IndexOf(*standing) : -1, Now());
    GoNextQuiz();
}

// Puts the answers first, then fills up with random distractors to one less than the number of
// blocks, as the character's block is not dealt to. With 8 blocks and the answers "c" and "a", 5
// distractors are drawn. A letter that occurs twice in the answers is listed twice and so gets two
// blocks.
std::vector<std::string> Block_Manager::MakeCandidate(const std::vector<std::string>& answers, Letters alphabet) {
    std::vector<std::string> list;
    std::vector<std::string> pool(alphabet.begin(), alphabet.end());
    bool bothCases = SaveConstData::IsAlphabet(alphabet);
    for (const std::string& letter : answers) {
        list.push_back(letter);
        // Both cases leave the pool, so a question asking for "a" never offers "A" as a
        // distractor.
        if (bothCases) {
            RemoveFirst(pool, WithCase(letter, std::toupper));
            RemoveFirst(pool, WithCase(letter, std::tolower));
        } else {
            RemoveFirst(pool, letter);
        }
    }
    std::size_t wanted = blocks.empty() ? 0 : blocks.size() - 1;
    while (list.size() < wanted) {
        if (pool.empty()) {
            Log::Error("Question \"" + question + "\": the letter set runs out of distractors; " +
                       std::to_string(wanted - list.size()) + " blocks stay empty");
            break;
        }
        int j = Random::Range(0, static_cast<int>(pool.size()));
        list.push_back(pool[j]);
        // A drawn letter leaves the pool, so it cannot be drawn from the same entry again.
        pool.erase(pool.begin() + j);
    }
    return list;
}

std::vector<std::string> Block_Manager::SettingBlocks(const std::vector<std::string>& answers, Letters alphabet) {
    std::vector<std::string> candidates = MakeCandidate(answers, alphabet);
    Block* standing = Pimo().CurBlock.Get();
    std::vector<std::string> shown;
    // A new question starts with no block glowing, whatever the last one left.
    answerBlock.Reset();
    for (const Ref<Block>& ref : blocks) {
        Block* block = ref.Get();
        // Every block gets an entry, even an empty reference, so that positions in `shown` match
        // those in `blocks`.
        shown.emplace_back();
        if (!block) continue;
        block->ResetColor();
        if (block == standing) {
            // The character's block keeps its letter, and the round is told of it like the dealt
            // ones.
            shown.back() = block->Letter();
            continue;
        }
        std::string letter;
        if (!candidates.empty()) {
            int j = Random::Range(0, static_cast<int>(candidates.size()));
            letter = candidates[j];
            // Each candidate is placed once; when they run out, the remaining blocks show "".
            candidates.erase(candidates.begin() + j);
        }
        block->Set(Callback<Block&>(this, &Block_Manager::OnClickBlock), letter);
        shown.back() = letter;
    }
    if (!candidates.empty())
        Log::Error("Question \"" + question + "\" has more letters than the " + std::to_string(blocks.size()) +
                   " blocks can show beside the character's; " + std::to_string(candidates.size()) + " are left out");
    return shown;
}

void Block_Manager::GoNextQuiz() {
    // Drops the previous letter's timer, so the 5 s start anew with this letter.
    CancelInvoke("TimeOver");
    const std::string& letter = round.LetterToFind();
    if (letter.empty()) {
        Log::Error("Question \"" + question + "\" has no letter to find");
        return;
    }
    const std::vector<std::string>& shown = round.Dealt();
    // The timer is set only if some block was dealt the letter; otherwise there would be nothing
    // to light up.
    if (std::find(shown.begin(), shown.end(), letter) != shown.end())
        Invoke("TimeOver", 5.0f, this, &Block_Manager::TimeOver);
}

void Block_Manager::TimeOver() {
    round.StartHint(Now());
    ShowHint();
    promptOn = SettingInfo::Instance().Load_SpokenPromptState();
    // Tries at once, so the voice can start together with the glow; if something holds it back,
    // Update keeps trying.
    TrySpokenPrompt();
}

void Block_Manager::Update() { TrySpokenPrompt(); }

void Block_Manager::TrySpokenPrompt() {
    // Each of these early returns leaves the round untouched, so the prompt stays due. GivePrompt
    // records it only after the voice was asked to play.
    if (!promptOn || !round.PromptDue(Now()) || !Pimo().animation_end) return;
    AudioFX_Manager* effects = AudioFX_Manager::Instance();
    Narration_Manager* narration = Narration_Manager::Instance();
    if (!effects || !narration || !effects->IsOn() || effects->VoiceSounding()) return;
    if (auto* box = OwnerScene().FindObjectOfType<MessageBox>(); box && box->IsOn()) return;
    narration->PlayAlphabetTTS(Pimo().character, round.LetterToFind());
    round.GivePrompt(Now());
}

void Block_Manager::ShowHint() {
    // Puts out the old glow first, so that at most one block is lit as the hint.
    ClearHint();
    int index = round.HintBlock();
    answerBlock = index >= 0 ? blocks[index].Get() : nullptr;
    if (answerBlock) answerBlock->Change2HintColor();
}

void Block_Manager::ClearHint() {
    if (Block* glowing = answerBlock.Get()) glowing->ResetColor();
    answerBlock.Reset();
}

void Block_Manager::OnClickBlock(Block& block) {
    if (!round.Running()) return;
    // The verdict has to come before Move, which clears `animation_end` and would make this very
    // tap look as if it came during a jump.
    QuizRound::Tap tap = round.TakeTap(IndexOf(block), !Pimo().animation_end, Now());
    if (tap.verdict == QuizRound::Verdict::Refused) {
        AnswerRefused(block);
        return;
    }
    Pimo().Move(block);
    // The character still jumps to a wrong block, but the glow and the timer carry on for the same
    // letter.
    if (tap.verdict == QuizRound::Verdict::Wrong) return;
    ClearHint();
    // With a letter on two blocks, the tapped one need not be the one that glowed, so it is reset
    // as well.
    block.ResetColor();
    if (!tap.solvesQuestion) {
        GoNextQuiz();
        return;
    }
    // A timer left running could light a hint during the pause before the next question.
    CancelInvoke("TimeOver");
    OnComplete(true);
}

void Block_Manager::AnswerRefused(Block& block) {
    block.Wobble();
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayOneShot(bump_FX, BumpVolume);
}

// Asked at the landing, when GoNextQuiz has already taken up the next letter. It therefore looks
// back at the last tap taken instead of comparing the block's letter with the one to find.
bool Block_Manager::LandsRight(const Block& block) const {
    const QuizRound::Tap* landing = round.LastTaken();
    return landing && landing->verdict == QuizRound::Verdict::Right && landing->block == IndexOf(block);
}

std::string Block_Manager::LetterToTap() const { return round.LetterToFind(); }

bool Block_Manager::TakesTaps() { return round.TakesTaps(!Pimo().animation_end); }

std::vector<Block_Manager::BlockView> Block_Manager::Blocks() const {
    std::vector<BlockView> views;
    for (const Ref<Block>& block : blocks)
        if (block) views.push_back({&block->Owner(), block->Letter()});
    return views;
}
