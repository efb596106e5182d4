// The online ride end to end in one process: a real room server on a loopback port the system
// picks, and three players, each a World with its own real client, at the game's rates.
#include <gtest/gtest.h>

#include "online/OnlineRideFixture.h"

namespace dl::test {
namespace {

namespace keys = profile::keys;

// Runs a real server and three clients on the test's thread and checks what each player sees of
// the others: motion, appearance, labels and chat. SetUp connects the riders, lets the first open
// the room and the others join, then gives each a chat and a vehicle and waits until every World
// holds all three copies. The vectors players, chats and mine share the order of kRiders, so
// mine[i] is the id of rider i's vehicle in every World. Messages and motion advance only while
// run or runFor pumps, so each wait goes through them.
constexpr net::ObjectId kChatObject = 1;
constexpr float kSpeed = 2.0f;  // metres per second each owner rides along x

// goggles is stored as the rider's glass choice and also indexes the three glass colours in the
// tests, so it must stay within 0 to 2. Each rider has a different value, which exposes a record
// applied to the wrong copy.
struct Rider {
    const char* name;
    int goggles;
};
const Rider kRiders[] = {{"Ana", 1}, {"Bea", 2}, {"Cris", 0}};

std::string nick(const char* name) { return std::string("<color=#ffff00>") + name + "</color=#ffff00>"; }

// Binds the identity to this player's client before the node enters the World. The id is the same
// for every player, so a call from one chat finds its counterpart in the others.
Chat* addChat(Ride& r) {
    auto n = Node::create("chat");
    n->addComponent<NetIdentity>()->bind(*r.client, kChatObject);
    Chat* chat = n->addComponent<Chat>();
    chat->chatinput = n->createChild("chatinput")->addComponent<InputField>();
    chat->chatcontent = n->createChild("chatcontent")->addComponent<Text>();
    r.world.addRoot(std::move(n));
    return chat;
}

class RoomRide : public OnlineRoom {
protected:
    void SetUp() override {
        startServer();
        for (const Rider& who : kRiders) {
            const auto goggles = [&](ProfileStore& s) { keys::hnumcolgss.set(s, who.goggles); };
            // recordOf writes the choice into a throwaway profile and lets customizer publish it,
            // so the client receives the record in the form the game itself produces.
            players.push_back(&ride(nick(who.name), recordOf(goggles)));
        }
        open(*players[0], "track");
        enter(*players[1], "track");
        enter(*players[2], "track");
        for (std::size_t i = 0; i < players.size(); ++i) {
            chats.push_back(addChat(*players[i]));
            // Puts the vehicles at x -4, 0 and 4 and z 0, 1 and 2. The separate z values let the
            // motion test tell the riders apart.
            mine.push_back(spawn(*players[i], {static_cast<float>(i) * 4 - 4, 0, static_cast<float>(i)}).view->id());
        }
        ASSERT_TRUE(run([&] { return everyoneSees(3); }, 5000));
    }
    // Counts a player's own vehicle too, so three riders mean three copies in each World. Only the
    // riders in players are asked, not one who joins later.
    bool everyoneSees(std::size_t copies) const {
        for (const Ride* r : players)
            if (r->copies.size() != copies) return false;
        return true;
    }
    VehicleCopy& own(std::size_t i) { return players[i]->copies.at(mine[i]); }

