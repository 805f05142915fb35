/*
 * Borrows a part from one skeleton, NUVA, shows it in a slot of another, PIMO, and checks which
 * attachment the slot holds. Figure builds the character with its Chimera and runs one frame,
 * after which the slot is compared with the part in nuva. A bad name must leave the figure's own
 * part in place and a line in the log.
 */
#include <gtest/gtest.h>

#include "engine/figure/WorldFigure.h"
#include "engine/skeleton/SkeletonData.h"
#include "flow/Chimera.h"
#include "tests/flow/FlowTestSetup.h"

namespace {
class ChimeraTest : public FlowTest {
protected:
    std::shared_ptr<SkeletonData> nuva = Resources::Load<SkeletonData>("Figures/NUVA");

    WorldFigure& Figure(const std::string& attachmentPath, const std::string& slot) {
        WorldFigure* figure = nullptr;
        scene.Build([&] {
            GameObject& object = Object("Pimo");
            figure = &object.AddComponent<WorldFigure>();
            figure->skeletonData = Resources::Load<SkeletonData>("Figures/PIMO");
            auto& chimera = object.AddComponent<Chimera>();
            chimera.skeletonDataSource = nuva;
            chimera.attachmentPath = attachmentPath;
            chimera.targetSlot = slot;
        });
        scene.Frame(Step);
        return *figure;
    }

    static const Skeleton::Slot* SlotOf(WorldFigure& figure, const std::string& name) {
        return figure.GetSkeleton().FindSlot(name);
    }
};
}  // namespace

TEST_F(ChimeraTest, TheSlotShowsTheBorrowedPart) {
    WorldFigure& pimo = Figure("star/star", "tuft_M");
    EXPECT_EQ(SlotOf(pimo, "tuft_M")->attachment, nuva->FindAttachment("star/star"));
    scene.Advance(1);  // the animations leave it in place
    EXPECT_EQ(SlotOf(pimo, "tuft_M")->attachment, nuva->FindAttachment("star/star"));
}

TEST_F(ChimeraTest, AMissingSlotOrAttachmentKeepsTheFiguresOwnPartAndSaysSo) {
    // One round has a real slot with an unknown attachment, the other a real attachment with an
    // unknown slot; the log is cleared first, so each round must write its own line.
    for (auto [path, slot] : {std::pair{"star/no_such", "tuft_M"}, std::pair{"star/star", "no_slot"}}) {
        Log::Clear();
        WorldFigure& pimo = Figure(path, slot);
        EXPECT_NE(SlotOf(pimo, "tuft_M")->attachment, nuva->FindAttachment("star/star"));
        EXPECT_FALSE(Log::Lines().empty());
        scene.Destroy(pimo.Owner());
    }
}
