/*
 * Builds the hidden check panel: a dimmer, then a card with the question and the entry on the left
 * and a keypad on the right. ParentalGate on the root ties them together: it receives both texts,
 * and the close button and the keys call back into it. A key only reports its numeral.
 */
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
                // The question on the left half, the keypad on the right.
                gate.txt_question =
                    MakeLabel(card, "Text_Question", Layout::Centered({-235, CardCentreY + 30}, {470, 280}), "",
                              {.fontSize = 46});
                gate.txt_entry = MakeLabel(card, "Text_Entry", Layout::Centered({-235, CardCentreY - 180}, {300, 70}),
                                           "", {.fontSize = 52, .color = Color::FromHex(0xFF7A59)});
                MakeSprite(card, "Button_Close",
                           Layout::Centered({CardHalfWidth - 80, CardCentreY + CardHalfHeight - 86}, {136, 140}),
                           DialogsAtlas, "close")
                    .Owner()
                    .AddComponent<Button>()
                    .onClick.AddListener(&gate, &ParentalGate::Close);

                // The nine numerals as a phone's keypad lays them out.
                for (int numeral = 1; numeral <= ParentalGate::buttonCount; ++numeral) {
                    // Rows fill from the top, three keys each: numeral 6 gives row 1, column 2, so
                    // its centre is at x 115 + 280 = 395 and y 80 - 130 = -50 from CardCentreY.
                    // The steps of 140 and 130 leave 10 between keys.
                    const int row = (numeral - 1) / 3, column = (numeral - 1) % 3;
                    const std::string name = std::to_string(numeral);
                    Button& key = MakeButton(
                        card, "Button_Numeral" + name,
                        Layout::Centered({115 + column * 140.0f, CardCentreY + 80 - row * 130.0f}, {130, 120}),
                        Color::FromHex(0x7EC8E3));
                    MakeLabel(key.Owner(), "Text_Caption", Layout::Fill(), "", {.fontSize = 72}).SetText(name);
                    // The numeral is captured by value, since the loop variable is gone when a
                    // press comes; gate refers to the component itself, which outlives this
                    // function.
                    key.onClick.AddListener(&gate, [&gate, numeral] { gate.OnClick_Numeral(numeral); });
                }
            }};
}
