/*
 * Popups are shown and hidden through their canvas group's alpha and raycast blocking, and a
 * per-engine stack gets a panel in Open and loses it again through Unregister, which Close,
 * OnDestroy and the destructor share.
 */
#include "dialogs/Panel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
struct OpenPanelStack {
    std::vector<Panel*> panels;
};
}  // namespace

std::vector<Panel*>& Panel::openPanels() { return Engine::Current().Facility<OpenPanelStack>().panels; }

void Panel::CloseLastPanel() {
    if (openPanels().empty()) return;
    openPanels().back()->Close();
}

void Panel::Open() {
    CanvasGroup* group = Group();
    // An alpha of exactly 1 counts as open, so a second Open can't push the panel twice.
    if (!group || group->alpha == 1) return;
    group->alpha = 1;
    group->blocksRaycasts = true;
    if (AddOpenPanels) openPanels().push_back(this);
}

void Panel::Close() {
    if (CanvasGroup* group = Group()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
    }
    Unregister();
}

void Panel::OnDestroy() { Unregister(); }

// A panel whose scene goes away without being destroyed first must not stay
// on the stack either.
Panel::~Panel() { Unregister(); }

CanvasGroup* Panel::Group() {
    if (!canvasGroup) canvasGroup = Owner().GetComponent<CanvasGroup>();
    return canvasGroup.Get();
}

// Erasing by value does nothing for a panel that isn't listed, so Close followed by destruction is
// fine.
void Panel::Unregister() { std::erase(openPanels(), this); }
