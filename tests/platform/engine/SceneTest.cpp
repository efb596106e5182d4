// The scene tree: destroys and scene loads at the end of the frame, Ref<T>, copies from
// templates, and look-ups.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "Journal.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {
namespace {

using test::Journal;
using test::Lines;
using test::Recorder;

// Asks for something in its frame tick and checks, in its late frame tick, that it has not
// happened yet. The verdict outlives the behaviour.
class EndOfFrame : public Behaviour {
public:
    // The load test changes this right after addComponent, before the first frame tick reads it.
    enum class Ask { DestroySelf, LoadScene } ask = Ask::DestroySelf;
    explicit EndOfFrame(bool& verdict) : stillThereInLateTick(verdict) {}
    void frameTick() override {
        // The request is made once, however many frames the behaviour lives.
        if (asked) return;
        asked = true;
        if (ask == Ask::DestroySelf) world().destroy(&node());
        else world().loadScene("B");
    }
    void lateFrameTick() override {
        if (asked && !checked) {
            checked = true;
            // One expression serves both requests: a node still waiting for its destroy must not
            // report destroyed(), and a pending load must not have changed the scene name to B
            // yet.
            stillThereInLateTick = !node().destroyed() && world().sceneName() != "B";
        }
    }
    bool asked = false, checked = false;
    // Refers to a bool owned by the test, which must outlive this behaviour: the test reads it
    // after the behaviour has been freed.
    bool& stillThereInLateTick;
};

TEST(EndOfFrame, DestroyTakesEffectAfterTheLateTicks) {
    World world;
    Node* node = world.createRoot("doomed");
    // Starts as false, so the test also fails if the late tick never runs.
    bool stillThere = false;
    auto* e = node->addComponent<EndOfFrame>(stillThere);
    Node* child = node->createChild("child");
    // Raw pointers would dangle after the frame. A Ref turns false once its target is gone, so the
    // checks below can ask without touching freed memory.
    Ref<Node> nodeRef = node, childRef = child;
    Ref<EndOfFrame> behaviourRef = e;

    world.advanceFrame(0.02f);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(nodeRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(behaviourRef);
    EXPECT_EQ(world.find("doomed"), nullptr);
}

// 29 frames of 1/60 s come to about 0.483 s, short of the 0.5 s delay; the 30th frame reaches it
// and the node goes.
TEST(EndOfFrame, DelayedDestroyWaitsForScaledTime) {
    World world;
    Ref<Node> node = world.createRoot("thrown");
    world.destroy(node, 0.5f);
    for (int i = 0; i < 29; ++i) world.advanceFrame(1.0f / 60);
    EXPECT_TRUE(node);
    world.advanceFrame(1.0f / 60);
    EXPECT_FALSE(node);
}

TEST(EndOfFrame, DestroyingAComponentLeavesItsNode) {
    Journal j;
    World world;
    Node* node = world.createRoot("n");
    Ref<Recorder> r = node->addComponent<Recorder>(j, "r");
    world.destroy(r.get());
    EXPECT_TRUE(r);
    // Drops what was noted before the frame, so the list below holds this frame's calls alone.
    j.take();
    world.advanceFrame(0.01f);
    EXPECT_FALSE(r);
    // A component waiting for its destroy still gets its start and both ticks, and is disabled
    // before it is destroyed. The 0.01 s frame is expected to run no physics step.
    EXPECT_EQ(j.take(), (Lines{"r:start", "r:frameTick", "r:lateFrameTick", "r:onDisable", "r:onDestroy"}));
    EXPECT_EQ(node->components().size(), 0u);
    EXPECT_EQ(world.liveBehaviourCount(), 0u);
}

TEST(EndOfFrame, SceneLoadReplacesTheSceneAfterTheFrame) {
    Journal j;
    World world;
    bool stillThere = false;
    world.registerScene("A", [&](World& w) {
        Node* n = w.createRoot("inA");
        n->addComponent<EndOfFrame>(stillThere)->ask = EndOfFrame::Ask::LoadScene;
        n->addComponent<Recorder>(j, "a");
    });
    world.registerScene("B", [&](World& w) { w.createRoot("inB")->addComponent<Recorder>(j, "b"); });
    ASSERT_TRUE(world.loadSceneNow("A"));
    // Made after scene A is loaded, so without keepAcrossLoads this root would be replaced along
    // with the rest of the scene.
    Node* kept = world.createRoot("kept");
    kept->addComponent<Recorder>(j, "kept");
    world.keepAcrossLoads(kept);
    Ref<Node> inA = world.find("inA");
    j.take();

    world.advanceFrame(0.02f);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(world.sceneName(), "B");
    EXPECT_FALSE(inA);
    ASSERT_NE(world.find("inB"), nullptr);
    EXPECT_EQ(world.find("kept"), kept);
    const Lines lines = j.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a:onDestroy"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "b:awake"), 1);
    // The kept root passes through the load without being switched off on the way, not merely
    // surviving it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "kept:onDisable"), 0);
}

// The keep mark counts only while the node is a root. Two loads come first to show that the mark
// is not used up by one load; then one of the two kept roots is moved under a scene node and is
// lost with it.
TEST(EndOfFrame, AKeptRootMovedIntoTheSceneGoesWithIt) {
    World world;
    world.registerScene("Menu", [](World& w) { w.createRoot("menu"); });
    world.loadSceneNow("Menu");
    Ref<Node> music = world.createRoot("music");
    Ref<Node> moved = world.createRoot("moved");
    world.keepAcrossLoads(music);
    world.keepAcrossLoads(moved);
    world.loadSceneNow("Menu");
    world.loadSceneNow("Menu");
    EXPECT_TRUE(music) << "kept across every load";
    ASSERT_TRUE(moved);
    // Each load builds a new menu node, so it has to be looked up here, after the last load.
    moved->setParent(world.find("menu"));
    world.loadSceneNow("Menu");
    EXPECT_TRUE(music);
    EXPECT_FALSE(moved) << "no longer a root, so part of the scene";
}

TEST(EndOfFrame, UnknownSceneIsRefusedWithALogLine) {
    World world;
    world.registerScene("Menu", [](World& w) { w.createRoot("menu"); });
    world.loadSceneNow("Menu");
    log::Capture capture;
    // The request is made as usual, and the frame then runs to its end, where a load would happen.
    // The current scene must still stand, with its nodes, and the log must name the scene that was
    // asked for.
    world.loadScene("Nowhere");
    world.advanceFrame(0.02f);
    EXPECT_EQ(world.sceneName(), "Menu");
    EXPECT_NE(world.find("menu"), nullptr);
    EXPECT_TRUE(capture.contains("Nowhere"));
}

// Keeps what the engine showed it on awake.
class PoseAtAwake : public Behaviour {
public:
    void awake() override { position = transform().position(); }
    // Starts at a position no test uses, so an awake that never ran cannot pass for a correct
    // pose.
    Vec3 position{-1, -1, -1};
    int setting = 1;  // changed on live objects only; copies are built fresh
};

// Each call of the builder makes a new tree outside any world and hands over its ownership. Awake
// has to wait until instantiate has placed the root, or PoseAtAwake would record the wrong
// position.
Template ragdollTemplate() {
    return Template{"Ragdoll", [](World&) {
                        auto root = Node::create("Ragdoll");
                        root->addComponent<PoseAtAwake>();
                        root->createChild("Hips");
                        return root;
                    }};
}

// The parent is moved, scaled and turned so that a pose wrongly taken as local would show: (1, 2,
// 3) would be doubled to (2, 4, 6), turned by 90 degrees and shifted by 10 along x.
TEST(Instantiate, FromATemplateAtAWorldPose) {
    World world;
    Node* parent = world.createRoot("parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalScale({2, 2, 2});
    parent->transform().setRotation(quatFromEuler(0, 90, 0));

    const Quat rot = quatFromEuler(0, 45, 0);
    Node* copy = world.instantiate(ragdollTemplate(), {1, 2, 3}, rot, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_LT(glm::distance(copy->transform().position(), Vec3(1, 2, 3)), 1e-4f);
    EXPECT_LT(angleBetween(copy->transform().rotation(), rot), 1e-3f);
    EXPECT_LT(glm::distance(copy->getComponent<PoseAtAwake>()->position, Vec3(1, 2, 3)), 1e-4f)
        << "awake sees the final pose";
    // The copy remembers its template, which is what allows it to be the source of a further copy.
    ASSERT_NE(copy->sourceTemplate(), nullptr);
    EXPECT_EQ(copy->sourceTemplate()->name, "Ragdoll");
    EXPECT_NE(copy->findChild("Hips"), nullptr);
}

// The copy is rebuilt by the template's builder, then takes name, local scale and active flag from
// the live node. Component fields changed since the build, such as setting = 7, are not carried
// over.
TEST(Instantiate, FromANodeThatCarriesItsTemplate) {
    World world;
    Node* original = world.instantiate(ragdollTemplate(), {0, 0, 0}, identityQuat());
    original->setName("Ragdoll(copy source)");
    original->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    original->getComponent<PoseAtAwake>()->setting = 7;
    original->setActive(false);

    Node* copy = world.instantiate(*original, {5, 0, 0}, identityQuat());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Ragdoll(copy source)");
    EXPECT_EQ(copy->transform().localScale(), Vec3(0.5f));
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->getComponent<PoseAtAwake>()->setting, 1) << "built fresh, not cloned";
    EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 0));
}

// Three ways to have nothing to build from: a node with no template, a template with an empty
// builder, and a builder that returns null. Each gives nullptr and a log line naming the culprit.
TEST(Instantiate, WithoutABuilderLogsAndGivesNothing) {
    World world;
    Node* plain = world.createRoot("plain");
    const Template empty{"Nothing", {}};
    const Template buildsNothing{"Null", [](World&) { return std::unique_ptr<Node>(); }};
    log::Capture capture;
    EXPECT_EQ(world.instantiate(*plain, {}, identityQuat()), nullptr);
    EXPECT_EQ(world.instantiate(empty, {}, identityQuat()), nullptr);
    EXPECT_EQ(world.instantiate(buildsNothing, {}, identityQuat()), nullptr);
    EXPECT_TRUE(capture.contains("plain"));
    EXPECT_TRUE(capture.contains("Nothing"));
    EXPECT_TRUE(capture.contains("Null"));
    // Only the plain root is left, so a refused copy leaves no half-made node in the world.
    EXPECT_EQ(world.roots().size(), 1u);
}

struct Speedo : Behaviour {};
struct Spinner : Behaviour {};

// Level holds Bike > Wheel > Rim and an inactive Ghost > GhostWheel. Ghost repeats Bike's tag and
// component types, so a look-up that failed to skip inactive nodes would return extra or wrong
// answers.
TEST(LookUp, ByTypeNameTagChildAndPath) {
    World world;
    Node* level = world.createRoot("Level");
    Node* bike = level->createChild("Bike");
    bike->setTag("Player");
    auto* speedo = bike->addComponent<Speedo>();
    Node* wheel = bike->createChild("Wheel");
    auto* spinner = wheel->addComponent<Spinner>();
    Node* rim = wheel->createChild("Rim");
    Node* ghost = level->createChild("Ghost");
    ghost->setTag("Player");
    ghost->addComponent<Speedo>();
    ghost->createChild("GhostWheel")->addComponent<Spinner>();
    ghost->setActive(false);

    EXPECT_EQ(world.findObjectOfType<Spinner>(), spinner);
    EXPECT_EQ(world.findObjectsOfType<Speedo>(), std::vector<Speedo*>{speedo}) << "inactive nodes skipped";
    EXPECT_EQ(world.find("Rim"), rim);
    EXPECT_EQ(world.find("Ghost"), nullptr);
    EXPECT_EQ(world.findWithTag("Player"), bike);
    EXPECT_EQ(world.findAllWithTag("Player"), std::vector<Node*>{bike});

    EXPECT_EQ(level->findChild("Bike"), bike);
    EXPECT_EQ(level->findChild("Wheel"), nullptr) << "direct children only";
    // A path is followed one direct child at a time, and a single unknown step makes the whole
    // look-up fail; findDescendant below searches at any depth by name alone.
    EXPECT_EQ(level->findPath("Bike/Wheel/Rim"), rim);
    EXPECT_EQ(level->findPath("Bike/Nope/Rim"), nullptr);
    EXPECT_EQ(level->transform().find("Bike/Wheel"), &wheel->transform());
    EXPECT_EQ(level->findDescendant("Rim"), rim);

    EXPECT_EQ(rim->getComponentInParent<Speedo>(), speedo);
    EXPECT_EQ(level->getComponentInChildren<Spinner>(), spinner);
    // Passing true includes inactive nodes, so the spinners on Wheel and GhostWheel both count.
    EXPECT_EQ(level->getComponentsInChildren<Spinner>(true).size(), 2u);
    // Ghost carries the Speedo itself: a look-up in children starts with the node it is called on.
    EXPECT_NE(ghost->getComponentInChildren<Speedo>(true), nullptr);

    // Under an inactive parent, the single and the list look-up agree.
    Node* ghostWheel = ghost->findChild("GhostWheel");
    // GhostWheel was never switched off itself; its parent's state alone hides its spinner.
    EXPECT_EQ(ghostWheel->getComponentInChildren<Spinner>(), nullptr);
    EXPECT_TRUE(ghostWheel->getComponentsInChildren<Spinner>().empty());
    EXPECT_EQ(ghostWheel->getComponentsInChildren<Spinner>(true).size(), 1u);
}

struct FastSpinner : Spinner {};

// Look-ups by type keep their answers between frames: every change of the tree must show.
TEST(LookUp, KeptAnswersFollowEveryChangeOfTheTree) {
    World world;
    Node* a = world.createRoot("A");
    Node* b = world.createRoot("B");
    // Asked before any spinner exists, so that an empty answer can be kept and the additions below
    // have to replace it.
    EXPECT_EQ(a->getComponent<Spinner>(), nullptr);
    EXPECT_TRUE(world.objectsOfType<Spinner>().empty());

    auto* onB = b->addComponent<FastSpinner>();
    EXPECT_EQ(b->getComponent<Spinner>(), onB) << "a derived type answers for its base";
    EXPECT_EQ(world.objectsOfType<Spinner>(), std::vector<Spinner*>{onB});
    // Added after the one on B but listed first, because A comes before B in the tree: the order
    // follows the hierarchy, not the time of creation.
    auto* onA = a->createChild("Child")->addComponent<Spinner>();
    EXPECT_EQ(world.objectsOfType<Spinner>(), (std::vector<Spinner*>{onA, onB})) << "hierarchy order";

    b->setActive(false);
    EXPECT_EQ(world.objectsOfType<Spinner>(), std::vector<Spinner*>{onA});
    b->setActive(true);
    // Now the spinner's node is a child of B, so B's own component comes first and the order
    // flips, though no component was added or removed.
    onA->node().setParent(b);
    EXPECT_EQ(world.objectsOfType<Spinner>(), (std::vector<Spinner*>{onB, onA}));

    world.destroy(onB);
    // Destroys take effect at the end of a frame, so the kept answers can only change after this
    // call.
    world.advanceFrame(0.02f);
    EXPECT_EQ(b->getComponent<Spinner>(), nullptr);
    EXPECT_EQ(world.objectsOfType<Spinner>(), std::vector<Spinner*>{onA});
    world.destroy(&onA->node());
    world.advanceFrame(0.02f);
    EXPECT_TRUE(world.objectsOfType<Spinner>().empty());
}

// "My vehicle": a node's own hierarchy, and for a copy of a scene object that serves as a
// template, the hierarchy of that object; never another root's.
TEST(LookUp, InOwnHierarchyNeverReachesAnotherRoot) {
    World world;
    // Builds two hierarchies of the same shape, so an answer from the wrong root shows up as a
    // different pointer.
    auto build = [&](const char* name) {
        Node* root = world.createRoot(name);
        auto* speedo = root->addComponent<Speedo>();
        Node* part = root->createChild("Part");
        Node* spare = root->createChild("Spare");
        // instantiate needs a template to copy a node, so the spare carries its own.
        spare->setSourceTemplate(Template{"spare", [](World&) { return Node::create("spare"); }});
        spare->setActive(false);
        return std::tuple{speedo, part, spare};
    };
    auto [firstSpeedo, firstPart, firstSpare] = build("First");
    auto [secondSpeedo, secondPart, secondSpare] = build("Second");
    secondPart->createChild("Deep")->addComponent<Spinner>();

    EXPECT_EQ(secondPart->getComponentInOwnHierarchy<Speedo>(), secondSpeedo);
    EXPECT_EQ(firstPart->getComponentInOwnHierarchy<Speedo>(), firstSpeedo);
    // Second does have a spinner by now; finding it from First would mean the search had crossed
    // roots.
    EXPECT_EQ(firstPart->getComponentInOwnHierarchy<Spinner>(), nullptr);
    EXPECT_NE(secondSpare->getComponentInOwnHierarchy<Spinner>(), nullptr) << "up, then down";

    // Without a parent the copy becomes a root of its own and, like the spare, starts inactive.
    // homeRoot still leads to Second, and the look-up falls back on that hierarchy for the Speedo
    // the copy lacks.
    Node* thrown = world.instantiate(*secondSpare, Vec3(0), identityQuat());
    thrown->setActive(true);
    EXPECT_EQ(thrown->root(), thrown);
    EXPECT_EQ(thrown->homeRoot(), &secondSpeedo->node());
    EXPECT_EQ(thrown->getComponentInOwnHierarchy<Speedo>(), secondSpeedo);
}

}  // namespace
}  // namespace dl
