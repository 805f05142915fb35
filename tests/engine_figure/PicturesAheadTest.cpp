/*
 * Checks that pictures are decoded in the background before their first draw or tap, and that
 * textures accept such results only when they fit and are still needed. Prepare and
 * PrepareHitTests walk a tree of objects and return how many pictures they handed to the worker.
 * The worker here merely keeps its jobs, so a test can look at the state before they run, change
 * the scene meanwhile, and then run them and drain the main thread's queue to deliver the results.
 * Counters in the loaders show how often each file would have been read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/figure/FigureView.h"
#include "engine/figure/PicturesAhead.h"
#include "engine/resources/Sprite.h"
#include "engine/skeleton/SkeletonAttachment.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/time/BackgroundWorker.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "tests/support/HeldWorker.h"

namespace {
struct CountedPicture {
    std::shared_ptr<Texture> texture;
    // Shared with the loader inside the texture, so copies of this struct and the loader all see
    // the same count.
    std::shared_ptr<int> loads = std::make_shared<int>(0);
};

// A deferred picture of 2 x 1 pixels. With `decodes` false its loader still counts the attempt but
// reports failure.
CountedPicture MakePicture(bool decodes = true) {
    CountedPicture picture;
    picture.texture =
        Texture::Deferred(2, 1, "two.png", [loads = picture.loads, decodes](std::vector<std::uint8_t>& rgba) {
            ++*loads;
            // Four bytes for each of the two pixels, so 8 bytes of 200.
            if (decodes) rgba.assign(2 * 1 * 4, 200);
            return decodes;
        });
    return picture;
}

enum class Holder { Image, RawImage, Figure };

// Puts the texture where each kind of holder keeps it: in an Image's sprite, directly in a
// RawImage, or in a sprite attachment of a figure's skeleton data.
void Show(GameObject& object, Holder holder, const std::shared_ptr<Texture>& texture) {
    switch (holder) {
        case Holder::Image: object.AddComponent<Image>().sprite = Sprite::WholeTexture(texture, "two"); break;
        case Holder::RawImage: object.AddComponent<RawImage>().texture = texture; break;
        case Holder::Figure: {
            auto data = std::make_shared<SkeletonData>();
            auto attachment = std::make_shared<SkeletonAttachment>();
            attachment->type = SkeletonAttachment::Type::Sprite;
            attachment->sprite = Sprite::WholeTexture(texture, "two");
            // The list starts empty, so it needs an entry before index 0 can be filled.
            data->attachments.resize(1);
            data->attachments[0]["two"] = attachment;
            object.AddComponent<FigureView>().skeletonData = data;
            break;
        }
    }
}

class PicturesAheadTest : public ::testing::Test {
protected:
    Scene scene;
    std::vector<BackgroundWorker::Job> jobs;
    // Takes references to `scene` and `jobs`, so both must be declared before it.
    PicturesAhead ahead{scene.mainThread, std::make_unique<HeldWorker>(jobs)};
    GameObject& root = scene.CreateObject("Canvas");

    // Runs the held jobs on the test's own thread, then the main thread's queue, where finished
    // pictures are handed over. Taking the jobs out first leaves `jobs` empty, so a job that
    // queued another would not change the list being walked.
    void RunJobsAndDrain() {
        for (auto& job : std::exchange(jobs, {})) job();
        scene.mainThread.Drain();
    }
};

TEST_F(PicturesAheadTest, EveryKindOfPictureHoldsItsPixelsBeforeItIsDrawn) {
    for (Holder holder : {Holder::Image, Holder::RawImage, Holder::Figure}) {
        SCOPED_TRACE(static_cast<int>(holder));
        CountedPicture picture = MakePicture();
        // The picture sits two levels below the root, so Prepare has to search deeper than the
        // root's direct children.
        GameObject& shown = scene.CreateObject("Shown", &scene.CreateObject("Lobby", &root));
        Show(shown, holder, picture.texture);

        EXPECT_EQ(ahead.Prepare(root), 1);
        EXPECT_TRUE(picture.texture->IsDeferred()) << "pixels reach the texture only on the main thread";
        RunJobsAndDrain();
        EXPECT_FALSE(picture.texture->IsDeferred());
        EXPECT_EQ(picture.texture->rgba, std::vector<std::uint8_t>(8, 200));
        // Stands in for the first draw: the pixels are there, so the loader's count stays at 1.
        EXPECT_TRUE(picture.texture->EnsurePixels());
        EXPECT_EQ(*picture.loads, 1) << "the first draw decodes nothing again";
        // Removes the Lobby with its picture, so that the next kind of holder starts under an
        // empty root.
        scene.Destroy(*shown.Parent());
        scene.mainThread.Drain();
    }
}

TEST_F(PicturesAheadTest, OnlyPicturesStillToDecodeUnderActiveVisibleObjectsAreHanded) {
    CountedPicture hidden = MakePicture(), shared = MakePicture(), faded = MakePicture();
    GameObject& off = scene.CreateObject("Off", &root);
    Show(off, Holder::Image, hidden.texture);
    off.SetActive(false);
    GameObject& closedPanel = scene.CreateObject("ClosedPanel", &root);
    // The group is on the parent, not on the button that holds the picture, so its alpha has to
    // count for the objects below it.
    closedPanel.AddComponent<CanvasGroup>().alpha = 0;
    Show(scene.CreateObject("Button", &closedPanel), Holder::Image, faded.texture);
    Show(scene.CreateObject("A", &root), Holder::Image, shared.texture);
    // The same texture in a second holder must be handed over once; counted per holder, Prepare
    // would return 2.
    Show(scene.CreateObject("B", &root), Holder::RawImage, shared.texture);
    // Made with its pixels in memory, so there is nothing to decode.
    Show(scene.CreateObject("Made", &root), Holder::RawImage, std::make_shared<Texture>(2, 2));
    // Has no parent under `root`, so the walk from there does not meet it.
    Show(scene.CreateObject("Outside"), Holder::Image, MakePicture().texture);

    EXPECT_EQ(ahead.Prepare(root), 1);
    RunJobsAndDrain();
    EXPECT_EQ(*shared.loads, 1);
    EXPECT_FALSE(shared.texture->IsDeferred());
    EXPECT_EQ(*hidden.loads, 0);
    EXPECT_EQ(*faded.loads, 0) << "what an alpha-0 group hides waits for its first draw";
    // The hidden and faded pictures are still not decoded, but they stay out of the count as
    // before.
    EXPECT_EQ(ahead.Prepare(root), 0) << "a picture in memory is not decoded twice";
}

TEST_F(PicturesAheadTest, AFailedOrUnwantedDecodingLeavesThePictureAsItWas) {
    CountedPicture broken = MakePicture(false), dropped = MakePicture();
    Show(scene.CreateObject("Broken", &root), Holder::Image, broken.texture);
    GameObject& leaving = scene.CreateObject("Leaving", &root);
    Show(leaving, Holder::Image, dropped.texture);
    ASSERT_EQ(ahead.Prepare(root), 2);

    // The screen changes its picture while the old one is being decoded.
    std::weak_ptr<Texture> gone = dropped.texture;
    leaving.GetComponent<Image>()->sprite = nullptr;
    // With the sprite cleared too, this gives up the test's last reference. The texture can then
    // expire only if neither the waiting job nor its delivery keeps it alive.
    dropped.texture.reset();
    RunJobsAndDrain();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(broken.texture->IsDeferred()) << "its first draw tries again and reports it";
    // The failure in the background left the texture deferred, so this asks the loader again. Once
    // that fails as well, the pixels count as lost.
    EXPECT_FALSE(broken.texture->EnsurePixels());
    EXPECT_TRUE(broken.texture->PixelsLost());
}

TEST_F(PicturesAheadTest, OutlinedImagesHaveTheirHitAlphaBeforeTheFirstTapUnlessDropped) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "kept");
        int alphaReads = 0;
        // The pixel loader fails, so a correct alpha can come only from the alpha loader.
        auto texture = Texture::Deferred(2, 1, "two.png", [](std::vector<std::uint8_t>&) { return false; });
        texture->SetAlphaLoader([&](std::vector<std::uint8_t>& alpha) {
            ++alphaReads;
            alpha = {10, 20};
            return true;
        });
        GameObject& mission = scene.CreateObject("Mission", &root);
        GameObject& block = scene.CreateObject("Block", &mission);
        Show(block, Holder::Image, texture);
        Show(scene.CreateObject("Plain", &mission), Holder::Image, MakePicture().texture);
        EXPECT_EQ(ahead.PrepareHitTests(mission), 0) << "a tap on an image's rectangle reads no alpha";
        // A threshold above zero makes the hit test look at the alpha. "Plain" keeps the default,
        // so the next call counts one picture, not two.
        block.GetComponent<Image>()->alphaHitTestMinimumThreshold = 0.5f;

        ASSERT_EQ(ahead.PrepareHitTests(mission), 1);
        // The job is still in `jobs` and still runs, but its result is not delivered. The file is
        // therefore read twice: once by the job and once by the first hit test.
        if (dropped) ahead.DropPending();
        RunJobsAndDrain();
        // Column 1 of the alpha {10, 20}. In the dropped case this call does the reading itself
        // and keeps the result, so the later PrepareHitTests has nothing to hand over.
        EXPECT_EQ(texture->HitAlphaAt(1, 0), 20);
        EXPECT_EQ(alphaReads, dropped ? 2 : 1) << "the first tap reads the file only when nothing came back";
        EXPECT_EQ(ahead.PrepareHitTests(mission), 0) << "an alpha in memory is not read twice";
        scene.Destroy(mission);
        scene.mainThread.Drain();
    }
}

// A hit test takes the alpha from its own reader when there is one, once,
// and from the decoded pixels when that reader fails.
TEST(TextureHitAlpha, ReadsAlphaAloneOnceAndFallsBackToThePixels) {
    for (const bool alphaReads : {true, false}) {
        SCOPED_TRACE(alphaReads ? "alpha read" : "alpha reader fails");
        int pixelLoads = 0, alphaLoads = 0;
        auto texture = Texture::Deferred(2, 1, "two.png", [&](std::vector<std::uint8_t>& rgba) {
            ++pixelLoads;
            // The fourth byte of each pixel matches the alpha reader's 10 and 20, so both sources
            // give the same answers and only the counters tell them apart.
            rgba = {9, 9, 9, 10, 9, 9, 9, 20};
            return true;
        });
        texture->SetAlphaLoader([&](std::vector<std::uint8_t>& alpha) {
            ++alphaLoads;
            if (alphaReads) alpha = {10, 20};
            return alphaReads;
        });
        EXPECT_EQ(texture->HitAlphaAt(1, 0), 20);
        EXPECT_EQ(texture->HitAlphaAt(0, 0), 10);
        // The second query reads nothing again, and a reader that failed is not retried.
        EXPECT_EQ(alphaLoads, 1);
        EXPECT_EQ(pixelLoads, alphaReads ? 0 : 1);
        EXPECT_TRUE(texture->IsDeferred()) << "no colours kept for hit tests";
    }
}

TEST(TextureAdoptPixels, TakesOnlyPixelsOfItsSizeWhileStillWanted) {
    // The loader fails, so the only pixels this texture can hold are adopted ones.
    auto texture = Texture::Deferred(2, 1, "two.png", [](std::vector<std::uint8_t>&) { return false; });
    EXPECT_FALSE(texture->AdoptPixels(std::vector<std::uint8_t>(4, 1))) << "half a picture";
    EXPECT_TRUE(texture->IsDeferred());
    // 2 x 1 pixels of four bytes make 8, the one size accepted here.
    EXPECT_TRUE(texture->AdoptPixels(std::vector<std::uint8_t>(8, 1)));
    EXPECT_FALSE(texture->AdoptPixels(std::vector<std::uint8_t>(8, 2))) << "pixels already in memory stay";
    EXPECT_EQ(texture->rgba[0], 1);
    Texture made(2, 1);
    // The size is right, but this texture was never deferred and refuses the pixels.
    EXPECT_FALSE(made.AdoptPixels(std::vector<std::uint8_t>(8, 3)));
}

TEST(TextureAdoptAlpha, TakesOnlyAnAlphaOfItsSizeWhileNoneIsHeld) {
    auto texture = Texture::Deferred(2, 1, "two.png", [](std::vector<std::uint8_t>&) { return false; });
    // Two bytes are the right size for 2 x 1, so it is the missing reader that causes the refusal.
    EXPECT_FALSE(texture->AdoptAlpha({1, 2})) << "a picture without an alpha reader takes none";
    // Having a reader is enough for an alpha to be adopted, even though this one fails when
    // called.
    texture->SetAlphaLoader([](std::vector<std::uint8_t>&) { return false; });
    EXPECT_FALSE(texture->AdoptAlpha({1})) << "half a picture";
    EXPECT_TRUE(texture->AdoptAlpha({1, 2}));
    EXPECT_FALSE(texture->AdoptAlpha({3, 4})) << "an alpha already held stays";
    // Both loaders fail, so the 2 can come only from the adopted {1, 2}; had the later {3, 4}
    // replaced it, this would be 4.
    EXPECT_EQ(texture->HitAlphaAt(1, 0), 2);
}
}  // namespace
