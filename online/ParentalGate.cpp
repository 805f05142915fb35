/*
 * Stands between an address, or a guarded in-game action, and its opening. Ask and AskFor each
 * clear the other's target, so one check guards one thing, and both go on to BeginAsking, which
 * resets the failure count, draws a question and opens the panel. Numeral taps then move `entered`
 * forward, replace the question or end the check. Passing, closing and failing too often all go
 * through Stop, which forgets the target.
 */
#include "online/ParentalGate.h"

#include <utility>

#include "content/AudioFX_Manager.h"
#include "content/LocalizationManager.h"
#include "engine/app/Application.h"
#include "engine/app/UrlOpener.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Random.h"

namespace {

void PlayClick() {
    if (AudioFX_Manager* fx = AudioFX_Manager::Instance()) fx->PlayButton_FX();
}

// Fills the first occurrence of `field`; a text without it comes back unchanged.
std::string Replace(std::string text, const std::string& field, const std::string& value) {
    if (auto at = text.find(field); at != std::string::npos) text.replace(at, field.size(), value);
    return text;
}

std::string NumberWord(int number) {
    return LocalizationManager::Instance().Get("UIText_Gate_Number" + std::to_string(number));
}

}  // namespace

void ParentalGate::OpenURL(const std::string& url) {
    // A refused address needs no grown-up; the application says why in the log.
    if (!UrlOpener::IsAllowed(url)) {
        Application::OpenURL(url);
        return;
    }
    ParentalGate* gate = Scene::Active().FindObjectOfType<ParentalGate>();
    if (gate && !gate->required) {
        Application::OpenURL(url);
        return;
    }
    if (!gate) {
        Log::Error("No grown-up's check in the scene; the address stays closed");
        return;
    }
    gate->Ask(url);
}

void ParentalGate::Ask(std::string url) {
    onPassed = {};
    pendingURL = std::move(url);
    BeginAsking();
}

void ParentalGate::AskFor(Callback<> passed) {
    pendingURL.clear();
    onPassed = std::move(passed);
    BeginAsking();
}

void ParentalGate::BeginAsking() {
    asking = true;
    failedEntries = 0;
    NewQuestion();
    Open();
}

void ParentalGate::Pass() {
    if (!IsAsking()) return;
    // Both targets are taken out before Stop clears them, and Stop runs before either is used, so
    // a callback that starts a new check is not closed by this one.
    const std::string url = std::move(pendingURL);
    const Callback<> passed = std::move(onPassed);
    Stop();
    if (!url.empty()) Application::OpenURL(url);
    passed();
}

void ParentalGate::OnClick_Numeral(int numeral) {
    if (numeral < 1 || numeral > buttonCount || !IsAsking()) return;
    PlayClick();
    // `entered` stays below entryLength here: the third right numeral goes to Pass, which stops
    // the asking, and a new question sets it back to 0.
    if (numeral == numbers[entered]) {
        if (++entered == entryLength)
            Pass();
        else
            ShowEntry();
        return;
    }
    // No second guess at the same numbers: a child tapping at random starts over.
    Log::Info("Grown-up's check not passed");
    // Counts across questions, since only BeginAsking resets it.
    if (++failedEntries >= failedEntriesAllowed) {
        Log::Info("Grown-up's check closed after " + std::to_string(failedEntries) + " wrong entries");
        Stop();
        return;
    }
    NewQuestion();
}

void ParentalGate::Close() {
    PlayClick();
    Stop();
}

void ParentalGate::Stop() {
    asking = false;
    pendingURL.clear();
    onPassed = {};
    // Names the base class because this class's own Close calls Stop and would recurse.
    Panel::Close();
}

void ParentalGate::NewQuestion() {
    // Numbers may repeat, so every ordered entry is as likely as any other.
    entered = 0;
    LocalizationManager& texts = LocalizationManager::Instance();
    std::string sums;
    for (int& number : numbers) {
        number = Random::Range(smallestAsked, buttonCount + 1);
        // Keeps both addends at least 1: for 7, a first of 4 leaves 3; for 2, both are 1.
        const int first = Random::Range(1, number);
        const std::string sum =
            Replace(Replace(texts.Get("UIText_Gate_Sum"), "{0}", NumberWord(first)), "{1}", NumberWord(number - first));
        sums += (sums.empty() ? "" : ", ") + sum;
    }
    if (Text* question = txt_question.Get()) question->SetText(Replace(texts.Get("UIText_Gate_Ask"), "{0}", sums));
    ShowEntry();
}

void ParentalGate::ShowEntry() {
    std::string dots;
    for (int i = 0; i < entryLength; ++i) dots += i < entered ? (i ? " ●" : "●") : (i ? " ○" : "○");
    if (Text* entry = txt_entry.Get()) entry->SetText(dots);
}
