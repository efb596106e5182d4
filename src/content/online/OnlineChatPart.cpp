#include "content/online/OnlineChatPart.h"

#include "content/common/UiBuild.h"
#include "online/Chat.h"
#include "online/ChatLine.h"
#include "online/NetIdentity.h"
#include "online/logichat.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/ui/widgets/Canvas.h"

namespace dl {

void buildOnlineChat(World& world, Node& scene) {
    Node* canvas = scene.createChild("ChatCanvas");
    canvas->addComponent<Canvas>()->sortOrder = 6;

    // Always active, so lines keep arriving and the window keeps being rebuilt while closed.
    Node* holder = canvas->createChild("Chat");
    auto* identity = holder->addComponent<NetIdentity>();
    if (auto* rooms = world.service<net::RoomService>()) identity->bind(*rooms, kChatObject);
    auto* chat = holder->addComponent<Chat>();

    // Top left, under the room's name and player count, so a long room name runs clear of it; the
    // panel opens to its right, under the gear and speed and above the ride's controls.
    const uib::Place button{{0, 0}, {0, 0}, {40, 200}, {200, 110}};
    Button* open = uib::button(*canvas, "openboton", "CHAT", button);
    Button* close = uib::button(*canvas, "closeboton", "CLOSE", button);
    Image* panel = uib::panel(*canvas, "chat", {{0.5f, 0}, {0.5f, 0}, {-100, 170}, {800, 440}},
                              {0.1f, 0.11f, 0.14f, 0.7f});
    panel->cornerRadius = 24;
    Text* window = uib::label(panel->node(), "chatcontent", "", {{0, 0}, {0, 0}, {30, 20}, {740, 290}}, 34,
                              Text::Align::Left);
    window->keepLastLines = true;  // what was just said stays in view; older lines go off the top
    auto* field = panel->node().createChild("chatinput")->addComponent<InputField>();
    uib::place(*field, {{0, 1}, {0, 1}, {30, -25}, {540, 90}});
    field->placeholder = "message";
    field->characterLimit = static_cast<int>(chatline::maxMessageCharacters);
    Button* send = uib::button(panel->node(), "send", "SEND", {{1, 1}, {1, 1}, {-30, -25}, {170, 90}});

    chat->chatinput = field;
    chat->chatcontent = window;
    auto* logic = canvas->addComponent<logichat>();
    logic->chat = &panel->node();
    logic->openboton = &open->node();
    logic->closeboton = &close->node();
    send->onClick.add(uib::call(chat, &Chat::SubmitChat));
    open->onClick.add(uib::call(logic, &logichat::OpenChat));
    close->onClick.add(uib::call(logic, &logichat::CloseChat));
}

}  // namespace dl
