/*
 * Gives a speech bubble its picture, its localized line and its idle motion, finding the image and
 * label on first use and keeping them in Refs.
 */
#include "flow/SpeechBubble.h"

#include <string>

#include "content/Localization_UIText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

Image* SpeechBubble::SpeechBubbleImg() {
    if (!img) img = Owner().GetComponent<Image>();
    return img.Get();
}

Text* SpeechBubble::SpeechBubbleText() {
    if (!text) text = Owner().GetComponentInChildren<Text>(true);
    return text.Get();
}

void SpeechBubble::SetTextKey(std::string_view key) {
    Text* label = SpeechBubbleText();
    if (!label) return;
    auto* localized = label->Owner().GetComponent<Localization_UIText>();
    // A bubble authored without its localized label still speaks its line.
    if (!localized) localized = &label->Owner().AddComponent<Localization_UIText>();
    // The key has to be in place before OnChangeLanguage, which is called by hand so the line
    // appears now and not at the next language change.
    localized->key = std::string(key);
    localized->OnChangeLanguage();
}

void SpeechBubble::Animation() {
    // With -1 both tweens repeat endlessly. A pulse takes 1 s there and back and a sway 1.5 s, so
    // the combined motion repeats only every 3 s.
    Transform().ScaleTo(0.95f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Transform().LocalRotateTo(3.0f, 0.75f).SetLoops(-1, LoopType::Yoyo);
}
