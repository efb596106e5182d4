#pragma once
// The room chat: one reliable remote call "SendMessage" to every client of the room, the sender
// included (its own line lands at once), with the finished line "<b>nickname:</b>message" as its
// argument. Lines are kept oldest first, at most 80 (a burst is cut back one line per physics
// step), and the window is rebuilt from them four times a second of game time. Rich-text tags in
// a message render as typed. A line is one line (online/ChatLine.h): what is sent has its
// control characters made spaces, and a line received with one is not shown. Leaving the room
// empties the buffer and the window.
#include <string>
#include <vector>

#include "online/ChatLine.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class NetIdentity;

class Chat : public Behaviour {
public:
    Ref<InputField> chatinput;
    Ref<Text> chatcontent;

    std::vector<std::string> _messages;
    float _buildDelay = 0;
    int _maxMessages = 80;

    static constexpr const char* method = chatline::method;
    static constexpr float rebuildSeconds = 0.25f;

    void awake() override;
    void physicsStep() override;

    void SubmitChat();
    void SendChat(const std::string& msg);
    void SendMessage(const std::string& msg);
    void BuildChatContents();

private:
    NetIdentity* view = nullptr;
    std::string contents_;
};

}  // namespace dl
