/*
 * Builds the more-apps panel and puts it in a scene together with the button that opens it. The
 * template wires the parts before any entry exists: the OrbenoMoreApps component on the root
 * receives the entry template, the title and the list's layout parts. PlaceMoreApps instantiates
 * the panel first, since the button's listener needs that component's address.
 */
#include "scene/MoreAppsPanelTemplate.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "online/OrbenoMoreApps.h"
#include "scene/DialogParts.h"
#include "scene/MoreAppsItemTemplate.h"

ObjectTemplate MoreAppsPanelTemplate() {
    return {"Panel_MoreApps", [](GameObject& root) {
                Layout::Fill().ApplyTo(root.Transform());
                CanvasGroup& group = root.AddComponent<CanvasGroup>();
                // Alpha 0 hides the panel and blocksRaycasts false lets presses reach what is
                // below; the two go together, or an unseen panel would swallow presses.
                group.alpha = 0;
                group.blocksRaycasts = false;
                OrbenoMoreApps& panel = root.AddComponent<OrbenoMoreApps>();
                panel.tpl_item = MoreAppsItemTemplate();

                // The dimmer comes before the card, as later siblings lie above earlier ones.
                MakeDim(root);
                GameObject& card = MakeCard(root);
                panel.txt_title = MakeLabel(card, "Text_Title", Layout::Centered({-20, CardCentreY + 240}, {700, 110}),
                                            "UIText_MoreApps_Title", {.fontSize = 56});
                MakeSprite(card, "Button_Close",
                           Layout::Centered({CardHalfWidth - 80, CardCentreY + CardHalfHeight - 86}, {136, 140}),
                           DialogsAtlas, "close")
                    .Owner()
                    .AddComponent<Button>()
                    .onClick.AddListener(&panel, &OrbenoMoreApps::Close);

                // The list under the title: two whole entries in sight (a third
                // is below them, and a drag shows it). The clear fill catches the drags.
                Image& view =
                    MakeImage(card, "ScrollView_List",
                              Layout::Centered({0, CardCentreY - 72}, {MoreAppsItemWidth, 440}), {1, 1, 1, 0});
                ScrollRect& scroll = view.Owner().AddComponent<ScrollRect>();
                // Anchored along the view's whole top edge with no extra width, so it is as wide
                // as the view; the top pivot makes it grow downwards.
                GameObject& content = MakeRect(view.Owner(), "Content",
                                               {.position = {0, 0},
                                                .size = {0, 0},
                                                .anchorMin = Corner::TopLeft,
                                                .anchorMax = Corner::TopRight,
                                                .pivot = Corner::Top});
                VerticalLayoutGroup& list = content.AddComponent<VerticalLayoutGroup>();
                // Two entries and one gap, 2 * 208 + 24, fill the view's 440 exactly; a change to
                // the spacing or the entry height needs the view changed too.
                list.spacing = 24;
                list.childAlignment = TextAnchor::UpperCenter;
                ContentSizeFitter& fitter = content.AddComponent<ContentSizeFitter>();
                fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
                scroll.content = content;
                panel.lg_contentparent = list;
                panel.csf_contentparent = fitter;
                panel.sr_list = scroll;
            }};
}

// GetComponent looks on the instantiated root, so the template must keep OrbenoMoreApps there.
OrbenoMoreApps& PlaceMoreApps(GameObject& canvas, CanvasGroup& area) {
    OrbenoMoreApps& panel =
        *canvas.OwnerScene().Instantiate(MoreAppsPanelTemplate(), &canvas).GetComponent<OrbenoMoreApps>();
    MakeSprite(area.Owner(), "Button_MoreApps", Layout::Fill(), "Atlas/UI", "icon_apps")
        .Owner()
        .AddComponent<Button>()
        .onClick.AddListener(&panel, &OrbenoMoreApps::Open);
    return panel;
}
