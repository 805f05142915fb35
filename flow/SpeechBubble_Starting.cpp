#include "flow/SpeechBubble_Starting.h"

#include <string>
#include <utility>

#include "content/AudioFX_Manager.h"
#include "content/Narration_Manager.h"
#include "content/SaveConstData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"

namespace {
// How long a line stays when there is no voice to wait for.
constexpr float SilentLineSeconds = 5.0f;
}  // namespace

void SpeechBubble_Starting::Set(int number, std::function<void()> callback_end) {
    // A dialogue started again owes nothing to the one before: its pending
    // steps would show the new second line or end the new dialogue early.
    CancelInvoke("ShowNextDialog");
    CancelInvoke("EndDialog");
    callback = std::move(callback_end);
    moveTw.Kill();
    Transform().localScale = {0.48f, 0.48f};
    moveTw = Transform().ScaleTo(0.39f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    dialogEnd = false;
    ShowSpeechBubble(number);
}

void SpeechBubble_Starting::ShowSpeechBubble(int number) {
    moveTw.Play();
    if (button_next) button_next->Owner().SetActive(true);
    index = number;
    SetTextKey(SaveConstData::key_UI_TextStarting.at(2 * index));
    Invoke("ShowNextDialog", PlayAudio(1, 2.0f), this, &SpeechBubble_Starting::ShowNextDialog);
}

void SpeechBubble_Starting::ShowNextDialog() {
    if (dialogEnd) return;
    SetTextKey(SaveConstData::key_UI_TextStarting.at(2 * index + 1));
    if (button_next) button_next->Owner().SetActive(false);
    dialogEnd = true;
    Invoke("EndDialog", PlayAudio(2, 0.0f), this, &SpeechBubble_Starting::EndDialog);
}

void SpeechBubble_Starting::EndDialog() {
    if (!callback) return;
    auto end = std::move(callback);
    callback = nullptr;
    end();
}

void SpeechBubble_Starting::Remove() {
    if (audioSource) audioSource->Stop();
    moveTw.Kill();
    CancelInvoke("ShowNextDialog");
}

float SpeechBubble_Starting::PlayAudio(int count, float delay) {
    AudioFX_Manager* effects = AudioFX_Manager::Instance();
    if (!effects || !effects->IsOn()) return SilentLineSeconds;
    std::string name = Narration_Manager::Format("Mission_00{0}_{1}", {std::to_string(index), std::to_string(count)});
    std::string path =
        Narration_Manager::Format("Audio_FX/Voices/{0}/Missions/{1}", {Narration_Manager::VoiceFolder(), name});
    auto clip = Resources::Load<AudioClip>(path);
    if (!clip) {
        // Without a clip there is no length to wait for: the line stays as a silent one would.
        Log::Error("No dialogue voice \"" + path + "\"");
        return SilentLineSeconds;
    }
    float length = clip->length;
    if (audioSource) {
        audioSource->clip = std::move(clip);
        audioSource->PlayDelayed(delay);
    }
    return length + delay + 1.0f;
}
