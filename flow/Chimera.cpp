#include "flow/Chimera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/figure/WorldFigure.h"
#include "engine/skeleton/SkeletonData.h"

void Chimera::Start() {
    auto* figure = Owner().GetComponent<WorldFigure>();
    if (!figure || !skeletonDataSource) {
        Log::Error("Chimera on \"" + Owner().Path() + "\" needs a figure and a skeleton to borrow from");
        return;
    }
    // A missing slot or attachment is reported by the figure and leaves its own part in place.
    figure->SetSlotAttachment(targetSlot, *skeletonDataSource, attachmentPath);
}
