// A vehicle that lacks a required reference stops the operation meeting it and logs it once.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "support/RideFixture.h"

namespace dl::test {
namespace {

TEST(MissingReference, StopsThatOperationLogsOnceAndTheGameGoesOn) {
    struct Case {
        const char* field;
        void (*clear)(MotoController&);
    } cases[] = {
        {"geartxt", [](MotoController& m) { m.geartxt = nullptr; }},
        {"bolco", [](MotoController& m) { m.bolco = nullptr; }},
        {"forward", [](MotoController& m) { m.forward = nullptr; }},
        {"left", [](MotoController& m) { m.left = nullptr; }},
        {"wheelFrictionSettings.rPhysicMaterial", [](MotoController& m) { m.wheelFrictionSettings.rPhysicMaterial = nullptr; }},
        // a node without a body where the second front wheel should be
        {"motoGeometry.secondaryFPhysicsWheel's RigidBody",
         [](MotoController& m) { m.motoGeometry.secondaryFPhysicsWheel = m.motoGeometry.handles; }},
    };
    for (const Case& c : cases) {
        Ride r;
        c.clear(*r.mc);
        log::Capture log;
        r.ride(0.5f);
        EXPECT_TRUE(log.contains(std::string("MotoController: ") + c.field + " is not set")) << log.text();
        EXPECT_EQ(log.lines(), 1) << log.text();
    }
}

}  // namespace
}  // namespace dl::test
