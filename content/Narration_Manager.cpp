/*
 * Builds the resource paths of voice clips and hands them to the effects channel. The folder comes
 * from the current language and the character's name, and Format puts the parts together. Check
 * and success lines also end in a number, drawn at random for one and taken from the scene's
 * praise bubble for the other.
 */
#include "content/Narration_Manager.h"

#include "content/AudioFX_Manager.h"
#include "content/LocalizationManager.h"
#include "content/PraiseLineSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Random.h"

std::string Narration_Manager::VoiceFolder() {
    return LocalizationManager::Instance().CurLanguage() == LocalizationManager::Korean ? "Korean" : "English";
}

std::string Narration_Manager::Format(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string filled;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Only a single digit between braces counts, so at most ten arguments can be addressed.
        bool placeholder = format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
                           format[i + 1] <= '9';
        std::size_t index = placeholder ? static_cast<std::size_t>(format[i + 1] - '0') : 0;
        // A placeholder without an argument is copied as written: "{3}" stays "{3}" when three are
        // given. Inserted text is not scanned again.
        if (placeholder && index < args.size()) {
            filled += args.begin()[index];
            i += 2;
        } else {
            filled += format[i];
        }
    }
    return filled;
}

void Narration_Manager::PlayVoice(const std::string& path) {
    // Without an effects manager the line is silently skipped.
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayVoice(path);
}

void Narration_Manager::PlayNarration(PimoCharacter character, std::string_view narrationId) {
    PlayVoice(Format("Audio_FX/Voices/{0}/{1}/{2}", {VoiceFolder(), PimoCharacterName(character), narrationId}));
}

void Narration_Manager::PlayName(PimoCharacter character) {
    PlayVoice(Format("Audio_FX/Voices/{0}/Names/{1}", {VoiceFolder(), PimoCharacterName(character)}));
}

std::string Narration_Manager::AlphabetTTSPath(PimoCharacter character, std::string_view alphabet) {
    // For PIMO and "a" in English this gives Audio_FX/Voices/English/AlphabetTTS/PIMO/PIMO_a.
    return Format("Audio_FX/Voices/{0}/AlphabetTTS/{1}/{1}_{2}",
                  {VoiceFolder(), PimoCharacterName(character), alphabet});
}

void Narration_Manager::PlayAlphabetTTS(PimoCharacter character, std::string_view alphabet) {
    if (alphabet.empty()) return;  // an empty block names no letter: there is no clip to miss
    PlayVoice(AlphabetTTSPath(character, alphabet));
}

void Narration_Manager::PlayCheckNarration(PimoCharacter character, std::string_view check) {
    int variant = 0;
    if (check == "Right")
        variant = Random::Range(0, 4);
    else if (check == "Wrong")
        variant = Random::Range(0, 5);
    // The variant follows the last placeholder, so PIMO's "Right" with variant 2 ends in
    // Check/PIMO/Right/PIMO_Right2.
    std::string format = "Audio_FX/Voices/{0}/Check/{1}/{2}/{1}_{2}" + std::to_string(variant);
    PlayVoice(Format(format, {VoiceFolder(), PimoCharacterName(character), check}));
}

int Narration_Manager::PraiseIndex() {
    // The index comes from the bubble and is not drawn here, so that voice and shown line agree.
    if (auto* bubble = Scene::Active().FindObjectOfType<PraiseLineSource>()) return bubble->PraiseIndex();
    Log::Error("No ending speech bubble in the scene; the success voice speaks praise line 0");
    return 0;
}

void Narration_Manager::PlaySuccessNarration(PimoCharacter character) {
    std::string format = "Audio_FX/Voices/{0}/Success/{1}/{1}_Success" + std::to_string(PraiseIndex());
    PlayVoice(Format(format, {VoiceFolder(), PimoCharacterName(character)}));
}
