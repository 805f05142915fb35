/*
 * Renders the settings popup and the message box to PNG files, once for each language code, and
 * probes some pixels. The fixture builds the sky and both dialogs, then sets the language; a test
 * brings its dialog into the wanted state and calls Shoot, which runs a frame, writes the file and
 * decodes it again. The checks therefore apply to the same picture a person opens.
 */
#include <cmath>
#include <filesystem>
#include <string>

#include "content/LocalizationManager.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Panel_Popup_Setting.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PictureAsset.h"
#include "scene/MessageBoxTemplate.h"
#include "scene/SettingPopupTemplate.h"
#include "tests/dialogs/DialogTest.h"
#include "tests/support/ScreenPixels.h"

// Pictures of the two dialogs in each language, over the lobby's sky, for
// a person to look at (written to PIMO_SHOTS_DIR), with a few checks that
// the card, the dim and the texts are where they belong.
namespace {
// Pixels of the box that are text-dark on the white card.
int DarkInside(const Texture& picture, int x0, int y0, int x1, int y1) {
    // The right and bottom edges are left out: 640, 190 to 1280, 300 scans 640 by 110, or 70400
    // pixels. The tolerance of 60 lets the softened edges of letters count too.
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) dark += Near(PixelAt(picture, x, y), 0x3A3A55, 60) ? 1 : 0;
    return dark;
}

// The parameter is the language code, used both for the texts and in the file names.
class DialogScreenshotTest : public DialogTest, public ::testing::WithParamInterface<int> {
protected:
    std::unique_ptr<CanvasRenderer> renderer = CanvasRenderer::CreateOffscreen();
    std::filesystem::path shots = PIMO_SHOTS_DIR;

    DialogScreenshotTest() {
        // Made before the dialogs, so the sky lies beneath them. If the picture does not load, the
        // image keeps no sprite and the test goes on.
        Image& sky = MakeImage(*canvas, "Image_Background", Layout::Fill(), {});
        if (auto picture = Resources::Load<PictureAsset>("Backgrounds/Background_1")) sky.sprite = picture->sprite;
        Place(SettingPopupTemplate());
        Place(MessageBoxTemplate());
        std::filesystem::create_directories(shots);
        LocalizationManager::Instance().SetCurLanguage(GetParam());
    }

    // Returns null when there is no renderer or the file cannot be written, which the callers take
    // as a failure. "settings" with code 23 becomes settings-23.png.
    std::shared_ptr<Texture> Shoot(const std::string& what) {
        scene->Frame(Clock::DefaultStep);
        auto file = shots / (what + "-" + std::to_string(GetParam()) + ".png");
        if (!renderer || !renderer->SaveScreenshot(*scene, file)) return nullptr;
        return ImageDecoder::DecodeFile(file);
    }
};
}  // namespace

TEST_P(DialogScreenshotTest, SettingsPopup) {
    auto& popup = *scene->FindObjectOfType<Panel_Popup_Setting>();
    popup.Open();
    auto picture = Shoot("settings");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(PixelAt(*picture, 960, 560), 0xFFFFFF)) << "the card in the middle";
    // This point is far outside the card, so white here would mean the card or the dim is wrong.
    EXPECT_FALSE(Near(PixelAt(*picture, 100, 100), 0xFFFFFF)) << "the dimmed sky beside it";
    EXPECT_GT(DarkInside(*picture, 640, 190, 1280, 300), 500) << "the title";
    EXPECT_GT(DarkInside(*picture, 830, 380, 1380, 500), 500) << "the chosen language";
    EXPECT_GT(DarkInside(*picture, 530, 540, 1100, 650), 500) << "the sound row's label";

    Tap("Canvas/Panel_Popup_Setting/Image_Card/Row_Language/Dropdown_Language");
    ASSERT_TRUE(popup.dropdown_Language->IsExpanded());
    EXPECT_TRUE(Shoot("settings-list"));
}

TEST_P(DialogScreenshotTest, QuitQuestionAndNotice) {
    MessageBox& box = *MessageBox::Instance();
    box.AddMessage(LocalizationManager::Instance().Get("UIText_AppQuit"), MessageBox::Type::YESorNO);
    box.AddMessage(LocalizationManager::Instance().Get("UIText_VersionUpdate"), MessageBox::Type::OK);
    auto picture = Shoot("quit");
    ASSERT_TRUE(picture);
    EXPECT_GT(DarkInside(*picture, 520, 280, 1400, 600), 1000) << "the question";
    EXPECT_GT(DarkInside(*picture, 530, 670, 790, 770), 200) << "Yes";
    EXPECT_GT(DarkInside(*picture, 900, 620, 1320, 780), 400) << "No";
    // Yes ends the question, and the box moves on to the waiting notice, which the next picture
    // shows.
    box.OnClick_Yes();
    EXPECT_TRUE(Shoot("notice"));
}

// Korean, English and Indonesian. The code is also the suffix of the test's name, as in
// SettingsPopup/23.
INSTANTIATE_TEST_SUITE_P(Languages, DialogScreenshotTest, ::testing::Values(23, 10, 20),
                         [](const auto& info) { return std::to_string(info.param); });
