#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Text.h"

class Blank_Manager;
class Block;
class Block_Manager;
class PimoController;

// The letter that flies from the character into the blank waiting for it;
// a child of the character.
class MovingAnswer : public Component {
public:
    void SetText(const std::string& text);
    // Flies from the character to the current blank in 0.5 s and opens it.
    void Move(PimoController& pimo);
    // Whether the character landed on `block` for a tap the blocks' round
    // found right, with a blank waiting for the letter.
    bool IsRightAnswer(Block& block);

private:
    Ref<Text> text;
    Ref<Blank_Manager> blankManager;
    Ref<Block_Manager> blockManager;
    Ref<ParticleSystem> particle;

    Text* _Text();
    Blank_Manager* BlankMng();
    Block_Manager* BlockMng();
    ParticleSystem* Particle();
    void ResetText();
};
