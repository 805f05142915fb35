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
                box.txt_msg = MakeLabel(card, "Text_Message", Layout::Centered({0, CardCentreY + 100}, {860, 320}), "",
                                        {.fontSize = 60});

                constexpr float buttonsY = CardCentreY - CardHalfHeight + 118;
                GameObject& yesNo = MakeRect(card, "Group_YesNo", Layout::Fill());
                MakeDialogButton(yesNo, "Button_Yes", {-200, buttonsY}, "button_yes", "UIText_Yes")
                    .onClick.AddListener(&box, &MessageBox::OnClick_Yes);
                MakeDialogButton(yesNo, "Button_No", {200, buttonsY}, "button_no", "UIText_No")
                    .onClick.AddListener(&box, &MessageBox::OnClick_No);
                GameObject& ok = MakeRect(card, "Group_OK", Layout::Fill());
                MakeDialogButton(ok, "Button_OK", {0, buttonsY}, "button_ok", "UIText_OK")
                    .onClick.AddListener(&box, &MessageBox::OnClick_OK);
                box.btngroups = {yesNo, ok};
            }};
}
