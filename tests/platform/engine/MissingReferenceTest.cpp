// A missing reference is logged once per object and field; a different gap still gets its line.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/World.h"

namespace dl {
namespace {

class Holder : public Behaviour {
public:
    MissingReference missing;
    void frameTick() override {
        missing.report(*this, "camfps");
        missing.check(false, *this, "fof or fon is not set");
    }
};

TEST(MissingReference, OnceForEachObjectAndFieldEvenWhenMetEveryFrame) {
    World world;
    auto* a = world.createRoot("Bike")->addComponent<Holder>();
    world.createRoot("Quad")->addComponent<Holder>();
    log::Capture log;
    for (int i = 0; i < 5; ++i) world.advanceFrame(0.02f);
    EXPECT_EQ(log.lines(), 4) << log.text();
    EXPECT_TRUE(log.contains(a->describe() + ": camfps is not set")) << log.text();
    EXPECT_TRUE(log.contains(a->describe() + ": fof or fon is not set")) << log.text();
    EXPECT_TRUE(log.contains("Quad")) << log.text();
    // A present reference passes and says nothing.
    EXPECT_TRUE(a->missing.check(true, *a, "punno is not set"));
    EXPECT_EQ(log.lines(), 4);
}

}  // namespace
}  // namespace dl
