#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "quiz/Quiz_WordHard.h"
#include "scene/MissionParts.h"
#include "scene/MissionTemplates.h"

// Five words with NUVA: the word's picture on the board, every letter open
// and faint, found in the order of the word.
ObjectTemplate Mission_WordHard() {
    return {"Mission_WordHard", [](GameObject& root) {
                MissionParts::WordMission(root, "Audio_FX/BGM/bgm_mission1", PimoCharacter::NUVA);
                root.AddComponent<Quiz_WordHard>().atlas = Resources::Load<SpriteAtlas>("Atlas/Words");
            }};
}
