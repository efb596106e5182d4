// Player names, name labels and the room chat against a scripted room.
#include <gtest/gtest.h>

#include "online/ChatLine.h"
#include "online/Nickname.h"
#include "online/OnlineRideFixture.h"
#include "online/PlayerNameManager.h"
#include "online/logichat.h"
#include "platform/engine/RichText.h"
#include "platform/render/Camera.h"
#include "platform/ui/widgets/Button.h"

namespace dl::test {
namespace {

namespace keys = profile::keys;

// Follows a player's name from the profile through PlayerNameManager to the text widgets and the
// room nickname, then to the labels on vehicle copies, and follows chat lines through Chat from
// input to window. Each case builds its own World, so profile, room and clock start fresh. Nodes
// are made detached, get their references, and enter the World last, so components start fully
// wired. ScriptedRoom hands a call for everyone straight back through deliver, so a sender's own
// line lands before the submit returns. Time moves only when a test advances a frame.
struct NameScene {
    World world;
    // The initialisers run in the order of declaration and use world, then root, then ok, so these
    // members cannot be reordered freely. The World owns the room; this pointer only borrows it.
    ScriptedRoom* room = world.ownService(std::make_unique<ScriptedRoom>());
    Node* root = world.createRoot("names");
    InputField* input = root->createChild("usernameInput")->addComponent<InputField>();
    Text* shown = root->createChild("nametexto")->addComponent<Text>();
    Text* typed = root->createChild("inpttexto")->addComponent<Text>();
    Node* error = root->createChild("error");
    Node* ok = root->createChild("ok");
    Node* panel = root->createChild("newname");
    Button* okButton = ok->addComponent<Button>();
    PlayerNameManager* names = nullptr;

