/*
 * Carries chat lines from the input field to the room and into the text window. A submitted line
 * goes out as a remote call and enters the buffer only when that call arrives; the physics step
 * then trims the buffer and redraws the window from it.
 */
#include "online/Chat.h"

#include <string_view>

#include "online/NetIdentity.h"
#include "platform/engine/Node.h"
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

namespace {

// Unicode's white space, as a phone keyboard may type it (no-break and ideographic spaces too).
bool whiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes UTF-8 one character at a time and stops at the first that is not white space; empty text
// counts as blank.
bool blank(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text counts as visible.
        if (i + n > text.size()) return false;
        // Keeps the lead byte's payload bits: for n = 3 the mask is 0x0F, so E3 80 80 decodes to
        // 0x3000, the ideographic space.
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!whiteSpace(c)) return false;
        i += n;
    }
    return true;
}

}  // namespace

// Blank text is not sent, but the field is still focused and cleared, ready for the next line.
void Chat::SubmitChat() {
    if (!chatinput) return;
    if (!blank(chatinput->text)) SendChat(chatinput->text);
    if (auto* ui = world().service<UiSystem>()) ui->focusField(chatinput.get());
    else chatinput->focused = true;
    chatinput->setText("");
}

void Chat::SendChat(const std::string& msg) {
    net::RoomService* service = view ? view->service() : nullptr;
    if (!service) return;
    net::Writer args;
    args.writeString(chatline::open + service->localPlayer().nickname + chatline::close + msg);
    service->call(view->id(), method, args, net::CallTarget::All);
}

void Chat::SendMessage(const std::string& msg) { _messages.push_back(msg); }

void Chat::BuildChatContents() {
    contents_.clear();
    for (const std::string& m : _messages) {
        contents_ += m;
        contents_ += '\n';
    }
    if (chatcontent) chatcontent->text = contents_;
}

void Chat::physicsStep() {
    net::RoomService* service = view ? view->service() : world().service<net::RoomService>();
    if (service && service->inRoom()) {
        if (chatcontent) chatcontent->maxVisibleLines = _maxMessages;
        if (static_cast<int>(_messages.size()) > _maxMessages) _messages.erase(_messages.begin());
        const double now = world().time().time;
        // _buildDelay holds the game time of the next rebuild, not a duration: after a rebuild at
        // 10.0 the next comes once the time is past 10.25.
        if (_buildDelay < now) {
            BuildChatContents();
            _buildDelay = static_cast<float>(now + rebuildSeconds);
        }
    } else if (!_messages.empty()) {
        // Emptying the buffer also keeps this branch from running again on later steps.
        _messages.clear();
        if (chatcontent) chatcontent->text.clear();
    }
}

}  // namespace dl
