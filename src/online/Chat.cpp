/*
 * Carries a typed line from the input field to the room and back into the window. SubmitChat
 * passes the text to SendChat, which calls every client; the handler set in awake hands each
 * arriving line to SendMessage. That only fills the buffer, and physicsStep trims it and draws it.
 */
#include "online/Chat.h"

#include "online/NetIdentity.h"
#include "platform/engine/Node.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/ui/UiSystem.h"

namespace dl {

void Chat::awake() {
    view = getComponent<NetIdentity>();
    if (view)
        view->onCall(method, [this](net::Reader& args, net::ActorId) {
            std::string line;
            if (args.readString(line)) SendMessage(line);
        });
    if (chatinput) chatinput->onEndEdit.add([this](const std::string&) { SubmitChat(); });
}

void Chat::SubmitChat() {
    if (!chatinput) return;
    // SendChat gets a reference to the field's own text, so the field may be cleared only
    // afterwards.
    if (!utf8::blank(chatinput->text)) SendChat(chatinput->text);
    if (auto* ui = world().service<UiSystem>()) ui->focusField(chatinput.get());
    else chatinput->focused = true;
    chatinput->setText("");
}

void Chat::SendChat(const std::string& msg) {
    // Without a bound identity the message is dropped.
    net::RoomService* service = view ? view->service() : nullptr;
    if (!service) return;
    net::Writer args;
    args.writeString(chatline::line(service->localPlayer().nickname, chatline::message(msg)));
    service->call(view->id(), method, args, net::CallTarget::All);
}

void Chat::SendMessage(const std::string& msg) {
    // A line that would break in two could show a second one under another's name; the server
    // passes none, and a client shows none either.
    if (utf8::hasControl(msg)) return;
    _messages.push_back(msg);
}

void Chat::BuildChatContents() {
    contents_.clear();
    for (const std::string& m : _messages) {
        contents_ += m;
        contents_ += '\n';
    }
    if (chatcontent) chatcontent->text = contents_;
}

void Chat::physicsStep() {
    // A view without a service counts as being out of the room, which empties the buffer below.
    net::RoomService* service = view ? view->service() : world().service<net::RoomService>();
    if (service && service->inRoom()) {
        if (chatcontent) chatcontent->maxVisibleLines = _maxMessages;
        // A burst to 83 lines needs three steps to come back to 80.
        if (static_cast<int>(_messages.size()) > _maxMessages) _messages.erase(_messages.begin());
        const double now = world().time().time;
        if (_buildDelay < now) {
            BuildChatContents();
            // Holds the game time of the next rebuild, not a duration: built at 10.0, the window
            // waits until 10.25 has passed.
            _buildDelay = static_cast<float>(now + rebuildSeconds);
        }
    } else if (!_messages.empty()) {
        _messages.clear();
        if (chatcontent) chatcontent->text.clear();
    }
}

}  // namespace dl
