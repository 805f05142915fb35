#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "quiz/Quiz_Number.h"
#include "scene/MissionParts.h"
#include "scene/MissionTemplates.h"

// The number words one to ten with KOBI: the numeral on the board, the word
// spelled with one letter missing.
ObjectTemplate Mission_Number() {
    return {"Mission_Number", [](GameObject& root) {
                using namespace MissionParts;
                Root(root, "Audio_FX/BGM/bgm_mission2");
                GameObject& board = Board(root);
                QuizText(board, PictureCentre, {300, 300});
                Image& numeral = BoardPicture(board, "Image_Number", PictureCentre, {300, 300});
                Answers(board, BlanksCentre, BlankSize);
                Shine(board);

                Blocks(root);
                Runner(root, PimoCharacter::KOBI);
                Ending(root);

                auto& quiz = root.AddComponent<Quiz_Number>();
                quiz.atlas_Number = Resources::Load<SpriteAtlas>("Atlas/Numerals");
                quiz.img_Number = numeral;
            }};
}
