#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "content/PimoCharacter.h"
#include "flow/MonoSingleton.h"

// The characters' spoken lines during a quiz. Each builds a voice path from
// the current language, the character and the line, and plays it on the
// effects channel.
class Narration_Manager : public MonoSingleton<Narration_Manager> {
public:
    void PlayNarration(PimoCharacter character, std::string_view narrationId);
    // The letter keeps its case: "a" and "A" are different clips.
    void PlayAlphabetTTS(PimoCharacter character, std::string_view alphabet);
    // The clip PlayAlphabetTTS plays.
    static std::string AlphabetTTSPath(PimoCharacter character, std::string_view alphabet);
    // "Right" has variants 0..3, "Wrong" 0..4, anything else only 0.
    void PlayCheckNarration(PimoCharacter character, std::string_view check);
    // Speaks the praise line the ending bubble shows.
    void PlaySuccessNarration(PimoCharacter character);
    // The character says who it is ("I'm Pimo!").
    void PlayName(PimoCharacter character);

    // "Korean" for Korean, "English" for every other language.
    static std::string VoiceFolder();
    // Fills {0}, {1}, {2}… with the arguments, each placeholder wherever it occurs.
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);

private:
    static void PlayVoice(const std::string& path);
    static int PraiseIndex();
};
