#include "platform/net/RoomServiceSystem.h"

#include <gtest/gtest.h>


namespace dl::net {
namespace {

// Counts pumps and records when the held traffic was let go, against the scene of that moment.
struct ProbeService : RoomService {
    int pumps = 0;
    World* world = nullptr;
    std::vector<std::string> resumedIn;
    void service() override { ++pumps; }
    void setMessageQueuePaused(bool paused) override {
        RoomService::setMessageQueuePaused(paused);
        if (!paused) resumedIn.push_back(world->sceneName());
    }
};

TEST(RoomServiceSystem, PumpsOncePerFrameAndHoldsTrafficUntilTheLoadedSceneStands) {
    World world;
    int built = 0;
    world.registerScene("Rooms", [](World&) {});
    world.registerScene("Online", [&](World&) { ++built; });
    world.loadSceneNow("Rooms");
    auto probe = std::make_unique<ProbeService>();
    probe->world = &world;
    ProbeService* p = probe.get();
    RoomService& service = RoomServiceSystem::install(world, std::move(probe));
    EXPECT_EQ(world.service<RoomService>(), &service);

    world.advanceFrame(1 / 60.0f);
    world.advanceFrame(1 / 60.0f);
    EXPECT_EQ(p->pumps, 2);

    service.loadLevel("Online");
    EXPECT_TRUE(service.messageQueuePaused());
    EXPECT_EQ(built, 0);  // scenes change at the end of a frame
    world.advanceFrame(1 / 60.0f);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(service.messageQueuePaused());
    EXPECT_EQ(p->resumedIn, std::vector<std::string>{"Online"});
}

TEST(RoomServiceSystem, ALevelLoadOfAnUnknownSceneDoesNotHoldTrafficForever) {
    World world;
    RoomService& service = RoomServiceSystem::install(world);
    service.loadLevel("Nowhere");
    EXPECT_FALSE(service.messageQueuePaused());
    EXPECT_FALSE(service.isConnected());  // the null service stands in when none is given
}

}  // namespace
}  // namespace dl::net