    NameScene() { world.setService<net::RoomService>(room); }
    // Kept apart from the constructor so that a test can seed the random generator or fill the
    // profile first: the manager reads both as it starts. The World owns the node afterwards, and
    // names stays valid as long as the scene does.
    PlayerNameManager& start() {
        auto n = Node::create("PlayerNameManager");
        names = n->addComponent<PlayerNameManager>();
        names->usernameInput = input;
        names->nametexto = shown;
        names->inpttexto = typed;
        names->error = error;
        names->ok = ok;
        names->newname = panel;
        world.addRoot(std::move(n));
        return *names;
    }
};

TEST(Names, AFirstStartGeneratesStoresAndPublishesAWhiteName) {
    // A seed whose first draw is 42, so the generated name needs its leading zero.
    unsigned seed = 0;
    while (Random(seed).range(0, 1000) != 42 && seed < 1000000) ++seed;
    NameScene s;
    // Must come before start(), which draws the name. The seed was picked for its first draw, so
    // any earlier draw from this generator would give another number.
    s.world.random().seed(seed);
    PlayerNameManager& n = s.start();
    EXPECT_EQ(n.name, "Player 042");
    EXPECT_EQ(s.shown->text, "Player 042");
    EXPECT_EQ(keys::username.get(s.world.profile()), "Player 042");
    // The closing tag repeats the colour value, and stripRichText has to remove that form too.
    EXPECT_EQ(s.room->localPlayer().nickname, "<color=#ffffff>Player 042</color=#ffffff>");
    EXPECT_EQ(stripRichText(s.room->localPlayer().nickname), "Player 042");
}

// With no colour stored, the nickname comes out white, the same as for naco 0 in the table of the
// next test.
TEST(Names, AStoredNameIsKept) {
    NameScene s;
    keys::username.set(s.world.profile(), "Rider");
    EXPECT_EQ(s.start().name, "Rider");
    EXPECT_EQ(s.room->localPlayer().nickname, "<color=#ffffff>Rider</color=#ffffff>");
}

TEST(Names, TheNameColourWrapsTheNickname) {
    struct Case {
        int naco;
        const char* nickname;
        Vec4 PlayerNameManager::*widget;  // null: the widgets keep their colour
    };
    // Colours run from 0 to 6. The rows 7 and -1 lie just outside on either side: at a first start
    // they publish no nickname at all and leave both widgets as they were.
    const Case cases[] = {
        {0, "<color=#ffffff>Ana</color=#ffffff>", &PlayerNameManager::blanco},
        {1, "<color=#000000>Ana</color=#000000>", &PlayerNameManager::negro},
        {2, "<color=#00ff00>Ana</color=#00ff00>", &PlayerNameManager::verde},
        {3, "<color=#ffff00>Ana</color=#ffff00>", &PlayerNameManager::amarillo},
        {4, "<color=#ff0000>Ana</color=#ff0000>", &PlayerNameManager::rojo},
        {5, "<color=#ff00ff>Ana</color=#ff00ff>", &PlayerNameManager::rosa},
        {6, "<color=#0060ff>Ana</color=#0060ff>", &PlayerNameManager::azul},
        {7, "", nullptr},
        {-1, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naco);
        NameScene s;
        // Gives the shown name a known colour before the start, so that the out-of-range rows can
        // prove the manager did not write to it. The typed text simply keeps its white.
        s.shown->color = kUntinted;
        keys::username.set(s.world.profile(), "Ana");
        keys::naco.set(s.world.profile(), c.naco);
        PlayerNameManager& n = s.start();
        EXPECT_EQ(s.room->localPlayer().nickname, c.nickname);
        EXPECT_EQ(s.shown->color, c.widget ? n.*c.widget : kUntinted);
        EXPECT_EQ(s.typed->color, c.widget ? n.*c.widget : Vec4(1, 1, 1, 1));
    }
    // A colour outside the table keeps the tags the name had.
    NameScene s;
    keys::username.set(s.world.profile(), "Ana");
    keys::naco.set(s.world.profile(), 3);
    PlayerNameManager& n = s.start();
    // Writing the profile alone changes nothing in the room; Richname reads the colour again. As 9
    // has no entry, the yellow tags from the start stay.
    keys::naco.set(s.world.profile(), 9);
    n.Richname();
    EXPECT_EQ(s.room->localPlayer().nickname, "<color=#ffff00>Ana</color=#ffff00>");
}

TEST(Names, TheEditorTakesFifteenUnitsWithoutAngleBrackets) {
    struct Case {
        const char* text;
        int units;
        bool valid;
    };
    // Lengths count UTF-16 units, not bytes or characters: the motorcycle sign is four bytes but
    // two units, so with a space and "Moto" it makes 2 + 1 + 4 = 7, and with fourteen letters 16,
    // one too many. That last literal is split in two because a hex escape would otherwise swallow
    // the letters A to F after it.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNO", 15, true},
        {"ABCDEFGHIJKLMNOP", 16, false},
        {"Ana<", 4, false},
        {"A>na", 4, false},
        {"", 0, true},
        {"Ñandú Ñandú Ñan", 15, true},
        {"\xF0\x9F\x8F\x8D Moto", 7, true},
        {"\xF0\x9F\x8F\x8D"
         "ABCDEFGHIJKLMN",
         16, false},
        {"Ana\tBo", 6, false},
        {"Ana\nBo", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NameScene s;
        keys::username.set(s.world.profile(), "Old");
        PlayerNameManager& n = s.start();
        // Opening the editor loads the stored name into the input, so every case starts from "Old"
        // and not from an empty field.
        n.OnEdit();
        EXPECT_TRUE(s.panel->activeSelf());
        EXPECT_EQ(s.input->text, "Old");
        s.input->setText(c.text);  // the field's change runs the check
        EXPECT_EQ(n.caracteres, c.units);
        EXPECT_EQ(s.error->activeSelf(), !c.valid);
        EXPECT_EQ(s.ok->activeSelf(), c.valid);
        // Called directly even when the ok node is hidden, so Cambiar itself has to refuse a bad
        // name. A refusal keeps the old name in the profile, the widget and the room, and leaves
        // the panel open for another try.
        n.Cambiar();
        const std::string stored = c.valid ? c.text : "Old";
        EXPECT_EQ(keys::username.get(s.world.profile()), stored);
        EXPECT_EQ(s.shown->text, stored);
        EXPECT_EQ(s.room->localPlayer().nickname, "<color=#ffffff>" + stored + "</color=#ffffff>");
        EXPECT_EQ(s.panel->activeSelf(), !c.valid);
    }
}

TEST(Names, AStoredNameTheEditorWouldRefuseIsKeptButPublishedAsOneItTakes) {
    NameScene s;
    keys::username.set(s.world.profile(), "<b>Ana\nBo</b> and more");
    s.start();
    EXPECT_EQ(keys::username.get(s.world.profile()), "<b>Ana\nBo</b> and more");
    // Dropping the angle brackets and the line break leaves "bAnaBo/b and more", 17 units, and the
    // cut at 15 takes the final "re". Only the published copy is cleaned; the profile keeps its
    // text.
    EXPECT_EQ(s.room->localPlayer().nickname, "<color=#ffffff>bAnaBo/b and mo</color=#ffffff>");
    EXPECT_TRUE(nickname::valid(s.room->localPlayer().nickname));
}

TEST(Names, TheConfirmButtonStoresTheName) {
    NameScene s;
    PlayerNameManager& n = s.start();
    n.OnEdit();
    s.input->setText("Marta");
    // The scene adds no listener to this button, so the click reaches the name only if the manager
    // hooked the button on its ok node while starting.
    s.okButton->onClick.invoke();
    EXPECT_EQ(n.name, "Marta");
    EXPECT_FALSE(s.panel->activeSelf());
    n.OnEdit();
    n.OffEdit();
    EXPECT_FALSE(s.panel->activeSelf());
}

TEST(Names, LabelsShowOtherRidersNamesAndHideYourOwn) {
    ScriptedRoom room;  // outlives the copies bound to it
    World world;
    // Has to be set before the copies are built: buildCopy compares each object's owner with the
    // local actor to decide whether the copy is the player's own.
    room.setLocalActor(1);
    room.people = {{1, "<color=#ff0000>Me</color=#ff0000>", recordOf(), true},
                   {2, "<color=#ffff00>Ana</color=#ffff00>", recordOf(), false}};
    // An object id carries its owner: actor times kObjectsPerActor plus a number of its own. This
    // one belongs to actor 1, the local player, and the next to actor 2.
    VehicleCopy mine = buildCopy(world, room, 1 * net::kObjectsPerActor + 1);
    VehicleCopy hers = buildCopy(world, room, 2 * net::kObjectsPerActor + 1, {0, 0, 0});
    Node* eye = world.createRoot("camera");
    eye->addComponent<Camera>();
    eye->transform().setPosition({6, 2, -8});
    world.advanceFrame(0.02f);
    // The label turns its face to the camera: its forward points away from it.
    const Transform& l = hers.label->transform();
    // Both vectors have length one, so 0.999 allows the label to be off by about 2.6 degrees.
    EXPECT_GT(glm::dot(l.forward(), glm::normalize(l.position() - eye->transform().position())), 0.999f);
    EXPECT_FALSE(mine.label->node().activeSelf());
    EXPECT_TRUE(hers.label->node().activeSelf());
    EXPECT_EQ(hers.label->text, "<color=#ffff00>Ana</color=#ffff00>");
    // A single run proves that both tags were consumed, the closing one with its value included.
    // White is only the base colour, so the yellow found below comes from the tag.
    const auto runs = parseRichText(hers.label->text, {1, 1, 1, 1}, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Ana");
    EXPECT_EQ(runs[0].color, Vec4(1, 1, 0, 1));
}

constexpr net::ObjectId kChatObject = 1;  // a scene object, the same on every client

std::string numbered(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

// A chat wired as in a ride, with actor 1 as the local player. The identity is bound to the room
// under kChatObject before the node enters the World, because ScriptedRoom drops a call for an id
// that has no handler.
struct ChatScene {
    World world;
    ScriptedRoom* room = world.ownService(std::make_unique<ScriptedRoom>());
    Node* root = world.createRoot("ride");
    InputField* input = root->createChild("chatinput")->addComponent<InputField>();
    Text* window = root->createChild("chatcontent")->addComponent<Text>();
    Chat* chat = nullptr;

    ChatScene() {
        world.setService<net::RoomService>(room);
        room->setLocalActor(1);
        room->setNickname("<color=#00ff00>Ana</color=#00ff00>");
        auto n = Node::create("chat");
        n->addComponent<NetIdentity>()->bind(*room, kChatObject);
        chat = n->addComponent<Chat>();
        chat->chatinput = input;
        chat->chatcontent = window;
        world.addRoot(std::move(n));
    }
    // Advances exactly one fixed step, which lets the tests count trimmed lines and time to the
    // next rebuild in steps.
    void step() { world.advanceFrame(world.time().fixedDeltaTime); }
    // Delivers a line as if the server had relayed it, by default from actor 2. It skips the
    // sending side, so nothing is added to sentLines and none of the sender's clean-up is applied.
    void arrive(const std::string& line, net::ActorId from = 2) {
        net::Writer w;
        w.writeString(line);
        room->deliver(kChatObject, Chat::method, w, from);
    }
};

TEST(RoomChat, ALineIsTheBoldNicknameAndTheMessageAndLandsAtOnce) {
    ChatScene s;
    s.input->setText("hi <i>all</i>");
    s.input->submit();
    const std::string line = "<b><color=#00ff00>Ana</color=#00ff00>:</b>hi <i>all</i>";
    EXPECT_EQ(s.room->sentLines, std::vector<std::string>{line});
    EXPECT_EQ(s.chat->_messages, std::vector<std::string>{line});
    EXPECT_EQ(s.input->text, "");
    EXPECT_TRUE(s.input->focused);
    // The very first step already rebuilds the window, so no quarter second has to pass here.
    s.step();
    EXPECT_EQ(s.window->text, line + "\n");
}

TEST(RoomChat, ABlankMessageIsNotSentButTheInputIsCleared) {
    // The last entry holds a no-break, an ideographic and an em space, so the blank check must
    // know Unicode spaces as well as the ASCII ones.
    for (const char* blank : {"", "   ", " \n\t \r\n", "\v\f", "\u00a0\u3000 \u2003"}) {
        ChatScene s;
        s.input->setText(blank);
        s.chat->SubmitChat();
        EXPECT_TRUE(s.room->sentLines.empty()) << blank;
        EXPECT_TRUE(s.chat->_messages.empty());
        EXPECT_EQ(s.input->text, "");
    }
    ChatScene s;
    s.input->setText("\u00a0\u00e9");  // a letter among the spaces is a message
    s.chat->SubmitChat();
    // Spaces around a real message are not trimmed; the expected line keeps all four.
    s.input->setText("  gg  ");
    s.chat->SubmitChat();
    EXPECT_EQ(s.room->sentLines, (std::vector<std::string>{"<b><color=#00ff00>Ana</color=#00ff00>:</b>\u00a0\u00e9",
                                                           "<b><color=#00ff00>Ana</color=#00ff00>:</b>  gg  "}));
}

TEST(RoomChat, AMessageOfTwoHundredCharactersGoesWholeWhateverItsBytes) {
    ChatScene s;
    s.input->characterLimit = static_cast<int>(chatline::maxMessageCharacters);  // as the ride builds it
    // The limit counts characters, not bytes. With the single "a" in front, a cut after 200 bytes
    // would fall in the middle of the last accented letter.
    std::string accents = "a";
    for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";  // 101 characters, 201 bytes
    s.input->setText(accents);
    s.chat->SubmitChat();
    std::string longest(199, 'x');
    longest += "\xF0\x9F\x8F\x8D";  // 200 characters, one of them four bytes
    // The "y" is character 201 and is the only one dropped; the four-byte character before it goes
    // out whole.
    s.input->setText(longest + "y");
    s.chat->SubmitChat();
    const std::string ana = "<b><color=#00ff00>Ana</color=#00ff00>:</b>";
    EXPECT_EQ(s.room->sentLines, (std::vector<std::string>{ana + accents, ana + longest}));
}

TEST(RoomChat, ALineIsOneLineBothWays) {
    // SendChat is called without the input field, so the clean-up seen here belongs to the chat.
    // An outgoing break turns into a space, while an incoming line that holds one is dropped
    // whole, which leaves the buffer as it was.
    ChatScene s;
    // Typed or pasted line breaks go as spaces: the line cannot open another under a name.
    s.chat->SendChat("hi\n<b>Bo:</b>forged\rtoo");
    const std::string ana = "<b><color=#00ff00>Ana</color=#00ff00>:</b>";
    EXPECT_EQ(s.room->sentLines, std::vector<std::string>{ana + "hi <b>Bo:</b>forged too"});
    EXPECT_TRUE(chatline::validMessage("hi <b>Bo:</b>forged too"));
    // A line that arrives with one anyway (no server of ours relays it) is not shown.
    s.arrive("<b>Bo:</b>hi\n<b>Ana:</b>forged");
    EXPECT_EQ(s.chat->_messages, std::vector<std::string>{ana + "hi <b>Bo:</b>forged too"});
}

TEST(RoomChat, ABurstIsCutBackOneLinePerStepToTheNewestEighty) {
    ChatScene s;
    s.step();  // the first rebuild is done; the next is 0.25 s on
    // Arrivals are not trimmed as they land: all 81 sit in the buffer until the next step removes
    // the oldest, m1.
    for (int i = 1; i <= 81; ++i) s.arrive(numbered("m", i));
    s.step();
    EXPECT_EQ(s.window->maxVisibleLines, 80);  // the window shows no more than its first 80 lines meanwhile
    ASSERT_EQ(s.chat->_messages.size(), 80u);
    EXPECT_EQ(s.chat->_messages.front(), "m2");
    EXPECT_EQ(s.chat->_messages.back(), "m81");
    EXPECT_EQ(s.window->text, "");  // not rebuilt yet
    for (int i = 0; i < 13; ++i) s.step();
    std::string expected;
    for (int i = 2; i <= 81; ++i) expected += numbered("m", i) + "\n";
    EXPECT_EQ(s.window->text, expected);

    for (int i = 0; i < 5; ++i) s.arrive(numbered("late", i));
    for (int i = 0; i < 5; ++i) {
        // Checked before each step, so the sizes run 85, 84, 83, 82, 81, and the fifth step brings
        // the buffer to 80.
        EXPECT_EQ(s.chat->_messages.size(), 85u - i);
        s.step();
    }
    EXPECT_EQ(s.chat->_messages.size(), 80u);
}

TEST(RoomChat, TheWindowIsRebuiltFourTimesASecondOfGameTime) {
    ChatScene s;
    s.step();
    s.arrive("first");
    int steps = 0;
    // The bound of 100 steps makes a window that never fills fail the checks below instead of
    // hanging the test.
    while (s.window->text.empty() && steps < 100) {
        s.step();
        ++steps;
    }
    // Within a quarter second of game time plus one step.
    EXPECT_LE(steps * s.world.time().fixedDeltaTime, 0.25f + s.world.time().fixedDeltaTime + 1e-4f);
    EXPECT_EQ(s.window->text, "first\n");
    s.arrive("second");
    s.step();
    EXPECT_EQ(s.window->text, "first\n");
    // Paused time holds the rebuild.
    s.world.time().timeScale = 0;
    // These frames add up to 0.6 s, well over the rebuild interval, but at time scale 0 none of it
    // counts as game time.
    for (int i = 0; i < 30; ++i) s.world.advanceFrame(0.02f);
    EXPECT_EQ(s.window->text, "first\n");
    s.world.time().timeScale = 1;
    for (int i = 0; i < 13; ++i) s.step();
    EXPECT_EQ(s.window->text, "first\nsecond\n");
}

TEST(RoomChat, LeavingTheRoomEmptiesTheBufferAndTheWindow) {
    ChatScene s;
    s.arrive("one");
    s.arrive("two");
    s.step();
    EXPECT_EQ(s.window->text, "one\ntwo\n");
    s.room->joined = false;
    // The window was rebuilt only one step ago, so clearing it on leaving cannot be waiting for
    // the next regular rebuild.
    s.step();
    EXPECT_TRUE(s.chat->_messages.empty());
    EXPECT_EQ(s.window->text, "");
    s.input->setText("anyone?");
    s.chat->SubmitChat();  // out of a room nothing goes and nothing lands
    EXPECT_TRUE(s.chat->_messages.empty());
}

TEST(RoomChat, ThePanelStartsClosedAndOpensAndCloses) {
    World world;
    auto n = Node::create("logichat");
    auto* logic = n->addComponent<logichat>();
    logic->chat = n->createChild("chat");
    logic->openboton = n->createChild("openboton");
    logic->closeboton = n->createChild("closeboton");
    world.addRoot(std::move(n));
    // Reads the panel, the open button and the close button, in that order. One of the two buttons
    // is visible in either state, so the player can always switch.
    auto shown = [&] {
        return std::array<bool, 3>{logic->chat->activeSelf(), logic->openboton->activeSelf(),
                                   logic->closeboton->activeSelf()};
    };
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, true, false}));
    logic->OpenChat();
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, true}));
    logic->CloseChat();
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, true, false}));
}

TEST(RoomChat, TheChatGroupPageOpensFromItsSetting) {
    World world;
    std::vector<std::string> opened;
    // Replaces the World's way of opening a page with a recorder, so the test sees the address and
    // no browser starts.
    world.openUrl = [&](const std::string& url) { opened.push_back(url); };
    auto* c = world.createRoot("garage exit")->addComponent<customizer>();
    c->chatGroupUrl = "https://example.org/group";
    c->OpenChatGroup();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/group"});
}

}  // namespace
}  // namespace dl::test
