#include "scene/MoreAppsItemTemplate.h"

#include "engine/ui/RawImage.h"
#include "online/OrbenoMoreAppsItem.h"
#include "scene/DialogParts.h"

ObjectTemplate MoreAppsItemTemplate() {
    return {
        "MoreAppsItem", [](GameObject& root) {
            Layout::Pinned(Corner::TopLeft, {0, 0}, {MoreAppsItemWidth, MoreAppsItemHeight}).ApplyTo(root.Transform());
            // A pale sky strip, so each entry reads as one on the white card;
            // it lets presses through to the list for scrolling.
            MakeImage(root, "Image_Row", Layout::Fill(), Color::FromHex(0xE6F5FF)).raycastTarget = false;
            OrbenoMoreAppsItem& item = root.AddComponent<OrbenoMoreAppsItem>();

            GameObject& picture =
                MakeRect(root, "RawImage_Thumbnail", Layout::Pinned(Corner::Left, {24, 0}, {176, 176}));
            RawImage& thumbnail = picture.AddComponent<RawImage>();
            thumbnail.raycastTarget = false;
            item.ri_thumbnail = thumbnail;
            picture.SetActive(false);

            // The dialog button's picture at 1.15 times its size: the face is
            // 322x139, its centre 13 units above the picture's.
            Image& face = MakeSprite(root, "Button_Download", Layout::Pinned(Corner::Right, {-30, 0}, {346, 180}),
                                     DialogsAtlas, "button_ok");
            item.txt_download = MakeLabel(face.Owner(), "Text_Download", Layout::Centered({0, 13}, {306, 117}),
                                          "UIText_MoreApps_Download", {.fontSize = 36});
            face.Owner().AddComponent<Button>().onClick.AddListener(&item, &OrbenoMoreAppsItem::OnClick);
        }};
}
