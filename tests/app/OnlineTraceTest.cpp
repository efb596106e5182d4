// What a trace line tells of the room: the other players' vehicle copies, the local player's own
// and the chat window, with a real server on a loopback port the system picks and two games in
// this process, each in its own World. Offline lines stay as they were.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "CommandLine.h"
#include "RideWatch.h"
#include "Runner.h"
#include "Session.h"
#include "Trace.h"
#include "content/vehicle/VehicleTemplates.h"
#include "online/Chat.h"
#include "online/NetIdentity.h"
#include "online/OnlineFixture.h"
#include "platform/engine/Node.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace dl::test {
namespace {

nlohmann::json trace(Game& g) { return nlohmann::json::parse(app::traceLine(g.world, 1)); }

void play(Game& g, std::vector<std::string> inputs) {
    std::vector<app::ScriptedInput> script;
    for (const std::string& text : inputs) {
        app::ScriptedInput in;
        std::string error;
        ASSERT_TRUE(app::parseInput(text, in, error)) << error;
        script.push_back(in);
    }
    app::InputScript s(script);
    std::string error;
    EXPECT_TRUE(s.apply(g.world, 1.0f / 60, error)) << error;
    EXPECT_TRUE(s.finished());
}

// The fixture's server with the game's rules: vehicles by kind, chat lines in the sender's name.
class OnlineTrace : public OnlineFixture {
protected:
    void SetUp() override {
        server::ServerSettings s;
        s.port = 0;
        s.roomListIntervalMs = 20;
        s.allowedTemplates = {"SMX", "QUAD"};
        s.chatMethod = Chat::method;
        s.chatOpen = "<b>";
        s.chatClose = ":</b>";
        server_ = std::make_unique<server::RoomServer>(s);
        std::string error;
        ASSERT_TRUE(server_->start(&error)) << error;
    }
};

TEST_F(OnlineTrace, ALineListsTheOtherRidersCopyTheOwnOneAndTheChatWindow) {
    // Each game's spawner brings its own vehicle, of the stored kind, into the room.
    Game& a = inLobby();
    a.world.random().seed(1);
    ASSERT_TRUE(enter(a, "r1", "create"));
    Game& b = inLobby();
    b.world.random().seed(2);
    profile::keys::numbie.set(b.world.profile(), "QUAD");
    b.rooms().setNickname("<color=#ffff00>Ana</color=#ffff00>");
    ASSERT_TRUE(enter(b, "r1", "join"));
    ASSERT_TRUE(pumpUntil([&] { return a.players() == 2 && b.players() == 2; }));
    ASSERT_TRUE(pumpUntil([&] { return trace(a)["copies"].size() == 1 && trace(b)["copies"].size() == 1; }));

    // The chat as the runner's script uses it: open the panel, type a line (typing submits it),
    // then the send button, which sends nothing more for an empty field.
    play(b, {"0:press openboton", "0:type chatinput hi \"all\" <i>gg</i>", "0:press send"});
    const std::string line = "<b><color=#ffff00>Ana</color=#ffff00>:</b>hi \"all\" <i>gg</i>\n";
    ASSERT_TRUE(pumpUntil([&] { return trace(a)["chat"] == line; })) << trace(a).dump();

    const nlohmann::json seen = trace(a);
    const nlohmann::json& other = seen["copies"][0];
    EXPECT_EQ(other["owner"], b.rooms().localPlayer().actor);
    EXPECT_EQ(other["name"], "<color=#ffff00>Ana</color=#ffff00>");
    EXPECT_EQ(other["kind"], "QUAD");
    // Where its owner has it, give or take the last state on its way.
    const nlohmann::json theirs = trace(b)["mine"];
    for (int i : {0, 2}) EXPECT_NEAR(other["pos"][i].get<double>(), theirs["pos"][i].get<double>(), 0.5) << seen.dump();
    EXPECT_EQ(seen["mine"]["owner"], a.rooms().localPlayer().actor);
    EXPECT_EQ(seen["mine"]["kind"], "SMX");
    EXPECT_EQ(seen["mine"]["pos"], seen["pos"]) << "the traced vehicle is the own one";
    EXPECT_EQ(seen["players"], 2);
    // The sender's window holds the one line too: the send button added no blank one.
    EXPECT_EQ(trace(b)["chat"], line);
    EXPECT_EQ(trace(b)["copies"][0]["kind"], "SMX");
    EXPECT_EQ(trace(b)["mine"]["kind"], "QUAD");
}

// A room service that knows who the local player is and nothing more.
struct LocalActor : net::RoomService {
    explicit LocalActor(net::ActorId actor) { local_.actor = actor; }
};

TEST(OnlineRide, TheTracedAndScriptedVehicleIsTheOwnOneWhereverTheOthersStand) {
    LocalActor rooms(1);  // outlives the copies bound to it
    World world;
    setupGameWorld(world);
    RideWatch::install(world);
    world.loadSceneNow("Online");
    auto copy = [&](net::ObjectId id, const Vec3& at) {
        auto v = vehicleTemplate("QUAD").build(world);
        v->transform().setPosition(at);
        v->addComponent<NetIdentity>()->bind(rooms, id);
        return world.addRoot(std::move(v))->getComponent<MotoController>();
    };
    // Another player's vehicle comes first in the scene.
    MotoController* theirs = copy(2 * net::kObjectsPerActor + 1, {10, 0, 0});
    MotoController* mine = copy(1 * net::kObjectsPerActor + 1, {-5, 0, 0});
    const nlohmann::json line = nlohmann::json::parse(app::traceLine(world, 1));
    EXPECT_EQ(line["pos"][0], -5.0) << line.dump();
    EXPECT_EQ(line["mine"]["pos"][0], -5.0);
    EXPECT_EQ(line["copies"][0]["pos"][0], 10.0);

    app::ScriptedInput in;
    std::string error;
    ASSERT_TRUE(app::parseInput("0:press forward", in, error)) << error;
    app::InputScript script({in});
    ASSERT_TRUE(script.apply(world, 1.0f / 60, error)) << error;
    world.advanceFrame(1.0f / 60);
    EXPECT_EQ(mine->forward->buttonPressed, 1);
    EXPECT_EQ(theirs->forward->buttonPressed, 0);
}

TEST(OfflineTrace, ALineCarriesNoRoomFields) {
    const char* args[] = {"dirtline-run", "--flat-ground", "--frames", "2"};
    std::ostringstream out, err;
    ASSERT_EQ(app::runnerMain(4, args, out, err), 0) << err.str();
    for (const char* field : {"\"scene\"", "\"copies\"", "\"mine\"", "\"chat\""})
        EXPECT_EQ(out.str().find(field), std::string::npos) << field << " in " << out.str();
}

}  // namespace
}  // namespace dl::test
