/*
 * Runs the view switch, menu camera, turn slider and follower components through whole frames and
 * checks what they leave on cameras, nodes and widgets. Each test builds its own World, adds a
 * component, fills in its public references by hand and then calls advanceFrame with a fixed step,
 * so the results depend on how many frames ran and not on the machine's clock. References are set
 * before the first frame, since a tick that finds one missing logs it and leaves the node where it
 * was, which the last test relies on.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/Slider.h"
#include "rider/cabezavista.h"
#include "rider/cameramenumov.h"
#include "rider/followhead.h"
#include "rider/followrpoint.h"
#include "rider/pppcam.h"
#include "rider/slidergiro.h"
#include "rider/vista.h"

namespace dl {
namespace {

// First person is read from the camera's enabled flag and third person from the active flag of a
// node. Both predicates test both flags, so a state with both views on, or neither, fails
// whichever one is expected.
struct Views {
    World world;
    Node* fps = world.createRoot("fps");
    Camera* fpsCam = fps->addComponent<Camera>();
    Node* tps = world.createRoot("tps");
    pppcam* view;
    explicit Views(bool protocolo) {
        Node* n = world.createRoot("view");
        view = n->addComponent<pppcam>();
        view->camppp = fpsCam;
        view->tpers = tps;
        view->protocolo = protocolo;
    }
    bool firstPerson() const { return fpsCam->enabled() && !tps->activeSelf(); }
    bool thirdPerson() const { return !fpsCam->enabled() && tps->activeSelf(); }
};

TEST(pppcam, ChangecamTwiceReturnsAndTheFirstFrameShowsFirstPerson) {
    Views v(false);
    v.world.advanceFrame(1.0f / 60);
    EXPECT_TRUE(v.firstPerson());
    // The switch is checked only after another frame, so the test holds whether Changecam acts at
    // once or leaves the work to the next tick.
    v.view->Changecam();
    v.world.advanceFrame(1.0f / 60);
    EXPECT_TRUE(v.thirdPerson());
    v.view->Changecam();
    v.world.advanceFrame(1.0f / 60);
    EXPECT_TRUE(v.firstPerson());
}

TEST(pppcam, StartUpPassesThroughThirdPersonForATenth) {
    Views v(true);
    v.world.advanceFrame(1.0f / 60);
    EXPECT_TRUE(v.thirdPerson());
    // Counted from the first frame, these six add up to 0.1 s and third person must still show;
    // the next frame brings the count to about 0.117 s.
    for (int i = 0; i < 6; ++i) v.world.advanceFrame(1.0f / 60);
    EXPECT_TRUE(v.thirdPerson());
    v.world.advanceFrame(1.0f / 60);  // 8 frames: past 0.1 s
    EXPECT_TRUE(v.firstPerson());
}

TEST(cameramenumov, GaragueCameraIsWithinOnePercentAfter44StepsAndFallsBackWhenThePanelCloses) {
    World w;
    Node* panel = w.createRoot("menu");
    auto* menu = panel->addComponent<Image>();
    Node* cam = w.createRoot("cam");
    cam->transform().setPosition({5, 5, 5});
    auto* mov = cam->addComponent<cameramenumov>();
    mov->menu = menu;
    Node* bikePanel = w.createRoot("menubike");
    Node* riderPanel = w.createRoot("menurider");
    mov->menubike = bikePanel;
    mov->menurider = riderPanel;
    // The distance from the starting point at (5, 5, 5), of which the two bounds below are
    // fractions.
    const float start = glm::length(Vec3(5) - cameramenumov::kBikeView);
    for (int i = 0; i < 44; ++i) w.advanceFrame(0.02f);
    // The two bounds together pin the rate. Closing a tenth of the gap each step leaves 0.9^44,
    // about 0.0097 of it; 43 steps would leave 0.0108 and 45 would leave 0.0087, both outside.
    EXPECT_LT(glm::length(cam->transform().position() - cameramenumov::kBikeView), 0.01f * start);
    EXPECT_GT(glm::length(cam->transform().position() - cameramenumov::kBikeView), 0.009f * start);

    mov->Rider();
    w.advanceFrame(0.02f);
    EXPECT_TRUE(mov->rid);
    EXPECT_TRUE(riderPanel->activeSelf());
    EXPECT_FALSE(bikePanel->activeSelf());
    // The menu image sits on this panel, so it goes inactive with it. One frame later rid must be
    // cleared; the bike panel is checked only after a second frame, which leaves the tick free to
    // update the panels before it resets rid.
    panel->setActive(false);
    w.advanceFrame(0.02f);
    EXPECT_FALSE(mov->rid);
    w.advanceFrame(0.02f);
    EXPECT_TRUE(bikePanel->activeSelf());
}

// Records every value the slider is given, to see both writes of a step.
TEST(slidergiro, ChasesTheStickAndSnapsToZeroWhenReleased) {
    // The writes are those of a single frame, in order. In the case held just above, 0.5 is below
    // 0.52 and rises to 0.55, which is now above the stick and falls back to 0.5. The slider ends
    // where it began, so only the callback shows the movement.
    struct Case {
        float stick, slider;
        std::vector<float> writes;
    } cases[] = {
        {0, 0.03f, {0}},                                   // released close to 0: snaps
        {0, 0.5f, {0.45f}},                                // released far: falls 0.05
        {0, -0.04f, {0}},   {0.52f, 0.5f, {0.55f, 0.5f}},  // held just above: up, then back down
        {-1, 0, {-0.05f}},
    };
    for (auto& c : cases) {
        World w;
        Node* n = w.createRoot("turn");
        auto* stick = n->addComponent<Joystick>();
        auto* slider = n->addComponent<Slider>();
        // Negative starts such as -0.04, and the write of -0.05, need a range that reaches below
        // zero.
        slider->minValue = -1;
        slider->setValueWithoutNotify(c.slider);
        stick->setValue({c.stick, 0});
        std::vector<float> seen;
        slider->onValueChanged.add([&](float v) { seen.push_back(v); });
        auto* g = n->addComponent<slidergiro>();
        g->joystickbase = stick;
        g->sliderbase = slider;
        w.advanceFrame(0.02f);
        // The counts must agree before the loop, which indexes writes by the length of seen.
        ASSERT_EQ(seen.size(), c.writes.size()) << c.stick << " " << c.slider;
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.writes[i], 1e-5f);
    }
}

TEST(Followers, PlaceTheirObjectsFromTheTargets) {
    World w;
    Node* bike = w.createRoot("bike");
    bike->transform().setPosition({1, 2, 3});
    bike->transform().setEulerAngles({30, 100, 10});
    Node* view = w.createRoot("view");
    view->transform().setPosition({7, 9, 8});
    auto* cv = w.createRoot("cv")->addComponent<cabezavista>();
    cv->cameravista = &view->transform();
    cv->bikepos = &bike->transform();
    auto* marker = w.createRoot("marker")->addComponent<followrpoint>();
    marker->targetObj = &bike->transform();
    auto* fh = w.createRoot("fh")->addComponent<followhead>();
    fh->targetObject = &view->transform();
    w.advanceFrame(1.0f / 60);
    // The coordinates all differ, so each result shows its source: x and z come from the view,
    // while y is the bike's 2 plus 1.2.
    EXPECT_EQ(cv->transform().position(), Vec3(7, 3.2f, 8));
    EXPECT_EQ(fh->transform().position(), Vec3(7, 9, 8));
    // The marker takes x and z from the bike but sits at 0.5, not at the bike's height of 2. Of
    // the bike's angles it keeps the yaw of 100 and drops the pitch of 30.
    EXPECT_EQ(marker->transform().position(), Vec3(1, 0.5f, 3));
    const Vec3 e = marker->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 100, 1e-3f);
}

// Four frames must give one line, so a missing field is reported once and not on every tick.
// slidergiro has neither reference set, and its single line names joystickbase.
TEST(Followers, AMissingReferenceStopsTheTickAndIsLoggedOncePerField) {
    struct Case {
        const char* line;
        void (*add)(World&, Node&);
    } cases[] = {
        {"cabezavista: bikepos is not set",
         [](World&, Node& n) { n.addComponent<cabezavista>()->cameravista = &n.transform(); }},
        {"followhead: targetObject is not set", [](World&, Node& n) { n.addComponent<followhead>(); }},
        {"followrpoint: targetObj is not set", [](World&, Node& n) { n.addComponent<followrpoint>(); }},
        {"vista: target is not set", [](World&, Node& n) { n.addComponent<vista>()->bikepos = &n.transform(); }},
        {"slidergiro: joystickbase is not set", [](World&, Node& n) { n.addComponent<slidergiro>(); }},
    };
    for (const Case& c : cases) {
        World w;
        Node* n = w.createRoot("follower");
        n->transform().setPosition({1, 2, 3});
        c.add(w, *n);
        // The capture starts after the component is added and before the first frame, so the
        // counted lines come from the frames.
        log::Capture log;
        for (int i = 0; i < 4; ++i) w.advanceFrame(0.02f);
        EXPECT_EQ(log.lines(), 1) << log.text();
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        EXPECT_EQ(n->transform().position(), Vec3(1, 2, 3)) << c.line;
    }
}

}  // namespace
}  // namespace dl
