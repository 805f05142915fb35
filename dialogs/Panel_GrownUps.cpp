/*
 * Fills a panel with a child's learning progress and two setting switches. Opening refreshes the
 * switches, letter colours, word pictures and day bars first and only then shows the panel. The
 * switches write their new state to SettingInfo when tapped, while starting again asks through a
 * message box, clears the record on a yes and refreshes the display in place. Unassigned controls
 * are skipped one by one, so the rest still fill in.
 */
#include "dialogs/Panel_GrownUps.h"

#include <algorithm>
#include <string>

#include "content/AudioFX_Manager.h"
#include "content/ProgressRecord.h"
#include "content/SaveConstData.h"
#include "content/SettingInfo.h"
#include "dialogs/MessageBox.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"

namespace {

void PlayClick() {
    // The effects manager may be absent, in which case the panel works silently.
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance(); effects && effects->IsOn()) effects->PlayButton_FX();
}

std::string LetterAt(int index) {
    // Indices 0 to 25 pick capitals and 26 to 51 small letters, so 27 gives Lowercase[1]. This
    // order must match that of img_letters.
    return std::string(index < 26 ? SaveConstData::Uppercase[index] : SaveConstData::Lowercase[index - 26]);
}

// The word's own picture, or the numeral of a number word.
std::shared_ptr<Sprite> PictureOf(const std::string& word) {
    const auto number = std::find(SaveConstData::Numbers.begin(), SaveConstData::Numbers.end(), word);
    if (number != SaveConstData::Numbers.end()) {
        auto numerals = Resources::Load<SpriteAtlas>("Atlas/Numerals");
        // Numeral sprites are named from 1, while positions in Numbers start at 0, so the first
        // number word gets sprite "1".
        return numerals ? numerals->GetSprite(std::to_string(number - SaveConstData::Numbers.begin() + 1)) : nullptr;
    }
    auto words = Resources::Load<SpriteAtlas>("Atlas/Words");
    return words ? words->GetSprite(word) : nullptr;
}

}  // namespace

void Panel_GrownUps::Awake() {
    if (toggle_SpokenPrompt)
        toggle_SpokenPrompt->onValueChanged.AddListener(this, &Panel_GrownUps::OnValueChanged_SpokenPrompt);
    if (toggle_Practice) toggle_Practice->onValueChanged.AddListener(this, &Panel_GrownUps::OnValueChanged_Practice);
}

void Panel_GrownUps::Open() {
    PlayClick();
    // Refreshing comes before the base Open, which returns early when the panel is already shown;
    // the contents are brought up to date even then.
    Refresh();
    Panel::Open();
}

void Panel_GrownUps::Close() {
    PlayClick();
    Panel::Close();
}

void Panel_GrownUps::Refresh() {
    // Set doesn't invoke onValueChanged, so loading the stored states neither clicks nor saves
    // them back.
    if (toggle_SpokenPrompt) toggle_SpokenPrompt->Set(SettingInfo::Instance().Load_SpokenPromptState());
    if (toggle_Practice) toggle_Practice->Set(SettingInfo::Instance().Load_PracticeState());
    ShowLetters();
    ShowWords();
    ShowDays();
}

void Panel_GrownUps::ShowLetters() {
    ProgressRecord& record = ProgressRecord::Instance();
    for (int i = 0; i < letterCount; ++i) {
        Image* cell = img_letters[i].Get();
        if (!cell) continue;
        switch (record.KnowledgeOf(LetterAt(i))) {
            case ProgressRecord::Knowledge::NeverSeen: cell->color = NeverSeenColor(); break;
            case ProgressRecord::Knowledge::Practising: cell->color = PractisingColor(); break;
            case ProgressRecord::Knowledge::Known: cell->color = KnownColor(); break;
        }
    }
}

void Panel_GrownUps::ShowWords() {
    std::vector<ProgressRecord::ItemSummary> words = ProgressRecord::Instance().Words();
    // The most recently spelled first.
    std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.lastSeen > b.lastSeen; });
    for (int slot = 0; slot < wordSlots; ++slot) {
        // With 3 words, slots 0 to 2 are filled and 3 to 15 are hidden and emptied, which also
        // wipes what an earlier refresh left there. Words beyond the last slot, the least recent
        // ones, are not shown.
        const bool used = slot < static_cast<int>(words.size());
        if (Image* picture = img_words[slot].Get()) {
            picture->Owner().SetActive(used);
            if (used) picture->sprite = PictureOf(words[slot].item);
        }
        if (Text* label = txt_words[slot].Get()) label->SetText(used ? words[slot].item : "");
    }
}

void Panel_GrownUps::ShowDays() {
    ProgressRecord& record = ProgressRecord::Instance();
    const std::vector<double> minutes = record.MinutesOnLastDays(dayCount);
    const std::vector<std::string> days = record.LastDays(dayCount);
    // The floor of one minute avoids dividing by zero in a week without play, and keeps a few
    // seconds of play from filling the whole bar. Dereferencing max_element needs at least one
    // entry in minutes.
    const double most = std::max(1.0, *std::max_element(minutes.begin(), minutes.end()));
    for (int day = 0; day < dayCount; ++day) {
        if (Image* bar = img_bars[day].Get()) {
            // A day without play still shows a sliver, so the row reads as a chart.
            const float height = std::max(4.0f, static_cast<float>(minutes[day] / most) * barHeight);
            // If the longest day has 20 minutes, a day with 10 gets 10 / 20 * 190 = 95.
            bar->Owner().Transform().size.y = height;
        }
        // Adding 0.5 before the cast rounds to the nearest minute: 2.6 shows as 3, 0.4 as 0.
        if (Text* label = txt_minutes[day].Get()) label->SetText(std::to_string(static_cast<int>(minutes[day] + 0.5)));
        // Day of the month: "12-25" -> "25".
        if (Text* label = txt_days[day].Get()) label->SetText(days[day].substr(days[day].size() - 2));
    }
}

void Panel_GrownUps::OnValueChanged_SpokenPrompt() {
    PlayClick();
    // The switch has already flipped when it tells its listeners, so isCheck is the new state.
    if (toggle_SpokenPrompt) SettingInfo::Instance().Save_SpokenPromptState(toggle_SpokenPrompt->isCheck);
}

void Panel_GrownUps::OnValueChanged_Practice() {
    PlayClick();
    if (toggle_Practice) SettingInfo::Instance().Save_PracticeState(toggle_Practice->isCheck);
}

void Panel_GrownUps::OnClick_StartAgain() {
    PlayClick();
    if (MessageBox* box = MessageBox::Instance())
        box->AddMessageByKey("UIText_GrownUps_StartAgainAsk", MessageBox::Type::YESorNO,
                             Callback<bool>(this, &Panel_GrownUps::OnSelectStartAgain));
}

void Panel_GrownUps::OnSelectStartAgain(bool yes) {
    if (!yes) return;
    ProgressRecord::Instance().Clear();
    // The panel stays open after the answer, so it has to be redrawn here to show the emptied
    // record.
    Refresh();
}
