#pragma once
#include <string>

#include "content/PimoCharacter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class Image;
class Text;

// The pieces the four mission templates are built from, laid out as the
// missions share them: the board across the top half with the picture or
// letter on its left third and the blanks to its right, the letter blocks
// on an arc across the lower half, the character standing on one of them,
// and what the end of the mission shows. Positions are y-up from the centre
// of the mission, which covers the screen.
namespace MissionParts {

// Where the board's picture (or given letter) and its blanks sit.
inline constexpr Vec2 PictureCentre{-430, 274};
inline constexpr Vec2 BlanksCentre{334, 274};
inline constexpr Vec2 BlankSize{150, 170};
inline constexpr int BlankCount = 6;
inline constexpr int BlockCount = 9;
inline constexpr int LetterSize = 110;

// The mission root: covers its parent, carries `Mission` with its music.
void Root(GameObject& root, const std::string& bgm);

// The white board card; the board's parts go on it.
GameObject& Board(GameObject& root);

// "Ans": the blanks manager with its row of blanks, each with its box
// "Image_Value" and its letter "Text_Value", centred in the row.
GameObject& Answers(GameObject& parent, Vec2 position, Vec2 blankSize);

// "Text_Quiz": the label the quiz may write the question to.
Text& QuizText(GameObject& parent, Vec2 position, Vec2 size);

// A picture on the board that speaks the question again when tapped.
Image& BoardPicture(GameObject& parent, const std::string& name, Vec2 position, Vec2 size);

// "ShinyEffect": the shine over the blanks when a word is complete.
void Shine(GameObject& board);

// The letter blocks with their manager, stepping stones from left to right.
void Blocks(GameObject& root);

// The runner character standing on the blocks, with its body figure and
// state machine, dust, shadow, right and wrong marks and the flying letter.
void Runner(GameObject& root, PimoCharacter character);

// Everything of a word mission but its quiz: the board with the word's
// picture and the blanks, the blocks, the character and the ending.
void WordMission(GameObject& root, const std::string& bgm, PimoCharacter character);

// The praise bubble, "Text_Touch" where the cheering character stands, the
// touch-to-continue pictures (the whole screen with its prompt, the star),
// all hidden until the mission is won, and the stage that clears for them.
// After Board and Blocks.
void Ending(GameObject& root);

}  // namespace MissionParts
