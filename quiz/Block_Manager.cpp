#include "quiz/Block_Manager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Random.h"

namespace {
std::string WithCase(const std::string& letter, int (*change)(int)) {
    std::string changed = letter;
    for (char& c : changed) c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return changed;
}

void RemoveFirst(std::vector<std::string>& pool, const std::string& letter) {
    if (auto found = std::find(pool.begin(), pool.end(), letter); found != pool.end()) pool.erase(found);
}
}  // namespace

PimoController& Block_Manager::Pimo() {
    if (!tc) tc = OwnerScene().FindObjectOfType<PimoController>();
    if (!tc) throw std::logic_error("The mission has no PimoController for the blocks");
    return *tc;
}

void Block_Manager::SetFields() {
    blocks.clear();
    for (Block* block : OwnerScene().FindObjectsOfType<Block>()) blocks.emplace_back(block);
    first = true;
    changing = false;
}

void Block_Manager::Init(const std::vector<std::string>& answers, Letters alphabet, Callback<bool> OnComplete) {
    if (answers.empty()) {
        OnComplete(false);
        return;
    }
    question.clear();
    for (const std::string& letter : answers) question += letter.empty() ? "_" : letter;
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
            first = false;
        }
    }
    changing = false;
    this->answers.clear();
    this->OnComplete = std::move(OnComplete);
    for (const std::string& letter : answers)
        if (!letter.empty()) this->answers.push_back(letter);
    SettingBlocks(alphabet);
    GoNextQuiz();
}

std::vector<std::string> Block_Manager::MakeCandidate(Letters alphabet) {
    std::vector<std::string> list;
    std::vector<std::string> pool(alphabet.begin(), alphabet.end());
    bool bothCases = SaveConstData::IsAlphabet(alphabet);
    for (const std::string& letter : answers) {
        list.push_back(letter);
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
        pool.erase(pool.begin() + j);
    }
    return list;
}

void Block_Manager::SettingBlocks(Letters alphabet) {
    std::vector<std::string> candidates = MakeCandidate(alphabet);
    Block* standing = Pimo().CurBlock.Get();
    for (const Ref<Block>& ref : blocks) {
        Block* block = ref.Get();
        if (!block) continue;
        if (block == standing) {
            block->ResetColor();
            continue;
        }
        std::string letter;
        if (!candidates.empty()) {
            int j = Random::Range(0, static_cast<int>(candidates.size()));
            letter = candidates[j];
            candidates.erase(candidates.begin() + j);
        }
        block->Set(Callback<Block&>(this, &Block_Manager::OnClickBlock), letter);
    }
    if (!candidates.empty())
        Log::Error("Question \"" + question + "\" has more letters than the " + std::to_string(blocks.size()) +
                   " blocks can show beside the character's; " + std::to_string(candidates.size()) + " are left out");
}

void Block_Manager::GoNextQuiz() {
    CancelInvoke("TimeOver");
    if (answers.empty()) {
        Log::Error("Question \"" + question + "\" has no letter to find");
        curAnswer.clear();
        return;
    }
    curAnswer = answers.front();
    answers.pop_front();
    for (const Ref<Block>& block : blocks) {
        if (block && block->Letter() == curAnswer) {
            answerBlock = block;
            Invoke("TimeOver", 5.0f, this, &Block_Manager::TimeOver);
            return;
        }
    }
}

void Block_Manager::TimeOver() {
    if (answerBlock) answerBlock->Change2HintColor();
}

void Block_Manager::OnClickBlock(Block& block) {
    if (!Pimo().animation_end) return;
    Pimo().Move(block);
    if (!CheckAnswer(block)) return;
    if (!answers.empty()) {
        GoNextQuiz();
        return;
    }
    CancelInvoke("TimeOver");
    changing = true;
    OnComplete(true);
}

bool Block_Manager::CheckAnswer(Block& select) {
    if (curAnswer.empty() || select.Letter() != curAnswer) return false;
    select.ResetColor();
    return true;
}

std::string Block_Manager::LetterToTap() const { return first || changing ? std::string() : curAnswer; }

bool Block_Manager::TakesTaps() { return !first && !changing && Pimo().animation_end; }

std::vector<Block_Manager::BlockView> Block_Manager::Blocks() const {
    std::vector<BlockView> views;
    for (const Ref<Block>& block : blocks)
        if (block) views.push_back({&block->Owner(), block->Letter()});
    return views;
}
