#include "scene/MessageBoxTemplate.h"

#include "dialogs/MessageBox.h"
#include "scene/DialogParts.h"

ObjectTemplate MessageBoxTemplate() {
    return {"MessageBox", [](GameObject& root) {
                Layout::Fill().ApplyTo(root.Transform());
                CanvasGroup& group = root.AddComponent<CanvasGroup>();
                group.alpha = 0;
                group.blocksRaycasts = false;
                MessageBox& box = root.AddComponent<MessageBox>();

                MakeDim(root);
                GameObject& card = MakeCard(root);
                box.txt_msg = MakeLabel(card, "Text_Message", Layout::Centered({0, CardCentreY + 130}, {860, 280}), "",
                                        {.fontSize = 60});

                // Every yes/no question ends or leaves something (the game, a
                // mission): staying is the large, bright answer where a
                // child's tap falls, taking a tap anywhere on its picture;
                // going is the small plain one beside it, taking taps only
                // on its face.
                constexpr float buttonsY = CardCentreY - CardHalfHeight + 118;
                GameObject& yesNo = MakeRect(card, "Group_YesNo", Layout::Fill());
                Button& yes = MakeDialogButton(yesNo, "Button_Yes", {-320, buttonsY}, "button_plain", "UIText_Yes");
                yes.onClick.AddListener(&box, &MessageBox::OnClick_Yes);
                yes.Owner().GetComponent<Image>()->alphaHitTestMinimumThreshold = 0.5f;
                MakeDialogButton(yesNo, "Button_No", {150, buttonsY + 30}, "button_no_large", "UIText_No",
                                 LargeDialogButton)
                    .onClick.AddListener(&box, &MessageBox::OnClick_No);
                GameObject& ok = MakeRect(card, "Group_OK", Layout::Fill());
                MakeDialogButton(ok, "Button_OK", {0, buttonsY}, "button_ok", "UIText_OK")
                    .onClick.AddListener(&box, &MessageBox::OnClick_OK);
                box.btngroups = {yesNo, ok};
            }};
}
