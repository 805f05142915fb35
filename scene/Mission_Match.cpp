#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "quiz/Quiz_Match.h"
#include "scene/MissionParts.h"
#include "scene/MissionTemplates.h"
#include "scene/SceneKit.h"

// Upper and lower case with PIMO: the given letter on the left of the board,
// the single blank for its other case on the right. The quiz moves the two
// halves between their starting places with the case it draws; each half
// starts at the middle of its own holder, so those moves keep the given
// letter on the left whichever case it is.
ObjectTemplate Mission_Match() {
    return {"Mission_Match", [](GameObject& root) {
                using namespace MissionParts;
                Root(root, "Audio_FX/BGM/bgm_mission0");
                GameObject& board = Board(root);
                constexpr Vec2 LetterBox{240, 260};

                GameObject& left = MakeRect(board, "Half_Given", Layout::Centered({-300, 274}, LetterBox));
                GameObject& right = MakeRect(board, "Half_Blank", Layout::Centered({460, 274}, LetterBox));
                Text& question = QuizText(left, {0, 0}, LetterBox);
                Image& given = BoardPicture(question.Owner(), "Image_Letter", {0, 0}, LetterBox);

                GameObject& answers = Answers(right, {0, 0}, LetterBox);
                // The letter to find is a picture inside the first blank's letter, which
                // the blank hides until it opens; the letters' own text stays unseen.
                for (GameObject* blank : answers.Children())
                    if (auto* letter = blank->FindChild("Text_Value")) letter->GetComponent<Text>()->color.a = 0;
                Image& found = MakeImage(*answers.FindChild("Blank_0/Text_Value"), "Image_Answer",
                                         Layout::Centered({0, 0}, LetterBox), {1, 1, 1, 0});
                found.preserveAspect = true;
                found.raycastTarget = false;
                Shine(board);

                Blocks(root);
                Runner(root, PimoCharacter::PIMO);
                Ending(root);

                auto& quiz = root.AddComponent<Quiz_Match>();
                quiz.atlas_Upper = Resources::Load<SpriteAtlas>("Atlas/Letters_Upper");
                quiz.atlas_Lower = Resources::Load<SpriteAtlas>("Atlas/Letters_Lower");
                quiz.img_quiz = given;
                quiz.img_ans = found;
            }};
}
