#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "quiz/Quiz_WordEasy.h"
#include "scene/MissionParts.h"
#include "scene/MissionTemplates.h"

// Six words with DALU, their initials one after another in the alphabet:
// the picture on the board and the word spelled out but for its first letter.
ObjectTemplate Mission_WordEasy() {
    return {"Mission_WordEasy", [](GameObject& root) {
                MissionParts::WordMission(root, "Audio_FX/BGM/bgm_mission3", PimoCharacter::DALU);
                root.AddComponent<Quiz_WordEasy>().atlas = Resources::Load<SpriteAtlas>("Atlas/Words");
            }};
}
