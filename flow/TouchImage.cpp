/*
 * Shows or hides a picture and its optional text together, and makes the picture a press target
 * only while it is shown.
 */
#include "flow/TouchImage.h"

#include "engine/core/GameObject.h"

void TouchImage::Awake() {
    img = Owner().GetComponent<Image>();
    text = Owner().GetComponentInChildren<Text>(true);
}

void TouchImage::Show() { SetShown(true); }

void TouchImage::UnShow() { SetShown(false); }

void TouchImage::SetShown(bool shown) {
    if (img) {
        img->SetEnabled(shown);
        img->raycastTarget = shown;
    }
    if (text) text->SetEnabled(shown);
}
