// Timed sequences: scaled waits across frames, frame waits, and their lifetime.
#include <gtest/gtest.h>

#include "Journal.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {
namespace {

constexpr float kFrame = 1.0f / 60;

// Sets a flag when its coroutine frame is freed.
struct FreedFlag {
    // Points at a bool in the test, which is still there to be read after the coroutine frame is
    // gone.
    bool* freed;
    ~FreedFlag() { *freed = true; }
};

class Timed : public Behaviour {
public:
    // The shape of a gear change: a flag off, a wait, the flag back on.
    Sequence gearChange(float seconds) {
        changeGear = false;
        co_await waitSeconds(seconds);
        changeGear = true;
        resumedAt = world().time().frameCount;
    }
    // The tag is taken by value so that the coroutine frame holds its own copy; a reference to the
    // caller's temporary would dangle once the wait suspends.
    Sequence mark(float seconds, std::string tag) {
        co_await waitSeconds(seconds);
        order.push_back(tag);
    }
    Sequence twoFrames() {
        co_await nextFrame();
        frames.push_back(world().time().frameCount);
        co_await nextFrame();
        frames.push_back(world().time().frameCount);
    }
    Sequence guarded(bool* freed, float seconds) {
        // Lives in the coroutine frame, so its destructor runs whether the sequence finishes or is
        // dropped during the wait; finished tells the two apart.
        FreedFlag flag{freed};
        co_await waitSeconds(seconds);
        finished = true;
    }
    void frameTick() override {
        ticks++;
        if (startInTick) {
            startInTick = false;
            startSequence(twoFrames());
        }
    }
    bool changeGear = true;
    bool finished = false;
    bool startInTick = false;
    int ticks = 0;
    std::uint64_t resumedAt = 0;
    std::vector<std::string> order;
    std::vector<std::uint64_t> frames;
};

// The order of the members matters: node is made from world, and t from node.
struct SequenceTest : testing::Test {
    World world;
    Node* node = world.createRoot("bike");
    Timed* t = node->addComponent<Timed>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.advanceFrame(kFrame);
    }
};

// The first part runs inside startSequence, before any frame. Nine frames of 1/60 s make 0.15 s,
// so the sequence resumes in frame 9 and then no longer counts as running.
TEST_F(SequenceTest, WaitRunsToItsFirstWaitAtOnceAndResumesWhenScaledTimeReachesIt) {
    t->startSequence(t->gearChange(0.15f));
    EXPECT_FALSE(t->changeGear);
    EXPECT_EQ(t->runningSequences(), 1);
    frames(8);
    EXPECT_FALSE(t->changeGear) << "8 frames are 0.133 s";
    frames(1);
    EXPECT_TRUE(t->changeGear);
    EXPECT_EQ(t->resumedAt, 9u);
    EXPECT_EQ(t->runningSequences(), 0);
}

// The long wait starts at frame 0 and is due at frame 6; the short one starts after frame 2 and is
// due at frame 5, so the later starter finishes first.
TEST_F(SequenceTest, OverlappingSequencesEachKeepTheirOwnClock) {
    t->startSequence(t->mark(0.1f, "long"));
    frames(2);
    t->startSequence(t->mark(0.05f, "short"));
    frames(2);
    EXPECT_TRUE(t->order.empty());
    frames(1);  // 0.05 s after the second started
    EXPECT_EQ(t->order, (std::vector<std::string>{"short"}));
    frames(1);  // 0.1 s after the first
    EXPECT_EQ(t->order, (std::vector<std::string>{"short", "long"}));
}

// The wait begun during frame 1 must not end in that same frame, even though sequences are resumed
// after its ticks.
TEST_F(SequenceTest, NextFrameResumesAfterTheNextFramesTicks) {
    t->startInTick = true;
    frames(1);  // started inside frame 1's frame tick
    EXPECT_TRUE(t->frames.empty());
    frames(1);
    EXPECT_EQ(t->frames, (std::vector<std::uint64_t>{2}));
    frames(1);
    EXPECT_EQ(t->frames, (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(t->ticks, 3);
}

TEST_F(SequenceTest, ZeroWaitStartedInAFrameTickWaitsForTheNextFrame) {
    struct ZeroWait : Behaviour {
        Sequence zero() {
            co_await waitSeconds(0);
            resumedAt = world().time().frameCount;
        }
        void frameTick() override {
            if (world().time().frameCount == 1) startSequence(zero());
        }
        std::uint64_t resumedAt = 0;
    };
    auto* z = node->addComponent<ZeroWait>();
    frames(1);
    // 0 means not resumed yet, since the first frame already counts as 1.
    EXPECT_EQ(z->resumedAt, 0u);
    frames(1);
    EXPECT_EQ(z->resumedAt, 2u);
}

TEST_F(SequenceTest, DestroyedWithTheirBehaviour) {
    bool freed = false;
    t->startSequence(t->guarded(&freed, 0.05f));
    world.destroy(t);
    EXPECT_FALSE(freed) << "the destroy waits for the end of the frame";
    frames(1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(node->getComponent<Timed>(), nullptr);
    frames(10);  // nothing left to resume into freed memory
}

// Unlike a destroy, switching the node off frees its sequences at once, without waiting for the
// end of the frame.
TEST_F(SequenceTest, StoppedWhenTheirNodeGoesInactive) {
    bool freed = false;
    t->startSequence(t->guarded(&freed, 0.05f));
    node->setActive(false);
    EXPECT_TRUE(freed);
    EXPECT_EQ(t->runningSequences(), 0);
    node->setActive(true);
    frames(10);
    EXPECT_FALSE(t->finished) << "reactivation does not bring a stopped sequence back";
}

TEST_F(SequenceTest, NotStartedOnAnInactiveNode) {
    node->setActive(false);
    t->startSequence(t->gearChange(0.1f));
    EXPECT_EQ(t->runningSequences(), 0);
}

// The stopper is running when it stops everything, so its own frame cannot be freed under it: it
// goes on to its next wait and is never resumed from there.
TEST_F(SequenceTest, ASequenceMayStopItsOwnBehavioursSequences) {
    struct SelfStop : Behaviour {
        Sequence stopper() {
            co_await nextFrame();
            stopAllSequences();
            co_await nextFrame();
            reachedAfterStop = true;
        }
        Sequence other() {
            co_await waitSeconds(1);
            otherFinished = true;
        }
        bool reachedAfterStop = false;
        bool otherFinished = false;
    };
    auto* s = node->addComponent<SelfStop>();
    s->startSequence(s->stopper());
    s->startSequence(s->other());
    // 90 frames are 1.5 s, well past the other sequence's one-second wait.
    frames(90);
    EXPECT_FALSE(s->reachedAfterStop);
    EXPECT_FALSE(s->otherFinished);
    EXPECT_EQ(s->runningSequences(), 0);
}

}  // namespace
}  // namespace dl
