/*
 * Shows queued messages one at a time and passes each answer to its callback. A new message is
 * queued and, if the box is idle, shown at once; otherwise a button click gives the answer and
 * then moves on to the next message. `open` decides whether the box is busy, and CheckMessage is
 * the one place that takes messages off the queue.
 */
#include "dialogs/MessageBox.h"

#include "content/AudioFX_Manager.h"
#include "content/LocalizationManager.h"
#include "engine/core/Dispatch.h"

namespace {
void PlayClick() {
    if (AudioFX_Manager* fx = AudioFX_Manager::Instance()) fx->PlayButton_FX();
}
}  // namespace

void MessageBox::AddMessage(std::string msg, Type type, Callback<bool> callback) {
    Enqueue({std::move(msg), type, {}, std::move(callback), std::nullopt});
}

void MessageBox::AddMessage(std::string msg, Type type, Callback<bool> callback, GameObject& subject) {
    Enqueue({std::move(msg), type, {}, std::move(callback), Ref<GameObject>(subject)});
}

// The text is looked up now, not when the message is shown, so a message keeps its wording while
// it waits.
void MessageBox::AddMessageByKey(const std::string& key, Type type, Callback<bool> callback) {
    Enqueue({LocalizationManager::Instance().Get(key), type, key, std::move(callback), std::nullopt});
}

void MessageBox::AddMessageByKey(const std::string& key, Type type, Callback<bool> callback, GameObject& subject) {
    Enqueue({LocalizationManager::Instance().Get(key), type, key, std::move(callback), Ref<GameObject>(subject)});
}

void MessageBox::Enqueue(Message message) {
    list_msgs.push_back(std::move(message));
    if (!open) CheckMessage();
}

// A message without a subject never expires. This is tested only when the next message is chosen,
// so one already on show stays up after its subject is destroyed.
bool MessageBox::Outlived(const Message& message) {
    if (!message.belongsTo) return false;
    const GameObject* subject = message.belongsTo->Get();
    return !subject || subject->IsDestroying();
}

bool MessageBox::IsOn() {
    CanvasGroup* group = Group();
    return group && group->alpha != 0;
}

void MessageBox::Shut() { Close(); }

// The answer runs while `open` is still true, so a question it adds joins the queue behind older
// ones, and CheckMessage then shows whichever is first.
void MessageBox::OnClick_Yes() {
    PlayClick();
    Callback_Positive();
    CheckMessage();
}

void MessageBox::OnClick_No() {
    PlayClick();
    Callback_Negative();
    CheckMessage();
}

void MessageBox::OnClick_OK() {
    PlayClick();
    Callback_Positive();
    CheckMessage();
}

CanvasGroup* MessageBox::Group() {
    if (!canvasGroup) canvasGroup = Owner().GetComponent<CanvasGroup>();
    return canvasGroup.Get();
}

// `open` is set even without a canvas group, so the queue keeps its order when nothing can be
// drawn.
void MessageBox::Open() {
    if (CanvasGroup* group = Group()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
    open = true;
}

// Leaves curCallback and the queue alone. After Shut, the next message added brings up the oldest
// one still waiting, and its callback replaces the unanswered one.
void MessageBox::Close() {
    if (CanvasGroup* group = Group()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
    }
    open = false;
    shownKey.clear();
}

void MessageBox::CheckMessage() {
    // Clears the whole queue of expired messages before looking at the front, so the box closes if
    // only those were left.
    std::erase_if(list_msgs, &MessageBox::Outlived);
    if (list_msgs.empty()) {
        Close();
        return;
    }
    Message next = std::move(list_msgs.front());
    list_msgs.pop_front();
    // The type's number picks the group: YESorNO shows element 0 and hides element 1, OK does the
    // reverse. Missing groups are skipped.
    for (std::size_t i = 0; i < btngroups.size(); ++i)
        if (GameObject* group = btngroups[i].Get()) group->SetActive(i == static_cast<std::size_t>(next.type));
    if (Text* label = txt_msg.Get()) label->SetText(next.msg);
    shownKey = std::move(next.key);
    curCallback = std::move(next.callback);
    Open();
}

void MessageBox::Callback_Positive() { Answer(true); }

void MessageBox::Callback_Negative() { Answer(false); }

void MessageBox::Answer(bool value) {
    // Taken off before it runs: whatever the answer does (ask again, shut
    // the box), it is given once, and a failing answer still lets the box
    // move on to the next message.
    Callback<bool> answer = std::move(curCallback);
    curCallback = {};
    if (answer) Dispatch("message box answer", answer.Owner(), [&] { answer(value); });
}
