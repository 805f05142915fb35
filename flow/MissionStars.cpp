/*
 * Keeps a lobby card in step with the win count in the progress record. Start draws the count
 * without animation, and Refresh draws it again and pops what is new. Both go through Show, which
 * remembers the count in shown, where -1 means nothing was drawn yet.
 */
#include "flow/MissionStars.h"

#include <string>

#include "content/ProgressRecord.h"
#include "engine/core/GameObject.h"

void MissionStars::Start() {
    if (shown < 0) Show(ProgressRecord::Instance().Wins(missionNumber));
}

void MissionStars::Refresh() {
    const int wins = ProgressRecord::Instance().Wins(missionNumber);
    // Must be read before Show, which overwrites shown with the new count.
    const int before = shown;
    Show(wins);
    if (before < 0 || wins <= before) return;
    // Above five wins the stars are inactive, so the badge pops instead; returning here also keeps
    // the loop below within img_stars.
    if (wins > maxStars) {
        if (img_badge) Pop(img_badge->Owner().Transform());
        return;
    }
    // Going from 2 wins to 4 pops indices 2 and 3, the third and fourth stars.
    for (int star = before; star < wins; ++star)
        if (img_stars[star]) Pop(img_stars[star]->Owner().Transform());
}

void MissionStars::Show(int wins) {
    shown = wins;
    const bool badge = wins > maxStars;
    for (int star = 0; star < maxStars; ++star)
        if (img_stars[star]) img_stars[star]->Owner().SetActive(!badge && star < wins);
    if (img_badge) img_badge->Owner().SetActive(badge);
    if (txt_badge) txt_badge->SetText(std::to_string(wins));
}

void MissionStars::Pop(RectTransform& transform) {
    // From nothing to a little over its size and back: a small celebration.
    transform.localScale = {0, 0};
    transform.ScaleTo(1.0f, popSeconds).SetEase(Ease::OutBack);
}
