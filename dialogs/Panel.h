#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

// A popup panel, shown and hidden at once through the opacity group on its
// own object. Open panels stack up so the back key closes the newest first.
class Panel : public Component {
public:
    // The open panels of the current engine in the order they were opened;
    // the last is the newest. Each panel takes itself off when it closes or
    // goes, and a new engine starts with none.
    static std::vector<Panel*>& openPanels();

    // Whether Open puts the panel on the stack (false: the back key leaves it alone).
    bool AddOpenPanels = true;

    // Closes the newest open panel, through its own Close.
    static void CloseLastPanel();

    // Shows and stacks the panel; nothing when it has no group or is shown already.
    virtual void Open();
    // Hides the panel and takes it off the stack.
    virtual void Close();

    void OnDestroy() override;
    ~Panel() override;

protected:
    CanvasGroup* Group();

private:
    Ref<CanvasGroup> canvasGroup;

    void Unregister();
};
