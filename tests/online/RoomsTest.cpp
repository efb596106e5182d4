// The lobby against a real server: creating with the capacity field, joining by name, at random
// and from the list, which is built once from the first update.
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "online/CreateAndJoinRooms.h"
#include "online/PlayerNameManager.h"
#include "online/romm.h"
#include "online/roomlist.h"
#include "platform/engine/Log.h"

namespace dl::test {
namespace {

using Rooms = OnlineFixture;

// The expected number is the typed one less one, kept modulo 256: "0" gives -1 and so 255, "257"
// gives 256 and so 0, "-5" gives -6 and so 250. One leading sign is accepted, but blanks, trailing
// characters, a sign without digits and a number too long for 32 bits are refused.
TEST(RoomOptions, TheCapacityLessOneWrapsIntoEightBitsAndOnlyDecimalIntegersCount) {
    struct Case {
        const char* text;
        bool ok;
        int maxPlayers;
    };
    for (const Case& c : {Case{"50", true, 49},
                          {"2", true, 1},
                          {"0", true, 255},
                          {"257", true, 0},
                          {"-5", true, 250},
                          {"+3", true, 2},
                          {"", false, 0},
                          {"abc", false, 0},
                          {"5x", false, 0},
                          {"1.5", false, 0},
                          {" 5", false, 0},
                          {"-", false, 0},
                          {"+-1", false, 0},
                          {"99999999999", false, 0}}) {
        net::RoomOptions o;
        EXPECT_EQ(CreateAndJoinRooms::roomOptions(c.text, false, o), c.ok) << c.text;
        // Refused text promises nothing about the options, so they are checked only after a
        // success.
        if (!c.ok) continue;
        EXPECT_EQ(o.maxPlayers, c.maxPlayers) << c.text;
        EXPECT_TRUE(o.visible && o.open && o.cleanupCacheOnLeave && o.echoProperties) << c.text;
        EXPECT_EQ(o.playerTtlMs, 0);
        EXPECT_EQ(o.emptyRoomTtlMs, 0);
    }
    // The second argument makes the room private: it clears visible but leaves open set, so others
    // can still join by name.
    net::RoomOptions priv;
    ASSERT_TRUE(CreateAndJoinRooms::roomOptions("50", true, priv));
    EXPECT_FALSE(priv.visible);
    EXPECT_TRUE(priv.open);
}

TEST_F(Rooms, TheDefaultFieldMakesARoomForFortyNineAndTwoARoomForOne) {
    // An empty text leaves the field untouched, so the first turn creates "cap" from the preset
    // "50" and gets 49. The second creates "cap2" from "2" and gets 1.
    for (const auto& [typed, capacity] : {std::pair{"", 49}, std::pair{"2", 1}}) {
        Game& g = inLobby();
        EXPECT_EQ(g.world.find("maxinput")->getComponent<InputField>()->text, "50");
        if (*typed) g.type("maxinput", typed);
        g.type("joinInput", std::string("cap") + typed);
        tap(g.world, "create");
        ASSERT_TRUE(pumpUntil([&] { return g.scene() == "Online"; }));
        EXPECT_EQ(g.rooms().room().maxPlayers, capacity) << typed;
        EXPECT_EQ(g.rooms().roomOptions().maxPlayers, capacity) << typed;
    }
    // A room for one turns the second player away.
    Game& late = inLobby();
    // This relies on the creator from the loop's second turn still being in "cap2", where it takes
    // the only place.
    EXPECT_FALSE(enter(late, "cap2", "join", 300));
}

TEST_F(Rooms, ACapacityThatIsNotADecimalIntegerIsLoggedAndCreatesNothing) {
    Game& g = inLobby();
    g.type("maxinput", "lots");
    g.type("joinInput", "r1");
    // The capture has to exist before the tap, as it is the tap that causes the message.
    log::Capture log;
    tap(g.world, "create");
    // There is no event to wait for when nothing should happen, so the game runs for a fixed time
    // before its state is checked.
    pumpFor(200);
    EXPECT_TRUE(log.contains("\"lots\" is not a decimal integer")) << log.text();
    EXPECT_EQ(g.rooms().state(), net::ConnectionState::OnMaster);
    EXPECT_EQ(g.scene(), "Rooms");
}

// Entries of the shown list, by room name.
std::vector<std::string> listed(Game& g) {
    std::vector<std::string> names;
    // AllRooms keeps a slot for each room of the update, and the slot of a room that is not shown
    // is empty. An update of a one-player room and then a two-player room thus yields only the
    // second name. Names come in slot order.
    for (const Ref<Node>& e : g.world.findObjectOfType<roomlist>()->AllRooms)
        if (e) names.push_back(e->getComponent<romm>()->Name->text);
    return names;
}

TEST_F(Rooms, ARoomOfItsCreatorAloneIsNotListedButJoinableByNameAndAtRandom) {
    Game& owner = inLobby();
    ASSERT_TRUE(enter(owner, "solo", "create"));
    pumpFor(100);

    Game& looker = inLobby();
    EXPECT_TRUE(listed(looker).empty());
    looker.type("joinInput", "solo");
    tap(looker.world, "join");
    // Both sides are awaited: the looker's scene shows that it got in, the owner's count that the
    // server told the creator too.
    ASSERT_TRUE(pumpUntil([&] { return looker.scene() == "Online" && owner.players() == 2; }));

    // Random join only once unlocked: the locked stand-in shows until then.
    Game& lone = game();
    // The key is set before "Loading" runs, so that the lobby reached from there is already the
    // unlocked one. That is why this game starts from game() and walks to the lobby itself.
    profile::keys::rr.set(lone.world.profile(), 1);
    lone.world.loadSceneNow("Loading");
    ASSERT_TRUE(pumpUntil([&] { return lone.scene() == "Rooms"; }));
    EXPECT_FALSE(looker.world.find("random"));
    EXPECT_FALSE(lone.world.find("randomlocked"));
    tap(lone.world, "random");
    ASSERT_TRUE(pumpUntil([&] { return lone.scene() == "Online"; }));
    EXPECT_EQ(lone.rooms().room().name, "solo");
}

TEST_F(Rooms, APrivateRoomIsNeverListedAndJoinsByItsExactNameOnly) {
    Game& a = inLobby();
    a.type("joinInput", "Hidden");
    tap(a.world, "privrom");
    tap(a.world, "create");
    ASSERT_TRUE(pumpUntil([&] { return a.scene() == "Online"; }));
    EXPECT_FALSE(a.rooms().roomOptions().visible);
    Game& b = inLobby();
    // The second player matters: with the creator alone, the empty list below could come from the
    // rule against one-player rooms and would prove nothing about privacy.
    ASSERT_TRUE(enter(b, "Hidden", "join"));
    Game& c = inLobby();
    EXPECT_TRUE(listed(c).empty()) << "two players, still private";
    // Only the case of the first letter differs, so this fails as long as names are compared
    // exactly.
    EXPECT_FALSE(enter(c, "hidden", "join", 300));
}

TEST_F(Rooms, TheListIsBuiltOnceFromTheFirstUpdateOfEachEntryAndAnEntryJoinsByItsText) {
    Game& a = inLobby();
    ASSERT_TRUE(enter(a, "pair", "create"));
    Game& b = inLobby();
    b.type("joinInput", "pair");
    tap(b.world, "join");
    ASSERT_TRUE(pumpUntil([&] { return a.players() == 2; }));
    pumpFor(100);

    Game& c = inLobby();
    // However long a loaded machine takes to send the first update, the list is built from it.
    ASSERT_TRUE(pumpUntil([&] { return !c.world.findObjectOfType<roomlist>()->rfsl; }));
    ASSERT_EQ(listed(c), std::vector<std::string>{"pair"});
    // An entry's node is named after its room, which is how it is found here and tapped further
    // down. The pointer is read again after more updates, which works because the entries are not
    // rebuilt; it must not be used once the scene is left.
    Node* entry = c.world.find("pair");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getComponent<romm>()->Users->text, "2");
    // Rooms come and fill meanwhile: the shown list stays as it was.
    Game& d = inLobby();
    Game& e = inLobby();
    // With e joining it, "later" has two players and would qualify for the list, so its absence
    // from c's list can only come from the list being built once.
    ASSERT_TRUE(enter(d, "later", "create"));
    e.type("joinInput", "later");
    tap(e.world, "join");
    ASSERT_TRUE(pumpUntil([&] { return d.players() == 2; }));
    // However long a loaded machine takes to tell of the new room, it changes nothing shown.
    ASSERT_TRUE(pumpUntil([&] { return c.rooms().roomList().size() > 1u; })) << "the service did tell";
    // A few more frames give the shown list the chance to change, if it were going to.
    pumpFor(20);
    EXPECT_EQ(listed(c), std::vector<std::string>{"pair"});
    EXPECT_EQ(entry->getComponent<romm>()->Users->text, "2");
    ASSERT_EQ(c.world.find("Content")->children().size(), 1u);

