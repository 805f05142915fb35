/*
 * Keeps track of the one cloud group that is showing, so that a switch can hide it, show another
 * and change the picture.
 */
#include "flow/ConvertBackground.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void ConvertBackground::Awake() {
    img = Owner().GetComponent<Image>();
    curCloud = OwnerScene().FindObjectOfType<CloudsParent>();
}

void ConvertBackground::ChangeBackground(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= backgrounds.size() ||
        static_cast<std::size_t>(index) >= clouds.size() || !clouds[index]) {
        Log::Error("No background " + std::to_string(index) + " on \"" + Owner().Path() + "\"");
        return;
    }
    // Hiding comes first: when the group already showing is asked for again, it ends up active.
    if (curCloud) curCloud->Owner().SetActive(false);
    clouds[index]->SetActive(true);
    curCloud = clouds[index]->GetComponent<CloudsParent>();
    if (img) img->sprite = backgrounds[index];
}
