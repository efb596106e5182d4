/*
 * Checks the components that animate what is seen: two texture flip-books, a curve-driven spinner,
 * a wheel that copies a rotation and a logger of an axle's rotation. Each test steps a World by
 * fixed times and then reads the material, transform or log. The flip-book tests are typed and run
 * once for each animator, with FlipBook hiding which material property is written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "rider/FRueda.h"
#include "rider/SimpleSpinner.h"
#include "rider/TextureAnimator.h"
#include "rider/TextureNormalAnimator.h"
#include "rider/anarueda.h"

namespace dl {
namespace {

// Both flip-books, told apart by the material property they write.
template <class Animator>
struct FlipBook {
    // Declared before animator, whose initialiser creates a node in this world; members are
    // initialised in order of declaration.
    World world;
    MaterialPtr material = std::make_shared<Material>("screen");
    std::vector<TexturePtr> frames;
    Animator* animator = world.createRoot("screen")->addComponent<Animator>();
    FlipBook(int count, float speed) {
        // The frames are all the same black and are told apart by pointer, not by colour.
        for (int i = 0; i < count; ++i) frames.push_back(Texture::solid("frame" + std::to_string(i), {0, 0, 0, 1}));
        animator->speed = speed;
        animator->material = material;
        animator->textures = frames;
    }
    TexturePtr shown() const {
        return std::is_same_v<Animator, TextureAnimator> ? material->mainTexture() : material->getTexture("_BumpMap");
    }
    // Index of the frame on show, -1 for none of them.
    int frame() const {
        // A property that was never set holds null, which matches no frame and gives -1.
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == shown()) return int(i);
        return -1;
    }
};

template <class Animator>
struct FlipBookTest : ::testing::Test {};
using FlipBooks = ::testing::Types<TextureAnimator, TextureNormalAnimator>;
TYPED_TEST_SUITE(FlipBookTest, FlipBooks);

TYPED_TEST(FlipBookTest, EightFramesAtSpeedFourShowAQuarterSecondEachAndWrapAfterTwo) {
    // A negative speed must give the same sequence, so only its size counts.
    for (float speed : {4.f, -4.f}) {
        SCOPED_TRACE(speed);
        FlipBook<TypeParam> book(8, speed);
        // Eighths of a second: two ticks per frame, frames in forward order either way.
        const int expected[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0, 1};
        // The frame is the elapsed time times 4, rounded down and wrapped at 8: 0.125 s gives 0,
        // 0.25 s gives 1, and 2 s gives 8, which wraps to 0. An eighth is exact in binary, so the
        // sums land exactly on the frame boundaries.
        for (int i = 0; i < int(std::size(expected)); ++i) {
            book.world.advanceFrame(0.125f);
            EXPECT_EQ(book.frame(), expected[i]) << "at " << 0.125f * float(i + 1) << " s";
        }
    }
}

TYPED_TEST(FlipBookTest, NoFramesLeavesTheMaterialAlone) {
    FlipBook<TypeParam> book(0, 4);
    auto before = Texture::solid("before", {1, 1, 1, 1});
    // Both properties start with a texture, so a write of null to either one would show.
    book.material->setMainTexture(before);
    book.material->setTexture("_BumpMap", before);
    for (int i = 0; i < 10; ++i) book.world.advanceFrame(0.1f);
    EXPECT_EQ(book.material->mainTexture(), before);
    EXPECT_EQ(book.material->getTexture("_BumpMap"), before);
}

TEST(TextureAnimator, WritesTheMainTextureOnlyAndTheNormalAnimatorTheBumpMapOnly) {
    FlipBook<TextureAnimator> colour(2, 4);
    FlipBook<TextureNormalAnimator> normal(2, 4);
    colour.world.advanceFrame(0.1f);
    normal.world.advanceFrame(0.1f);
    // Nothing has set either property on these new materials, so null means that the animator left
    // it alone.
    EXPECT_EQ(colour.material->getTexture("_BumpMap"), nullptr);
    EXPECT_EQ(normal.material->mainTexture(), nullptr);
}

float turnedDegrees(const Transform& t) {
    // Clockwise about z, 0..360.
    Vec3 e = t.localEulerAngles();
    // A z of 270 reads as 90. A z of 0 gives 360, which fmod folds back to 0.
    return std::fmod(360.f - e.z, 360.f);
}

TEST(SimpleSpinner, HalfATurnASecondMakesOneTurnEveryTwoSecondsAndStopsWhenPaused) {
    World world;
    auto* spinner = world.createRoot("spinner")->addComponent<SimpleSpinner>();
    spinner->RotationSpeed = 0.5f;
    const Transform& t = spinner->transform();
    world.advanceFrame(0.25f);
    world.advanceFrame(0.25f);
    EXPECT_NEAR(turnedDegrees(t), 90, 0.01f);
    world.advanceFrame(0.25f);
    world.advanceFrame(0.25f);
    EXPECT_NEAR(turnedDegrees(t), 180, 0.01f);
    for (int i = 0; i < 4; ++i) world.advanceFrame(0.25f);
    // A full turn may read as just under 360 or just over 0. Adding 1 before the wrap and taking
    // it off after brings both close to zero: 359.995 becomes -0.005.
    EXPECT_NEAR(std::fmod(turnedDegrees(t) + 1, 360.f) - 1, 0, 0.01f) << "a full turn after two seconds";

    // Another quarter second moves the spinner off zero, to about 45 degrees, so a reset during
    // the pause would be noticed as well as further turning.
    world.advanceFrame(0.25f);
    const float held = turnedDegrees(t);
    world.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) world.advanceFrame(0.1f);
    EXPECT_NEAR(turnedDegrees(t), held, 1e-4f);
}

TEST(SimpleSpinner, TheCurveShapesEachTurn) {
    World world;
    auto* spinner = world.createRoot("spinner")->addComponent<SimpleSpinner>();
    // Holds still for the first half of every second, then makes the whole turn.
    spinner->RotationAnimationCurve = Curve{{0, 0, 0, 0}, {0.5f, 0, 0, 2}, {1, 1, 2, 0}};
    // Eight steps reach 0.4 s, still in the flat half. Seven more reach 0.75 s, where the curve is
    // at 0.5, half a turn.
    for (int i = 0; i < 8; ++i) world.advanceFrame(0.05f);
    EXPECT_NEAR(std::fmod(turnedDegrees(spinner->transform()) + 1, 360.f) - 1, 0, 0.01f);
    for (int i = 0; i < 7; ++i) world.advanceFrame(0.05f);
    EXPECT_NEAR(turnedDegrees(spinner->transform()), 180, 0.01f);
}

TEST(FRueda, CopiesThePhysicsWheelsLocalRotationEveryFrame) {
    World world;
    Node* physics = world.createRoot("RearWheel");
    auto* wheel = world.createRoot("RearVisualWheel")->addComponent<FRueda>();
    wheel->ruedafisica = &physics->transform();
    wheel->transform().setLocalPosition({0, 0.3f, -0.7f});
    for (Vec3 euler : {Vec3(35, 0, 0), Vec3(200, 12, 0), Vec3(-80, -20, 5)}) {
        physics->transform().setLocalEulerAngles(euler);
        world.advanceFrame(1.f / 60);
        // A quaternion and its negative are the same rotation, hence the absolute value. The bound
        // allows a difference of about half a degree.
        EXPECT_GT(std::abs(glm::dot(wheel->transform().localRotation(), physics->transform().localRotation())),
                  0.99999f);
        EXPECT_EQ(wheel->transform().localPosition(), Vec3(0, 0.3f, -0.7f)) << "only the rotation is copied";
    }
}

TEST(anarueda, LogsTheAxlesWorldRotationXAndTouchesNothing) {
    World world;
    Node* axle = world.createRoot("axle");
    axle->transform().setLocalEulerAngles({60, 0, 0});
    auto* diag = world.createRoot("diag")->addComponent<anarueda>();
    diag->eje = &axle->transform();
    log::Capture capture;
    world.advanceFrame(1.f / 60);
    // The logged x is the quaternion's component and not an angle: for 60 degrees about x it is
    // the sine of 30 degrees, about 0.5. The text must match the six decimals of std::to_string.
    EXPECT_TRUE(capture.contains(std::to_string(axle->transform().rotation().x)));
    EXPECT_NEAR(axle->transform().eulerAngles().x, 60, 1e-3f);
}

}  // namespace
}  // namespace dl
