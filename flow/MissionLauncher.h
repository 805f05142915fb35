#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClip;
class FigureView;
class GameManager;
class GameObject;
class SkeletonData;
class SpeechBubble_Starting;

// The screen before a quiz: the mission's character, sad until it is
// helped, and its two spoken lines in a speech bubble. The mission starts
// when the dialogue ends, or when a control bound to Close is pressed.
class MissionLauncher : public Component {
public:
    Ref<FigureView> skeleton_Pimo;
    // The four characters, by mission number.
    std::vector<std::shared_ptr<SkeletonData>> skeletons = std::vector<std::shared_ptr<SkeletonData>>(4);
    Ref<GameObject> launcher;
    std::shared_ptr<AudioClip> starting_FX;
    Ref<SpeechBubble_Starting> bubble;

    GameManager* GameMng();

    void Open(int number);
    void Close();

    bool IsOn() const { return on; }
    int Number() const { return number; }

private:
    Ref<GameManager> gm;
    bool on = false;
    int number = 0;

    void SetCharacter(int number);
};
