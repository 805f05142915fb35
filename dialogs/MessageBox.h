#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/MonoSingleton.h"

// The game's one dialog box. Questions and notices wait in line and are
// shown one at a time, oldest first; the answer goes back to whoever asked:
//
//     MessageBox::Instance()->AddMessage(text, MessageBox::Type::YESorNO, this, &GameManager::OnAppQuit);
class MessageBox : public MonoSingleton<MessageBox> {
public:
    // Which buttons a message offers; also the index of its group in `btngroups`.
    enum class Type : std::int32_t { YESorNO = 0, OK = 1 };

    struct Message {
        std::string msg;
        Type type = Type::OK;
        std::string key;          // in the texts table, when the text came from there
        Callback<bool> callback;  // true for Yes and OK, false for No; may be unset
        // A question about something that can go away first (a running
        // mission) is dropped unasked once that object is gone or going.
        std::optional<Ref<GameObject>> belongsTo;
    };

    // Element i is shown for a message of type i: the Yes/No group, then the OK group.
    std::vector<Ref<GameObject>> btngroups;
    Ref<Text> txt_msg;

    // Shown at once when the box is idle, else after those already waiting.
    void AddMessage(std::string msg, Type type, Callback<bool> callback = {});
    template <class Owner, class Call>
    void AddMessage(std::string msg, Type type, Owner* owner, Call call) {
        AddMessage(std::move(msg), type, Callback<bool>(owner, std::move(call)));
    }
    // A question that goes with `subject`: still waiting when it is
    // destroyed, it is never shown.
    void AddMessage(std::string msg, Type type, Callback<bool> callback, GameObject& subject);
    // The same with the text of `key` in the texts table; the key stays with
    // the message (ShownKey), so it tells one question from another whatever
    // the table holds, even when its texts are missing.
    void AddMessageByKey(const std::string& key, Type type, Callback<bool> callback);
    void AddMessageByKey(const std::string& key, Type type, Callback<bool> callback, GameObject& subject);
    // The texts-table key of the message on show; empty when none is shown
    // or its text was given as it stands.
    const std::string& ShownKey() const { return shownKey; }

    // Visible: the box's opacity is not exactly 0.
    bool IsOn();
    // Hides the box at once; waiting messages stay in line, the shown one's
    // answer is never given.
    void Shut();

    void OnClick_Yes();
    void OnClick_No();
    void OnClick_OK();

private:
    Ref<CanvasGroup> canvasGroup;
    Callback<bool> curCallback;
    std::string shownKey;
    std::deque<Message> list_msgs;
    bool open = false;

    CanvasGroup* Group();
    void Enqueue(Message message);
    void Open();
    void Close();
    void CheckMessage();
    void Callback_Positive();
    void Callback_Negative();
    void Answer(bool value);
    static bool Outlived(const Message& message);
};
