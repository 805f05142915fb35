#pragma once
#include <cstdint>
#include <string_view>

// The guiding characters. Their names as text are the folders of their
// voice clips, so the names are part of the asset layout.
enum class PimoCharacter : std::int32_t { PIMO = 0, NUVA = 1, KOBI = 2, DALU = 3 };

constexpr std::string_view PimoCharacterName(PimoCharacter character) {
    switch (character) {
        case PimoCharacter::PIMO: return "PIMO";
        case PimoCharacter::NUVA: return "NUVA";
        case PimoCharacter::KOBI: return "KOBI";
        case PimoCharacter::DALU: return "DALU";
    }
    return "";
}
