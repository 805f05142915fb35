/*
 * Builds the grown-ups' panel: a dim cover, a white sheet, and on it the letter grid, the words,
 * the week's bars, two switches and the button to start again. The component on the root is made
 * first, because the helpers store each picture and label they make in its arrays, by index.
 * Colours and counts come from that component too, so the layout and the code that fills it agree.
 * Positions on the sheet are measured from its centre, y up.
 */
#include "scene/GrownUpsTemplate.h"

#include <string>

#include "content/SaveConstData.h"
#include "dialogs/Panel_GrownUps.h"
#include "scene/DialogParts.h"

namespace {
constexpr Vec2 SheetSize{1800, 1000};
// A step of 84 for cells of 78 leaves gaps of 6. Thirteen columns take 13 x 84 = 1092, the width
// of the headings on the left, which are centred at GridLeft + 546.
constexpr float CellSize = 78, CellStep = 84;
constexpr float GridLeft = -860, GridTop = 290;
constexpr float ColumnX = 600;  // the centre of the right-hand column

void MakeLetterGrid(GameObject& sheet, Panel_GrownUps& corner) {
    MakeLabel(sheet, "Text_Letters", Layout::Centered({GridLeft + 546, GridTop + 70}, {1092, 60}),
              "UIText_GrownUps_Letters", {.fontSize = 44});
    for (int i = 0; i < Panel_GrownUps::letterCount; ++i) {
        // Thirteen letters to a row, capitals first and small letters from index 26. For example,
        // i = 30 is row 2, column 4: Lowercase[4], centred at x = -860 + 39 + 336 = -485, y = 290
        // - 168 = 122.
        const int row = i / 13, column = i % 13;
        const std::string letter(i < 26 ? SaveConstData::Uppercase[i] : SaveConstData::Lowercase[i - 26]);
        Image& cell =
            MakeImage(sheet, "Letter_" + letter + (i < 26 ? "_Upper" : "_Lower"),
                      Layout::Centered({GridLeft + CellSize / 2 + column * CellStep, GridTop - row * CellStep},
                                       {CellSize, CellSize}),
                      Panel_GrownUps::NeverSeenColor());
        // The cell is only for looking at, so it takes no presses.
        cell.raycastTarget = false;
        MakeLabel(cell.Owner(), "Text_Letter", Layout::Fill(), "", {.fontSize = 52}).SetText(letter);
        // The index is the letter's place in the order above; whatever colours the cells must
        // count the same way.
        corner.img_letters[i] = cell;
    }
    // The key under the grid.
    const struct {
        const char* key;
        Color color;
    } states[] = {{"UIText_GrownUps_NeverSeen", Panel_GrownUps::NeverSeenColor()},
                  {"UIText_GrownUps_Practising", Panel_GrownUps::PractisingColor()},
                  {"UIText_GrownUps_Known", Panel_GrownUps::KnownColor()}};
    // Three steps down is the centre of the fourth row, 290 - 252 = 38; another 80 puts the key at
    // -42, below the cells' lower edge at -1.
    const float keyY = GridTop - 3 * CellStep - 80;
    for (int i = 0; i < 3; ++i) {
        // Each entry takes 370: a 40 wide swatch, a gap of 20, 300 of text, and 10 before the next
        // entry.
        const float x = GridLeft + i * 370;
        MakeImage(sheet, std::string("Key_") + std::to_string(i), Layout::Centered({x + 20, keyY}, {40, 40}),
                  states[i].color)
            .raycastTarget = false;
        MakeLabel(sheet, std::string("Text_Key") + std::to_string(i), Layout::Centered({x + 210, keyY}, {300, 60}),
                  states[i].key, {.fontSize = 36, .alignment = TextAnchor::MiddleLeft});
    }
}

void MakeWords(GameObject& sheet, Panel_GrownUps& corner) {
    const float titleY = -100;
    MakeLabel(sheet, "Text_Words", Layout::Centered({GridLeft + 546, titleY}, {1092, 60}), "UIText_GrownUps_Words",
              {.fontSize = 44});
    constexpr int perRow = 8;
    for (int slot = 0; slot < Panel_GrownUps::wordSlots; ++slot) {
        // Eight to a row, 136 apart, with rows 170 apart. Slot 10 is row 1, column 2: x = -860 +
        // 68 + 272 = -520, y = -100 - 110 - 170 = -380.
        const float x = GridLeft + 68 + (slot % perRow) * 136, y = titleY - 110 - (slot / perRow) * 170;
        Image& picture = MakeImage(sheet, "Word_" + std::to_string(slot), Layout::Centered({x, y}, {104, 104}),
                                   Color::FromHex(0xFFFFFF));
        picture.preserveAspect = true;
        picture.raycastTarget = false;
        corner.img_words[slot] = picture;
        // The word hangs from its picture: its box starts 54 below the picture's centre, 2 under
        // the edge, and at 132 wide it stays clear of its neighbours 136 apart.
        corner.txt_words[slot] =
            MakeLabel(picture.Owner(), "Text_Word", Layout::Centered({0, -76}, {132, 44}), "", {.fontSize = 30});
    }
}

void MakeWeek(GameObject& sheet, Panel_GrownUps& corner) {
    const float baseY = 70;
    MakeLabel(sheet, "Text_Minutes", Layout::Centered({ColumnX - 50, GridTop + 60}, {380, 90}),
              "UIText_GrownUps_Minutes", {.fontSize = 34});
    for (int day = 0; day < Panel_GrownUps::dayCount; ++day) {
        // Days are 80 apart and day 3 falls on ColumnX, so seven of them run evenly from 360 to
        // 840.
        const float x = ColumnX - 240 + day * 80;
        // The pivot is at the bottom, so a change of height moves only the top and the bars keep a
        // common base line. They are built at full height.
        Image& bar = MakeImage(sheet, "Bar_" + std::to_string(day),
                               {.position = {x, baseY},
                                .size = {50, Panel_GrownUps::barHeight},
                                .anchorMin = Corner::Center,
                                .anchorMax = Corner::Center,
                                .pivot = Corner::Bottom},
                               Color::FromHex(0x9B7BFF));
        bar.raycastTarget = false;
        corner.img_bars[day] = bar;
        // Placed above a full bar, so the figures stay in one line however tall the bar below is.
        corner.txt_minutes[day] =
            MakeLabel(sheet, "Text_Minutes" + std::to_string(day),
                      Layout::Centered({x, baseY + Panel_GrownUps::barHeight + 30}, {80, 44}), "", {.fontSize = 30});
        corner.txt_days[day] = MakeLabel(sheet, "Text_Day" + std::to_string(day),
                                         Layout::Centered({x, baseY - 30}, {80, 44}), "", {.fontSize = 30});
    }
}

ToggleBtn& MakeSwitchRow(GameObject& sheet, const std::string& name, float y, const std::string& labelKey) {
    // The row's picture has zero alpha: it is not seen, but gives the button that MakeSwitch adds
    // its whole 560 x 130 to be pressed on. The 360 label and the 180 switch leave 20 between
    // them.
    Image& row = MakeImage(sheet, name, Layout::Centered({ColumnX, y}, {560, 130}), {1, 1, 1, 0});
    MakeLabel(row.Owner(), "Text_Label", Layout::Pinned(Corner::Left, {0, 0}, {360, 130}), labelKey,
              {.fontSize = 42, .alignment = TextAnchor::MiddleLeft});
    return MakeSwitch(row.Owner(), false);
}
}  // namespace