    std::vector<Ride*> players;
    std::vector<Chat*> chats;
    std::vector<net::ObjectId> mine;
};

TEST_F(RoomRide, EveryRiderSeesTheOtherTwoWithinHalfASecondOfTheirOwners) {
    // Runs before the Worlds advance, so deltaTime is still that of the previous frame. Only each
    // owner's own copy is moved; the others have to follow through the network.
    beforeFrame = [&] {
        for (std::size_t i = 0; i < players.size(); ++i) {
            Transform& t = own(i).root->transform();
            t.setPosition(t.position() + Vec3(kSpeed * players[i]->world.time().deltaTime, 0, 0));
            own(i).part->transform().setLocalEulerAngles({0, 30, 0});
        }
    };
    // Lets the interpolators receive states and settle into steady motion before the first sample.
    runFor(1500);
    for (int sample = 0; sample < 5; ++sample) {
        runFor(150);
        for (std::size_t viewer = 0; viewer < players.size(); ++viewer)
            for (std::size_t owner = 0; owner < players.size(); ++owner) {
                if (viewer == owner) continue;
                SCOPED_TRACE(testing::Message() << kRiders[viewer].name << " watching " << kRiders[owner].name);
                const VehicleCopy& copy = players[viewer]->copies.at(mine[owner]);
                const Vec3 there = own(owner).root->transform().position();
                const Vec3 seen = copy.root->transform().position();
                // Turns the distance into time: a copy 0.6 m behind at 2 m/s shows where its owner
                // was 0.3 s ago. The limits below therefore allow 1 m behind and 0.04 m ahead.
                const float lag = (there.x - seen.x) / kSpeed;  // how long ago the owner was there
                EXPECT_GE(lag, -0.02f);                         // no extrapolation ahead of the owner
                EXPECT_LE(lag, 0.5f);
                EXPECT_NEAR(seen.z, there.z, 1e-4f);
                EXPECT_NEAR(copy.part->transform().localEulerAngles().y, 30, 0.1f);
            }
    }
}

TEST_F(RoomRide, EveryCopyIsDressedAndLabelledFromItsOwner) {
    for (std::size_t viewer = 0; viewer < players.size(); ++viewer)
        for (std::size_t owner = 0; owner < players.size(); ++owner) {
            SCOPED_TRACE(testing::Message() << kRiders[viewer].name << " watching " << kRiders[owner].name);
            const VehicleCopy& copy = players[viewer]->copies.at(mine[owner]);
            // Listed in the order of the goggles value, so the owner's choice picks the expected
            // colour. The viewer's own copy is checked as well: its label is hidden but still
            // carries the name.
            const Vec4 goggles[] = {copy.helmet->glasscol1, copy.helmet->glasscol2, copy.helmet->glasscol3};
            EXPECT_EQ(copy.helmet->glass->color(), goggles[kRiders[owner].goggles]);
            EXPECT_EQ(copy.label->node().activeSelf(), viewer != owner);
            EXPECT_EQ(copy.label->text, nick(kRiders[owner].name));
        }
}

TEST_F(RoomRide, ALateJoinerSeesEveryoneDressedAndIsSeenDressed) {
    // Adding a fourth ride keeps the pointers in players valid, because rides holds each Ride
    // through a unique_ptr and growing the vector moves only those.
    Ride& late = ride(nick("Dani"), recordOf([](ProfileStore& s) {
                          keys::hnumcol.set(s, 9);
                          keys::rvh.set(s, 0.1f);
                          keys::gvh.set(s, 0.7f);
                          keys::bvh.set(s, 0.3f);
                          keys::hnumcolgss.set(s, 2);
                      }));
    enter(late, "track");
    // The three vehicles were created before this player joined, so the room has to announce
    // existing objects to a newcomer, along with their owners' records.
    ASSERT_TRUE(run([&] { return late.copies.size() == 3; }, 5000));
    for (std::size_t owner = 0; owner < players.size(); ++owner) {
        const VehicleCopy& copy = late.copies.at(mine[owner]);
        const Vec4 goggles[] = {copy.helmet->glasscol1, copy.helmet->glasscol2, copy.helmet->glasscol3};
        EXPECT_EQ(copy.helmet->glass->color(), goggles[kRiders[owner].goggles]) << kRiders[owner].name;
        EXPECT_EQ(copy.label->text, nick(kRiders[owner].name));
    }
    const net::ObjectId lateId = late.client->instantiate("SMX", {0, 0, 6}, identityQuat());
    // Waits for four copies in each of the first three Worlds before looking up lateId there,
    // since at() throws for a missing key.
    ASSERT_TRUE(run([&] { return everyoneSees(4); }, 5000));
    for (Ride* r : players) {
        const VehicleCopy& copy = r->copies.at(lateId);
        EXPECT_EQ(Garage::colourOf(copy.helmetShell), Vec4(0.1f, 0.7f, 0.3f, 1));
        EXPECT_EQ(copy.helmet->rendreal->sharedMaterial(), copy.helmet->matfox);
        EXPECT_EQ(copy.helmet->glass->color(), copy.helmet->glasscol3);
    }
}

TEST_F(RoomRide, ChatReachesEveryoneInTheSameOrderAndALeaverTakesItsVehicle) {
    const char* says[][2] = {{"Ana", "hola"}, {"Bea", "<color=#ff0000>red</color>"}, {"Cris", "go"}, {"Ana", "gg"}};
    std::vector<std::string> lines;
    for (const auto& [who, what] : says) {
        const std::size_t i = std::string_view(who) == "Ana" ? 0 : std::string_view(who) == "Bea" ? 1 : 2;
        chats[i]->chatinput->setText(what);
        chats[i]->SubmitChat();
        lines.push_back("<b>" + nick(who) + ":</b>" + what);
        EXPECT_EQ(chats[i]->_messages.back(), lines.back());  // the sender's own line lands at once
        // The next line is sent only after this one has reached all three buffers, which fixes the
        // order that the comparison below expects.
        ASSERT_TRUE(run(
            [&] {
                for (Chat* c : chats)
                    if (c->_messages.size() != lines.size()) return false;
                return true;
            },
            3000));
    }
    // Longer than the quarter second between two window rebuilds, so each window has caught up
    // with its buffer.
    runFor(300);  // a rebuild on every client
    std::string window;
    for (const std::string& l : lines) window += l + "\n";
    for (std::size_t i = 0; i < chats.size(); ++i) {
        EXPECT_EQ(chats[i]->_messages, lines) << kRiders[i].name;
        EXPECT_EQ(chats[i]->chatcontent->text, window) << kRiders[i].name;
    }

    ASSERT_TRUE(players[2]->client->leaveRoom());
    // Leaving shows in two places: the other two Worlds lose the leaver's vehicle, and the
    // leaver's own chat window empties.
    ASSERT_TRUE(run(
        [&] {
            return !players[0]->copies.count(mine[2]) && !players[1]->copies.count(mine[2]) &&
                   chats[2]->chatcontent->text.empty();
        },
        5000));
    runFor(100);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(players[i]->copies.size(), 2u);
        // Looks for the node by the name buildCopy gave it, so the vehicle must be gone from the
        // World itself and not just from the copies map.
        EXPECT_EQ(players[i]->world.find("vehicle " + std::to_string(mine[2])), nullptr);
        EXPECT_EQ(chats[i]->_messages, lines);  // those still in the room keep their chat
    }
    EXPECT_TRUE(chats[2]->_messages.empty());
}

}  // namespace
}  // namespace dl::test
