/*
 * Lays a word out over the row of blanks and opens its missing letters one by one. Init hides the
 * blanks and Layout fills them, queueing the open ones from left to right with the first in
 * `curBlank`. Each OpenBlank reveals that one and moves on to the next. After the last, a MATCH
 * word is spoken at once, while other types first drop the boxes, pulse the letters and play the
 * effect.
 */
#include "quiz/Blank_Manager.h"

#include "content/AudioFX_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

namespace {
void PlayEffect(const std::shared_ptr<AudioClip>& clip) {
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayOneShot(clip, 1);
}
}  // namespace

// Collected once and kept, so a blank's place in the list is its position in the word; while none
// is found, each call searches again.
const std::vector<Ref<Blank>>& Blank_Manager::Blanks() {
    if (blanks.empty())
        for (Blank* blank : Owner().GetComponentsInChildren<Blank>()) blanks.emplace_back(blank);
    return blanks;
}

std::string Blank_Manager::Word() const {
    std::string word;
    for (const std::string& letter : quiz) word += letter;
    return word;
}

void Blank_Manager::SetFields() {
    if (GameObject* shiny = OwnerScene().Find("ShinyEffect")) particle_Correct = shiny->GetComponent<ParticleSystem>();
    correct_FX = Resources::Load<AudioClip>("Audio_FX/sfx_getAnswer");
    blankOpen_FXs.clear();
    // Loaded from 6 down to 1, so the index is the number of blanks still waiting: with three open
    // positions the indexes 2, 1, 0 play sounds 4, 5, 6, and the last letter always gets sound 6.
    for (int n = 6; n >= 1; --n)
        blankOpen_FXs.push_back(Resources::Load<AudioClip>("Audio_FX/sfx_blankOpen" + std::to_string(n)));
}

void Blank_Manager::Init(const std::vector<std::string>& quiz, const std::vector<std::string>& answers,
                         QuizType quiz_type) {
    type = quiz_type;
    this->quiz = quiz;
    for (const Ref<Blank>& blank : Blanks())
        if (blank) blank->Owner().SetActive(false);
    Layout(answers);
}

// Keeps the type of the earlier Init, and also stops the pulse that a finished word left running.
void Blank_Manager::Init(const std::vector<std::string>& quiz, const std::vector<std::string>& answers) {
    this->quiz = quiz;
    for (const Ref<Blank>& blank : Blanks()) {
        if (!blank) continue;
        blank->Owner().SetActive(false);
        blank->StopTextAnimation();
    }
    Layout(answers);
}

void Blank_Manager::Layout(const std::vector<std::string>& answers) {
    blanks_ans.clear();
    curBlank.Reset();
    // `answers` may be shorter than `quiz`; the positions beyond its end count as given.
    for (std::size_t i = 0; i < quiz.size(); ++i)
        InstantiateBlanks(static_cast<int>(i), quiz[i], i < answers.size() ? answers[i] : std::string());
    if (blanks_ans.empty()) {
        Log::Error("Question \"" + Word() + "\" has no open position; no letter can be found");
        return;
    }
    // The current blank is taken out of the queue, so `blanks_ans` holds only those after it;
    // OpenBlank relies on this to choose the sound and to notice the end.
    curBlank = blanks_ans.front();
    blanks_ans.pop_front();
}

void Blank_Manager::InstantiateBlanks(int index, const std::string& quiz, const std::string& answer) {
    if (static_cast<std::size_t>(index) >= Blanks().size()) {
        Log::Error("Question \"" + Word() + "\" has more positions than the " + std::to_string(Blanks().size()) +
                   " blanks; position " + std::to_string(index) + " is left out");
        return;
    }
    Blank* blank = Blanks()[index].Get();
    if (!blank) return;
    if (quiz.empty()) {
        blank->Owner().SetActive(false);
        return;
    }
    blank->Owner().SetActive(true);
    // A non-empty answer makes the position open: quiz c, a, t with answers "", a, "" gives c and
    // t and leaves the middle blank to find. Word still joins the quiz letters, so those must
    // spell the whole word.
    if (!answer.empty()) {
        blank->Set(true, answer, type);
        blanks_ans.emplace_back(blank);
    } else {
        blank->Set(false, quiz, type);
    }
}

void Blank_Manager::OpenBlank() {
    if (!curBlank) {
        Log::Error("Question \"" + Word() + "\": a letter arrived but no blank waits for one");
        return;
    }
    curBlank->OpenAnswer();
    std::size_t waiting = blanks_ans.size();
    if (waiting < blankOpen_FXs.size())
        PlayEffect(blankOpen_FXs[waiting]);
    else
        Log::Error("Question \"" + Word() + "\" has more open positions than the " +
                   std::to_string(blankOpen_FXs.size()) + " opening sounds; this one opens silently");
    if (!blanks_ans.empty()) {
        curBlank = blanks_ans.front();
        blanks_ans.pop_front();
        return;
    }
    if (type == QuizType::MATCH) {
        tts = Word();
        StartRoutine(SpeakWord());
    } else {
        OffBlanksImage();
    }
}

void Blank_Manager::OffBlanksImage() {
    for (const Ref<Blank>& blank : Blanks()) {
        // Positions the word does not use are inactive and are passed over.
        if (!blank || !blank->IsActiveAndEnabled()) continue;
        if (Image* box = blank->ImgBlank()) box->SetEnabled(false);
        blank->PlayTextAnimation();
    }
    Invoke("InvokeParticlePlay", 0.75f, this, &Blank_Manager::InvokeParticlePlay);
}

void Blank_Manager::InvokeParticlePlay() {
    if (particle_Correct) particle_Correct->Play();
    PlayEffect(correct_FX);
    StartRoutine(SpeakWord());
}

// Speaks the word twice, the second time 1.5 after the first. PlayTTS reads `tts` at each call, so
// the word is set before the first wait.
Routine Blank_Manager::SpeakWord() {
    tts = Word();
    co_await Wait(1.0);
    PlayTTS();
    co_await Wait(1.5);
    PlayTTS();
    co_await Wait(0.5);
}

void Blank_Manager::PlayTTS() {
    std::string path = "TTS/" + tts;
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(path);
    if (!clip) Log::Info(path);
    PlayEffect(clip);
}
