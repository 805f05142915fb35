#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "quiz/Quiz_WordHard.h"
#include "scene/MissionParts.h"
#include "scene/MissionTemplates.h"

// Five words with NUVA: the word's picture on the board, every letter open
// and faint, found in the order of the word.
ObjectTemplate Mission_WordHard() {
    return {"Mission_WordHard", [](GameObject& root) {
                using namespace MissionParts;
                Root(root, "Audio_FX/BGM/bgm_mission1");
                GameObject& board = Board(root);
                QuizText(board, PictureCentre, {300, 300});
                BoardPicture(board, "Image_Quiz", PictureCentre, {300, 300});
                Answers(board, BlanksCentre, BlankSize);
                Shine(board);

                Blocks(root);
                Runner(root, PimoCharacter::NUVA);
                Ending(root);

                root.AddComponent<Quiz_WordHard>().atlas = Resources::Load<SpriteAtlas>("Atlas/Words");
            }};
}
