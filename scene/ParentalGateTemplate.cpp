#include "scene/ParentalGateTemplate.h"

#include "online/ParentalGate.h"
#include "scene/DialogParts.h"

ObjectTemplate ParentalGateTemplate() {
    return {"Panel_ParentalGate", [](GameObject& root) {
                Layout::Fill().ApplyTo(root.Transform());
                CanvasGroup& group = root.AddComponent<CanvasGroup>();
                group.alpha = 0;
                group.blocksRaycasts = false;
                ParentalGate& gate = root.AddComponent<ParentalGate>();

                MakeDim(root);
                GameObject& card = MakeCard(root);
                MakeLabel(card, "Text_Title", Layout::Centered({0, CardCentreY + 240}, {720, 110}), "UIText_Gate_Title",
                          {.fontSize = 64});
                gate.txt_question = MakeLabel(
                    card, "Text_Question", Layout::Centered({0, CardCentreY + 100}, {860, 130}), "", {.fontSize = 60});
                MakeSprite(card, "Button_Close",
                           Layout::Centered({CardHalfWidth - 80, CardCentreY + CardHalfHeight - 86}, {136, 140}),
                           DialogsAtlas, "close")
                    .Owner()
                    .AddComponent<Button>()
                    .onClick.AddListener(&gate, &ParentalGate::Close);

                constexpr float choicesY = CardCentreY - 130;
                for (int i = 0; i < ParentalGate::choiceCount; ++i) {
                    Button& choice = MakeDialogButton(card, "Button_Choice" + std::to_string(i),
                                                      {(i - 1) * 320.0f, choicesY}, "button_ok", "");
                    gate.txt_choices[i] = *choice.Owner().FindChild("Text_Caption")->GetComponent<Text>();
                    gate.txt_choices[i]->fontSize = 90;
                    choice.onClick.AddListener(&gate, [&gate, i] { gate.OnClick_Choice(i); });
                }
            }};
}
