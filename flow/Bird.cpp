/*
 * Turns the frame names into sprites at the start, then a repeating call puts them on the image in
 * turn, while a tap turns the whole object.
 */
#include "flow/Bird.h"

#include "content/AudioFX_Manager.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void Bird::Start() {
    img = Owner().GetComponent<Image>();
    for (const std::string& name : sprit_name) {
        auto sprite = atlas ? atlas->GetSprite(name) : nullptr;
        if (!sprite) {
            // A missing frame would flash an empty rectangle in the beat.
            Log::Error("Bird on \"" + Owner().Path() + "\" has no frame \"" + name + "\"");
            continue;
        }
        sprs.push_back(std::move(sprite));
    }
    // Without frames the bird keeps the picture it was given.
    if (sprs.empty() || !img) return;
    InvokeRepeating("NextFrame", 0, 0.25f, this, &Bird::NextFrame);
}

void Bird::OnClick_Surprise() {
    if (somersault.IsActive()) return;
    // The last somersault ends at 360, and from there a turn to 360 would not move.
    Transform().localRotation = 0;
    somersault = Transform().LocalRotateTo(360, 0.6f);
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance())
        effects->PlayOneShot(Resources::Load<AudioClip>("Audio_FX/sfx_blankOpen6"), 1);
}

// Start schedules this only with an image and at least one frame. With three frames the index runs
// 0, 1, 2, and 3 wraps to 0.
void Bird::NextFrame() {
    if (aniIndex >= sprs.size()) aniIndex = 0;
    img->sprite = sprs[aniIndex];
    ++aniIndex;
}
