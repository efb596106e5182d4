/*
 * Checks that the slider revs just the engine whose stroke is stored in the profile. Each test
 * builds a small scene with two synths, a slider and the component joining them, runs a frame and
 * reads the rpm off both synths. In the rows that rev, the rpm is an idle value plus 1000 for each
 * unit of the slider.
 */
#include <gtest/gtest.h>

#include "platform/audio/EngineSynth.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Slider.h"
#include "profile/ProfileKeys.h"
#include "vehicle/soundpro.h"

namespace dl {
namespace {

// No engine here is ever expected to rev below 600, so a synth still at -1 was not written to.
constexpr float kUntouched = -1;

TEST(soundproTest, RevsOnlyTheEngineOfTheStoredStroke) {
    struct Case {
        const char* name;
        int stroke;  // -1: key absent
        float slider;
        float fourStrokeRpm, twoStrokeRpm;
    };
    // Four-stroke starts from 1100, so slider 3 gives 1100 + 3000 = 4100; two-stroke starts from
    // 600, so 7.5 gives 600 + 7500 = 8100. A stroke of 2 matches neither engine, yet stroke()
    // still reports it.
    const Case cases[] = {
        {"fresh profile is four-stroke", -1, 0, 1100, kUntouched},
        {"four-stroke", 0, 3, 4100, kUntouched},
        {"two-stroke at the slider's start", 1, 0, kUntouched, 600},
        {"two-stroke revved", 1, 7.5f, kUntouched, 8100},
        {"unknown stroke", 2, 5, kUntouched, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        if (c.stroke >= 0) profile::keys::numstroke.set(world.profile(), c.stroke);
        Node* scene = world.createRoot("showroom");
        auto* four = scene->createChild("s4t")->addComponent<EngineSynth>();
        auto* two = scene->createChild("s2t")->addComponent<EngineSynth>();
        two->stroke = EngineStroke::Two;
        four->rpm = two->rpm = kUntouched;
        auto* slider = scene->createChild("rpm")->addComponent<Slider>();
        slider->maxValue = 10;
        slider->setValue(c.slider);
        auto* rev = scene->addComponent<soundpro>();
        rev->ress4 = four;
        rev->ress2 = two;
        rev->rpmSlider = slider;

        world.advanceFrame(0.02f);
        EXPECT_EQ(rev->stroke(), c.stroke < 0 ? 0 : c.stroke);
        EXPECT_FLOAT_EQ(four->rpm, c.fourStrokeRpm);
        EXPECT_FLOAT_EQ(two->rpm, c.twoStrokeRpm);
    }
}

TEST(soundproTest, FollowsAStrokeChangedWhileRunning) {
    World world;
    Node* scene = world.createRoot("showroom");
    auto* four = scene->createChild("s4t")->addComponent<EngineSynth>();
    auto* two = scene->createChild("s2t")->addComponent<EngineSynth>();
    auto* slider = scene->createChild("rpm")->addComponent<Slider>();
    slider->maxValue = 10;
    auto* rev = scene->addComponent<soundpro>();
    rev->ress4 = four;
    rev->ress2 = two;
    rev->rpmSlider = slider;

    world.advanceFrame(0.02f);
    // Stored after a frame has already run as four-stroke, so the next frame has to read the
    // profile again. The four-stroke synth must then keep its 1100 although the slider has moved
    // to 2, which would give it 3100.
    profile::keys::numstroke.set(world.profile(), 1);
    slider->setValue(2);
    world.advanceFrame(0.02f);
    EXPECT_FLOAT_EQ(four->rpm, 1100) << "left where it was";
    EXPECT_FLOAT_EQ(two->rpm, 2600);
}

}  // namespace
}  // namespace dl