ObjectTemplate GrownUpsTemplate() {
    return {
        "Panel_GrownUps", [](GameObject& root) {
            Layout::Fill().ApplyTo(root.Transform());
            CanvasGroup& group = root.AddComponent<CanvasGroup>();
            // Both settings are needed while the panel is hidden: zero alpha only makes it
            // invisible, and the dim cover would still catch presses meant for the screen below.
            group.alpha = 0;
            group.blocksRaycasts = false;
            Panel_GrownUps& corner = root.AddComponent<Panel_GrownUps>();

            MakeDim(root);
            GameObject& sheet =
                MakeImage(root, "Image_Sheet", Layout::Centered({0, 0}, SheetSize), Color::FromHex(0xFFFFFF)).Owner();
            MakeLabel(sheet, "Text_Title", Layout::Centered({0, SheetSize.y / 2 - 60}, {1200, 90}),
                      "UIText_GrownUps_Title", {.fontSize = 60});
            MakeSprite(sheet, "Button_Close", Layout::Pinned(Corner::TopRight, {-20, -20}, {136, 140}), DialogsAtlas,
                       "close")
                .Owner()
                .AddComponent<Button>()
                .onClick.AddListener(&corner, &Panel_GrownUps::Close);

            MakeLetterGrid(sheet, corner);
            MakeWords(sheet, corner);
            MakeWeek(sheet, corner);
            // The rows are 130 high and 140 apart, which leaves 10 between them; the button below
            // is centred at -390, and its top at -312 is under the second row's edge at -295.
            corner.toggle_SpokenPrompt = MakeSwitchRow(sheet, "Toggle_SpokenPrompt", -90, "UIText_GrownUps_Prompt");
            corner.toggle_Practice = MakeSwitchRow(sheet, "Toggle_Practice", -230, "UIText_GrownUps_Practice");
            Button& startAgain = MakeDialogButton(sheet, "Button_StartAgain", {ColumnX, -390}, "button_no",
                                                  "UIText_GrownUps_StartAgain");
            // MakeDialogButton gives its caption child this name, so the two must stay the same.
            // The size goes down from the default 56 to 40.
            startAgain.Owner().FindChild("Text_Caption")->GetComponent<Text>()->fontSize = 40;
            startAgain.onClick.AddListener(&corner, &Panel_GrownUps::OnClick_StartAgain);
        }};
}