    // Entered again, the lobby lists afresh from its own first update.
    c.world.loadSceneNow("Menu");
    c.world.loadSceneNow("Loading");
    // The scene is tested first because a roomlist is there to be read only in the lobby; the
    // short circuit keeps the lookup from being followed in another scene.
    ASSERT_TRUE(pumpUntil([&] { return c.scene() == "Rooms" && !c.world.findObjectOfType<roomlist>()->rfsl; }));
    // The comparison includes the order: "later" comes before "pair" although it was created after
    // it.
    EXPECT_EQ(listed(c), (std::vector<std::string>{"later", "pair"}));
    tap(c.world, "pair");
    ASSERT_TRUE(pumpUntil([&] { return c.scene() == "Online"; }));
    EXPECT_EQ(c.rooms().room().name, "pair");
    // The riders a and b are still inside, so c is the third.
    EXPECT_EQ(c.players(), 3);
}

TEST_F(Rooms, RefreshEntersTheLobbyAgainAndListsRoomsMadeSince) {
    Game& watcher = inLobby();
    // The first update must be used up while there are no rooms. Otherwise "fresh" could arrive in
    // it and be shown without a refresh.
    ASSERT_TRUE(pumpUntil([&] { return !watcher.world.findObjectOfType<roomlist>()->rfsl; }));
    EXPECT_TRUE(listed(watcher).empty());
    Game& a = inLobby();
    Game& b = inLobby();
    ASSERT_TRUE(enter(a, "fresh", "create"));
    ASSERT_TRUE(enter(b, "fresh"));
    ASSERT_TRUE(pumpUntil([&] { return watcher.rooms().roomList().size() == 1u; }));
    EXPECT_TRUE(listed(watcher).empty()) << "the shown list is the first one";
    tap(watcher.world, "refreshrooms");
    ASSERT_TRUE(pumpUntil([&] {
        // The roomlist is looked up on each turn and may be null, so the wait does not depend on
        // the old one outliving the refresh.
        auto* list = watcher.world.findObjectOfType<roomlist>();
        return list && !list->rfsl && !listed(watcher).empty();
    }));
    EXPECT_EQ(watcher.scene(), "Rooms");
    EXPECT_EQ(listed(watcher), std::vector<std::string>{"fresh"});
    EXPECT_TRUE(watcher.rooms().inLobby());
}

TEST(RoomList, OpenVisibleRoomsOfTwoToFortyNinePlayersAreListedInTheirSlots) {
    World world;
    Node* content = world.createRoot("Content");
    auto* list = world.createRoot("List")->addComponent<roomlist>();
    // The template sets Name and Users itself, since each entry's texts are written through these
    // two fields.
    list->roomEntry = Template{"romm", [](World&) {
                                   auto n = Node::create("romm");
                                   auto* r = n->addComponent<romm>();
                                   r->Name = n->createChild("Name")->addComponent<Text>();
                                   r->Users = n->createChild("Users")->addComponent<Text>();
                                   return n;
                               }};
    const auto room = [](const char* name, int players, bool open = true, bool visible = true) {
        net::RoomInfo r;
        r.name = name;
        r.playerCount = players;
        r.open = open;
        r.visible = visible;
        return r;
    };
    list->onRoomListUpdate({room("one", 1), room("two", 2), room("full49", 49), room("fifty", 50),
                            room("closed", 5, false), room("hidden", 5, true, false), room("zero", 0)});
    world.advanceFrame(1.0f / 60);
    ASSERT_EQ(list->AllRooms.size(), 7u);
    // Slots follow the order of the update. "one", "fifty" and "zero" fail on their player count,
    // while "closed" and "hidden" have five players and fail on their flag alone.
    const bool expected[] = {false, true, true, false, false, false, false};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(static_cast<bool>(list->AllRooms[i]), expected[i]) << i;
    EXPECT_EQ(list->AllRooms[2]->getComponent<romm>()->Users->text, "49");
    EXPECT_EQ(content->children().size(), 2u);
    EXPECT_FALSE(list->rfsl);
    // Ten players would qualify, so the unchanged counts show that a cleared rfsl makes the list
    // ignore the update.
    list->onRoomListUpdate({room("new", 10)});
    world.advanceFrame(1.0f / 60);
    EXPECT_EQ(list->AllRooms.size(), 7u) << "a second update changes nothing";
    EXPECT_EQ(content->children().size(), 2u);
}

TEST_F(Rooms, TheLobbyGivesAFreshPlayerANameAndARenameTravelsWithTheJoin) {
    Game& a = inLobby();
    const std::string generated = profile::keys::username.get(a.world.profile());
    // "Player " takes seven characters, which leaves three for the generated part. The rfind from
    // position 0 below tests for the prefix.
    ASSERT_EQ(generated.size(), 10u) << generated;
    EXPECT_EQ(generated.rfind("Player ", 0), 0u) << generated;
    EXPECT_EQ(a.world.find("nametexto")->getComponent<Text>()->text, generated);

    // A bad name keeps the OK button away; a good one is stored and becomes the nickname.
    profile::keys::naco.set(a.world.profile(), 3);
    tap(a.world, "editname");
    a.type("usernameInput", "Ana<3");
    auto* names = a.world.findObjectOfType<PlayerNameManager>();
    ASSERT_NE(names, nullptr);
    EXPECT_FALSE(names->ok->activeSelf());
    EXPECT_TRUE(names->error->activeSelf());
    a.type("usernameInput", "Ana");
    tap(a.world, "ok");
    EXPECT_FALSE(names->newname->activeSelf());
    EXPECT_EQ(profile::keys::username.get(a.world.profile()), "Ana");
    // The room is entered only after the rename, so the new name is the one that goes along with
    // the join.
    ASSERT_TRUE(enter(a, "names", "create"));

    Game& b = inLobby();
    ASSERT_TRUE(enter(b, "names"));
    ASSERT_TRUE(pumpUntil([&] { return b.players() == 2; }));
    bool seen = false;
    // The profile stores the plain "Ana", but the nickname sent to others wraps it in colour tags,
    // so the whole marked-up string is compared.
    for (const net::Player& p : b.rooms().players()) seen = seen || p.nickname == "<color=#ffff00>Ana</color=#ffff00>";
    EXPECT_TRUE(seen) << "the other player knows Ana by her coloured name";
}

}  // namespace
}  // namespace dl::test
