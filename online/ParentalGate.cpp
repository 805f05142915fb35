#include "online/ParentalGate.h"

#include <algorithm>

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

std::string Replace(std::string text, const std::string& field, const std::string& value) {
    if (auto at = text.find(field); at != std::string::npos) text.replace(at, field.size(), value);
    return text;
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
    pendingURL = std::move(url);
    NewQuestion();
    Open();
}

void ParentalGate::Pass() {
    if (!IsAsking()) return;
    std::string url = std::move(pendingURL);
    pendingURL.clear();
    Panel::Close();
    Application::OpenURL(url);
}

void ParentalGate::OnClick_Choice(int index) {
    if (index < 0 || index >= choiceCount || !IsAsking()) return;
    PlayClick();
    if (numbers[index] == answer) {
        Pass();
        return;
    }
    // No second guess: a child tapping at random has to start over.
    Log::Info("Grown-up's check not passed");
    pendingURL.clear();
    Panel::Close();
}

void ParentalGate::Close() {
    PlayClick();
    pendingURL.clear();
    Panel::Close();
}

void ParentalGate::NewQuestion() {
    // Three different numbers from 1 to 9; one of them is asked for.
    std::array<int, 9> pool{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < choiceCount; ++i) std::swap(pool[i], pool[Random::Range(i, static_cast<int>(pool.size()))]);
    std::copy_n(pool.begin(), choiceCount, numbers.begin());
    answer = numbers[Random::Range(0, choiceCount)];

    LocalizationManager& texts = LocalizationManager::Instance();
    const std::string word = texts.Get("UIText_Gate_Number" + std::to_string(answer));
    if (Text* question = txt_question.Get()) question->SetText(Replace(texts.Get("UIText_Gate_Ask"), "{0}", word));
    for (int i = 0; i < choiceCount; ++i)
        if (Text* label = txt_choices[i].Get()) label->SetText(std::to_string(numbers[i]));
}
