#pragma once
// The offline ride scene with its stunt score: the stored kind on the stored map, optionally on
// the flat ground, and the ways a test rides it (throttle, a held wheelie, a loop into a crash).
#include <gtest/gtest.h>

#include <string>

#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "support/WheelieRider.h"
#include "vehicle/CrashPanel.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/StuntScore.h"
#include "vehicle/trickmov.h"

namespace dl::test {

struct ScoredRide {
    static constexpr float kFrame = 1.0f / 60;
    World world;
    MotoController* mc = nullptr;
    StuntScore* score = nullptr;

    // On `store` when given (a profile file), else the World's own in memory.
    explicit ScoredRide(int map, bool flatGround = true, const std::string& kind = "SMX",
                        ProfileStore* store = nullptr) {
        if (store) world.setProfile(store);
        setupGameWorld(world);
        if (flatGround) world.addSceneHook([](World& w) { w.addRoot(buildFlatGround(w)); });
        profile::keys::numbie.set(world.profile(), kind);
        profile::keys::mapacode.set(world.profile(), map);
        world.loadSceneNow("Game");
        mc = world.findObjectOfType<MotoController>();
        score = mc ? mc->getComponent<StuntScore>() : nullptr;
    }
    const StuntTally& tally() const { return score->tally(); }
    // A label of the ride's HUD, shown or not.
    Text& label(const std::string& name) {
        Node* n = world.find("RideHud")->findDescendant(name);
        EXPECT_NE(n, nullptr) << name;
        return *n->getComponent<Text>();
    }
    bool crashed() const { return CrashPanel::crashed(mc->node()); }
    void frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.advanceFrame(kFrame);
    }
    void throttle() { ui::pointerDown(mc->forward->node()); }
    // Up to speed, then the nose held in the trick window for `seconds` and let down, until the
    // wheelie is scored (or two seconds have gone). The seconds actually held in the window.
    float holdWheelie(float seconds) {
        throttle();
        frames(2);
        WheelieRider rider(*mc);
        float held = 0;
        for (float t = 0; t < 10 && held < seconds && !crashed(); t += kFrame) {
            rider.blip(kFrame);
            world.advanceFrame(kFrame);
            if (trickmov::windowOpen(mc->transform().eulerAngles().x)) held += kFrame;
            else if (held > 0) break;
        }
        rider.hold(false);
        const int before = tally().movesScored();
        for (float t = 0; t < 2 && tally().movesScored() == before; t += kFrame) world.advanceFrame(kFrame);
        return held;
    }
    // WHEELIE held down: the nose comes over backwards.
    void loopOver() {
        WheelieRider rider(*mc);
        rider.hold(true);
        for (float t = 0; t < 6 && !crashed(); t += kFrame) world.advanceFrame(kFrame);
        rider.hold(false);
    }
};

}  // namespace dl::test
