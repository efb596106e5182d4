// The frame loop: hook order, activation, time scale and the fixed-step budget.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Journal.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {
namespace {

using test::Journal;
using test::Lines;
using test::Recorder;

// Members are destroyed in reverse order, so the world goes first and its recorders can still
// reach the journal.
struct FrameTest : testing::Test {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
};

// Awake runs through the whole hierarchy before the first onEnable. Within a frame, behaviours
// take each stage together in activation order, and the system's physicsStep closes every fixed
// step.
TEST_F(FrameTest, HooksRunInStageOrder) {
    test::SystemRecorder system(j);
    world.addSystem(&system);

    auto root = Node::create("root");
    auto* a = root->addComponent<Recorder>(j, "a");
    root->createChild("child")->addComponent<Recorder>(j, "b");
    EXPECT_TRUE(j.lines.empty()) << "nothing runs before the hierarchy joins a world";

    world.addRoot(std::move(root));
    EXPECT_EQ(j.take(), (Lines{"a:awake", "b:awake", "a:onEnable", "b:onEnable"}));

    // The sequence waits for the next frame before it first writes, so its line appears once per
    // frame, between the frame ticks and the late ticks.
    a->startSequence(a->everyFrame());
    world.advanceFrame(0.04f);  // two fixed steps of 0.02 s
    // Start comes once, after input and before the first fixed step. The physics group repeats for
    // each step, while the later stages run once.
    EXPECT_EQ(j.take(),
              (Lines{"sys:input", "a:start", "b:start", "a:physicsStep", "b:physicsStep", "sys:physicsStep",
                     "a:physicsStep", "b:physicsStep", "sys:physicsStep", "a:frameTick", "b:frameTick", "a:sequence",
                     "a:lateFrameTick", "b:lateFrameTick", "sys:afterLateTick", "sys:render", "sys:endFrame"}));

    world.advanceFrame(0.01f);  // too short for a fixed step
    EXPECT_EQ(j.take(), (Lines{"sys:input", "a:frameTick", "b:frameTick", "a:sequence", "a:lateFrameTick",
                               "b:lateFrameTick", "sys:afterLateTick", "sys:render", "sys:endFrame"}));
}

// Adds a recorder to its node from its first frame tick.
class Spawner : public Behaviour {
public:
    explicit Spawner(Journal& j) : journal(&j) {}
    // Adding to an active node wakes and enables the recorder at once, inside this call; its start
    // and ticks wait for the next frame.
    void frameTick() override {
        // The flag limits this to one recorder, as frameTick runs again in the second frame.
        if (!spawned) node().addComponent<Recorder>(*journal, "late");
        spawned = true;
    }
    Journal* journal;
    bool spawned = false;
};

TEST_F(FrameTest, ComponentAddedMidFrameStartsBeforeItsFirstTick) {
    world.createRoot("root")->addComponent<Spawner>(j);
    world.advanceFrame(0.02f);
    EXPECT_EQ(j.take(), (Lines{"late:awake", "late:onEnable"})) << "no ticks in the frame it was added";
    world.advanceFrame(0.02f);
    EXPECT_EQ(j.take(), (Lines{"late:start", "late:physicsStep", "late:frameTick", "late:lateFrameTick"}));
}

// Classes declaring some of the per-step hooks, themselves or through a base.
struct Quiet : Behaviour {};
class FrameOnly : public Behaviour {
public:
    FrameOnly(Journal& j, const char* name) : journal(&j), name(name) {}
    void frameTick() override { journal->add(std::string(name) + ":frameTick"); }
    Journal* journal;
    // Only the pointer is kept, so the text must outlive the behaviour; the tests pass string
    // literals.
    const char* name;
};
struct StepOnly : Behaviour {
    // Empty on purpose for the test: a hook counts because it is declared, whatever its body does.
    void physicsStep() override {}
};
struct FrameAndLate : FrameOnly {
    using FrameOnly::FrameOnly;
    void lateFrameTick() override {}
};

// Each hook is one bit, and a class's mask joins those declared by itself and its bases.
// FrameAndLate inherits the frame bit from FrameOnly and adds the late bit, while Quiet, which
// overrides none, gives 0.
TEST(DeclaredTickHooks, AreTheOnesTheClassOrItsBasesDeclare) {
    constexpr unsigned char step = Behaviour::kPhysicsStepHook, frame = Behaviour::kFrameTickHook,
                            late = Behaviour::kLateFrameTickHook;
    const struct {
        const char* what;
        unsigned char hooks, expected;
    } cases[] = {
        {"none", declaredTickHooks<Quiet>(), 0},
        {"frame tick", declaredTickHooks<FrameOnly>(), frame},
        {"physics step", declaredTickHooks<StepOnly>(), step},
        {"inherited frame tick, own late tick", declaredTickHooks<FrameAndLate>(), frame | late},
        {"all three", declaredTickHooks<Recorder>(), step | frame | late},
    };
    for (const auto& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.what;
    auto root = Node::create("root");
    // The root has not joined a world, so the mask must already be set when the component is
    // added.
    EXPECT_EQ(root->addComponent<StepOnly>()->tickHooks(), step) << "added components carry their class's hooks";
}

// Turns another behaviour off from its frame tick.
class Silencer : public Behaviour {
public:
    // While a target is set this repeats every frame; disabling a behaviour that is already off
    // calls no further hook.
    void frameTick() override {
        if (target) target->setEnabled(false);
    }
    Behaviour* target = nullptr;
};

TEST_F(FrameTest, OnlyDeclaredHooksAreCalledInActivationOrder) {
    Node* root = world.createRoot("root");
    root->addComponent<Recorder>(j, "a");
    root->addComponent<Quiet>();
    // The silencer sits between "a" and "b", so in the frame tick pass it acts after "a" and
    // before "c" has had its turn.
    auto* silencer = root->addComponent<Silencer>();
    root->addComponent<FrameOnly>(j, "b");
    auto* c = root->addComponent<Recorder>(j, "c");
    root->addComponent<FrameAndLate>(j, "d");
    // Drops the awake and onEnable lines, leaving only the frame's own calls to compare.
    j.take();
    world.advanceFrame(0.02f);
    // Only the recorders note start and physicsStep. "d" does have a late tick, but its body is
    // empty and so leaves no line.
    EXPECT_EQ(j.take(), (Lines{"a:start", "c:start", "a:physicsStep", "c:physicsStep", "a:frameTick", "b:frameTick",
                               "c:frameTick", "d:frameTick", "a:lateFrameTick", "c:lateFrameTick"}));

    silencer->target = c;
    world.advanceFrame(0.02f);
    // "c" had its physics step before the silencer ran. Its onDisable is called inside the pass,
    // which is why it falls between the ticks of "a" and "b".
    EXPECT_EQ(j.take(), (Lines{"a:physicsStep", "c:physicsStep", "a:frameTick", "c:onDisable", "b:frameTick",
                               "d:frameTick", "a:lateFrameTick"}))
        << "turned off in the frame tick pass: no tick later in the frame";
    silencer->target = nullptr;
    c->setEnabled(true);
    world.advanceFrame(0.02f);
    // Enabling calls onEnable at once, before the frame begins. Start is not repeated, and "c" now
    // ticks after "d" because it rejoined at the end of the order.
    EXPECT_EQ(j.take(), (Lines{"c:onEnable", "a:physicsStep", "c:physicsStep", "a:frameTick", "b:frameTick",
                               "d:frameTick", "c:frameTick", "a:lateFrameTick", "c:lateFrameTick"}))
        << "back on: after the others, in activation order";
}

TEST_F(FrameTest, EnableAndDisableFollowEveryChange) {
    Node* parent = world.createRoot("parent");
    Node* node = parent->createChild("node");
    auto* r = node->addComponent<Recorder>(j, "r");
    j.take();

    // The steps run in sequence, each from the state the last one left, so they cannot be
    // reordered alone. The hooks follow the combined state: the behaviour enabled, its node active
    // and the parent active. A change that leaves this combination as it was calls nothing.
    const struct {
        const char* what;
        std::function<void()> act;
        Lines expected;
    } steps[] = {
        {"disable", [&] { r->setEnabled(false); }, {"r:onDisable"}},
        {"disable again", [&] { r->setEnabled(false); }, {}},
        {"enable", [&] { r->setEnabled(true); }, {"r:onEnable"}},
        {"deactivate node", [&] { node->setActive(false); }, {"r:onDisable"}},
        {"toggle enabled while inactive",
         [&] {
             // The node is inactive, so the combined state stays off through both calls and
             // neither hook runs.
             r->setEnabled(false);
             r->setEnabled(true);
         },
         {}},
        {"activate node", [&] { node->setActive(true); }, {"r:onEnable"}},
        {"deactivate parent", [&] { parent->setActive(false); }, {"r:onDisable"}},
        {"deactivate node under inactive parent", [&] { node->setActive(false); }, {}},
        {"activate parent, node still off", [&] { parent->setActive(true); }, {}},
        {"activate node", [&] { node->setActive(true); }, {"r:onEnable"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // No frame is advanced in between, so the hooks must have run inside the setter itself.
        EXPECT_EQ(j.take(), s.expected);
    }
}

TEST_F(FrameTest, DestroyDisablesThenDestroys) {
    Node* node = world.createRoot("node");
    node->addComponent<Recorder>(j, "r");
    // Two frames of 0.005 s stay below one fixed step, which keeps physicsStep out of the expected
    // lines. Start is used up here.
    world.advanceFrame(0.005f);
    j.take();
    // The request only marks the node: it still gets its ticks in the next frame, and onDisable
    // and onDestroy follow them.
    world.destroy(node);
    world.advanceFrame(0.005f);
    EXPECT_EQ(j.take(), (Lines{"r:frameTick", "r:lateFrameTick", "r:onDisable", "r:onDestroy"}));
}

TEST_F(FrameTest, InactiveParentsSilenceChildren) {
    Node* parent = world.createRoot("parent");
    // Switched off before the children exist, so their recorders are never active when added and
    // awake is held back.
    parent->setActive(false);
    Node* child = parent->createChild("child");
    child->addComponent<Recorder>(j, "child");
    child->createChild("grandchild")->addComponent<Recorder>(j, "grandchild");
    world.advanceFrame(0.02f);
    EXPECT_TRUE(j.take().empty()) << "not even awake under an inactive parent";
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // The search passes over objects that are inactive in the hierarchy, even though the child's
    // own flag is on.
    EXPECT_EQ(world.findObjectOfType<Recorder>(), nullptr);

    parent->setActive(true);
    // The delayed awake calls run on first activation, parents before children, and all of them
    // before the first onEnable.
    EXPECT_EQ(j.take(), (Lines{"child:awake", "grandchild:awake", "child:onEnable", "grandchild:onEnable"}));
    world.advanceFrame(0.02f);
    EXPECT_EQ(j.count("grandchild:frameTick"), 1);

    parent->setActive(false);
    j.take();
    world.advanceFrame(0.02f);
    EXPECT_TRUE(j.take().empty());
}

// Counts its ticks and watches one scaled wait.
class Counter : public Behaviour {
public:
    void physicsStep() override {
        ++physicsSteps;
        // Read inside the step, because deltaTime has the fixed step's value only there; after the
        // frame it reads the frame's own delta.
        stepDelta = world().time().deltaTime;
    }
    void frameTick() override { ++frameTicks; }
    Sequence waitThenMark(float seconds) {
        co_await waitSeconds(seconds);
        waitedAtFrame = world().time().frameCount;
    }
    int physicsSteps = 0;
    int frameTicks = 0;
    float stepDelta = 0;
    // Zero means still waiting. The count is already 1 after the first frame, so a finished wait
    // cannot record zero.
    std::uint64_t waitedAtFrame = 0;
};

TEST(Frame, TimeScaleZeroStopsPhysicsAndScaledWaitsOnly) {
    World world;
    auto* c = world.createRoot("c")->addComponent<Counter>();
    world.advanceFrame(1.0f / 60);
    c->startSequence(c->waitThenMark(0.1f));
    world.time().timeScale = 0;
    const double scaledBefore = world.time().time;
    const double unscaledBefore = world.time().unscaledTime;
    const int stepsBefore = c->physicsSteps;

    for (int i = 0; i < 30; ++i) world.advanceFrame(1.0f / 60);
    EXPECT_EQ(c->physicsSteps, stepsBefore);
    // One frame before the pause and 30 during it: frame ticks go on at time scale 0.
    EXPECT_EQ(c->frameTicks, 31);
    EXPECT_EQ(c->waitedAtFrame, 0u);
    // Exact equality is meant, as a paused frame must add nothing at all to scaled time.
    EXPECT_EQ(world.time().time, scaledBefore);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_NEAR(world.time().unscaledTime - unscaledBefore, 0.5, 1e-5);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.0f / 60);

    world.time().timeScale = 1;
    for (int i = 0; i < 6; ++i) world.advanceFrame(1.0f / 60);
    // The wait began after frame 1; 30 paused frames add nothing to it, and six more of 1/60 s
    // make 0.1 s, so it ends in frame 37.
    EXPECT_EQ(c->waitedAtFrame, 37u) << "0.1 s of scaled time is six frames once time runs again";
    EXPECT_GT(c->physicsSteps, stepsBefore);
}

TEST(Frame, FixedStepsPerFrame) {
    // With a 0.02 s step, 60 frames of 1/60 s hold 50 steps, and time too short for a step carries
    // over, so 0.01 s twice gives one. A 1 s frame would hold 50 but stops at 8; the following
    // 0.02 s adds one, making 9, since the rest is not caught up.
    const struct {
        const char* what;
        std::vector<float> frames;
        int steps;
    } cases[] = {
        {"a second at 60 fps", std::vector<float>(60, 1.0f / 60), 50},
        {"one 0.04 s frame", {0.04f}, 2},
        {"two short frames add up", {0.01f, 0.01f}, 1},
        {"a 1 s frame is bounded", {1.0f}, 8},
        {"the backlog of a slow frame is dropped", {1.0f, 0.02f}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so no leftover step time carries from one to the next.
        World world;
        auto* counter = world.createRoot("c")->addComponent<Counter>();
        for (float dt : c.frames) world.advanceFrame(dt);
        EXPECT_EQ(counter->physicsSteps, c.steps);
        EXPECT_FLOAT_EQ(counter->stepDelta, world.time().fixedDeltaTime) << "deltaTime reads the fixed step";
    }
}

TEST(Frame, SlowFrameCountsAsTheMaximumDelta) {
    World world;
    world.advanceFrame(1.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.0f);
    // The cap applies to the scaled delta alone; the unscaled one reports the full second.
    EXPECT_FLOAT_EQ(world.time().deltaTime, world.time().maximumDeltaTime);
    EXPECT_EQ(world.time().frameCount, 1u);
}

}  // namespace
}  // namespace dl
