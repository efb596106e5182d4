/*
 * Checks that settings travel both ways: from the panel's widgets into the profile, and from the
 * profile to the quality level, master volume, frame counter and engine-stroke objects. Panel
 * builds the widgets and Ride the behaviours that apply the choices; the two share no pointers and
 * meet only through the World. Both read the profile as they wake, so a test writes its keys
 * before building them. Changes made later reach the counter and stroke objects once a frame has
 * run. A second World given the first one's profile plays the part of the next scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/FpsDisplay.h"
#include "flow/Logicacontroles.h"
#include "flow/SoundManager.h"
#include "flow/boolfps.h"
#include "flow/fpsonof.h"
#include "flow/logicacalidad.h"
#include "flow/showfps.h"
#include "flow/startcalidad.h"
#include "flow/strokelogic.h"
#include "flow/strokeonof.h"
#include "flow/stser.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/RoomStatistics.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {
namespace {

namespace k = profile::keys;
// About 0.0167 s, shorter than the 0.02 s frames used below wherever a physics step has to happen.
constexpr float kFrame = 1.0f / 60;

// Adds a child with options "0", "1" and so on. The count fixes the highest index: 4 options allow
// 0 to 3, which the clamping test relies on. The parent owns the node; the returned pointer only
// borrows it.
Dropdown* dropdown(Node& parent, const char* name, int options) {
    auto* d = parent.createChild(name)->addComponent<Dropdown>();
    for (int i = 0; i < options; ++i) d->options.push_back(std::to_string(i));
    return d;
}

// The settings panel's widgets and behaviours, bound as the menu binds them, built detached so
// every field is set before they wake.
struct Panel {
    // These point into nodes the World owns, so they are good for as long as the node tree lives,
    // not the Panel.
    logicacalidad* quality = nullptr;
    showfps* fpsDropdown = nullptr;
    boolfps* fpsToggle = nullptr;
    SoundManager* sound = nullptr;
    Logicacontroles* controls = nullptr;
    strokelogic* stroke = nullptr;

    explicit Panel(World& world) {
        auto owned = Node::create("SettingsPanel");
        Node& n = *owned;
        quality = n.addComponent<logicacalidad>();
        quality->dropdownqua = dropdown(n, "dropdownqua", 4);
        // The listeners hold a Ref and test it, so a change that arrives after the behaviour is
        // gone is dropped instead of reaching a dead object.
        quality->dropdownqua->onValueChanged.add([q = Ref<logicacalidad>(quality)](int) {
            if (q) q->Ajustarcalidad();
        });
        fpsDropdown = n.addComponent<showfps>();
        fpsDropdown->dropdownsf = dropdown(n, "dropdownsf", 2);
        fpsToggle = n.addComponent<boolfps>();
        fpsToggle->toogle = n.createChild("toogle")->addComponent<Toggle>();
        fpsToggle->toogle->onValueChanged.add([b = Ref<boolfps>(fpsToggle)](bool) {
            if (b) b->gofps();
        });
        sound = n.addComponent<SoundManager>();
        sound->volumeSlider = n.createChild("volumeSlider")->addComponent<Slider>();
        sound->volumeSlider->onValueChanged.add([s = Ref<SoundManager>(sound)](float) {
            if (s) s->ChangeVolume();
        });
        controls = n.addComponent<Logicacontroles>();
        // No listener is attached here, nor to the fps and stroke dropdowns: after setValue a test
        // has to call the matching Ajustar method itself.
        controls->dropdownctt = dropdown(n, "dropdownctt", 2);
        stroke = n.addComponent<strokelogic>();
        stroke->dropdownstrok = dropdown(n, "dropdownstrok", 2);
        // Hands the tree to the World and wakes it. The raw pointers stay good, because ownership
        // moves but the nodes do not.
        world.addRoot(std::move(owned));
    }
};

// A ride scene's appliers: the quality, the volume, the counter and the engine-stroke objects.
struct Ride {
    Node* counter = nullptr;
    FpsDisplay* fps = nullptr;
    Node* s4t = nullptr;
    Node* s2t = nullptr;
    explicit Ride(World& world) {
        auto owned = Node::create("Ride");
        Node& n = *owned;
        n.addComponent<startcalidad>();
        n.addComponent<Soundstart>();
        counter = n.createChild("fpsobject");
        fps = counter->addComponent<FpsDisplay>();
        fps->_fpsText = counter->addComponent<Text>();
        // Sits on the parent rather than on the counter it switches, so that hiding the counter
        // does not put its poller to sleep as well.
        n.addComponent<fpsonof>()->fpsobject = counter;
        s4t = n.createChild("s4t");
        s2t = n.createChild("s2t");
        auto* so = n.addComponent<strokeonof>();
        so->s4t = s4t;
        so->s2t = s2t;
        world.addRoot(std::move(owned));
    }
};

TEST(Settings, AFreshProfileRidesAtHighQualityFullVolumeCounterHiddenButtonsFourStroke) {
    World world;
    AudioMixer& mixer = AudioMixer::install(world, AudioDeviceKind::Null);
    // The volume and the quality level start away from the expected 1 and 2, so the checks pass
    // only if the Ride applied the defaults.
    mixer.setMasterVolume(0.3f);
    world.qualityLevel = 0;
    Ride ride(world);
    world.advanceFrame(0.02f);  // one physics step
    EXPECT_EQ(QualitySettings::of(world).level(), 2);
    EXPECT_EQ(QualitySettings::of(world).levelNames()[2], "High");
    EXPECT_EQ(mixer.masterVolume(), 1);
    EXPECT_FLOAT_EQ(k::musicVolume.get(world.profile()), 1);  // stored as 1 when absent
    EXPECT_EQ(world.time().targetFrameRate, 120);
    EXPECT_FALSE(ride.counter->activeSelf());
    EXPECT_TRUE(ride.s4t->activeSelf());
    EXPECT_FALSE(ride.s2t->activeSelf());

    Panel panel(world);
    EXPECT_EQ(panel.quality->dropdownqua->value(), 2);
    EXPECT_EQ(panel.quality->calit, 2);
    EXPECT_EQ(panel.sound->volumeSlider->value(), 1);
    EXPECT_FALSE(panel.fpsToggle->toogle->isOn);
    EXPECT_EQ(panel.controls->dropdownctt->value(), 0);
    EXPECT_EQ(k::numctrl.get(world.profile()), 0);
    EXPECT_EQ(panel.stroke->dropdownstrok->value(), 0);
}

TEST(Settings, EveryDropdownStoresItsChoiceAndTheAppliersFollow) {
    World world;
    Ride ride(world);
    Panel panel(world);
    world.advanceFrame(kFrame);
    // setValue runs the listener, so the level and the stored key change at once, without a frame.
    panel.quality->dropdownqua->setValue(0);
    EXPECT_EQ(world.qualityLevel, 0);
    EXPECT_EQ(k::numcalidad.get(world.profile()), 0);
    panel.controls->dropdownctt->setValue(1);
    panel.controls->Ajustarct();
    EXPECT_EQ(k::numctrl.get(world.profile()), 1);
    EXPECT_EQ(panel.controls->numct, 1);
    panel.stroke->dropdownstrok->setValue(1);
    panel.stroke->AjustarStrok();
    panel.fpsDropdown->dropdownsf->setValue(1);
    panel.fpsDropdown->Ajustarshow();
    EXPECT_EQ(panel.fpsDropdown->numsf, 1);
    // Gives the Ride's pollers a physics step in which to pick up the new stroke and counter keys.
    world.advanceFrame(0.02f);
    EXPECT_TRUE(ride.s2t->activeSelf());
    EXPECT_FALSE(ride.s4t->activeSelf());
    EXPECT_TRUE(ride.counter->activeSelf());

    // The next scene starts with the stored choices.
    World next;
    // The profile is passed by address; world is declared first and so destroyed last, which keeps
    // it valid throughout.
    next.setProfile(&world.profile());
    Panel again(next);
    EXPECT_EQ(again.quality->dropdownqua->value(), 0);
    EXPECT_EQ(again.controls->dropdownctt->value(), 1);
    EXPECT_EQ(again.stroke->dropdownstrok->value(), 1);
    EXPECT_TRUE(again.fpsToggle->toogle->isOn);
}

TEST(Settings, StoredValuesBeyondTheListsAreKeptWithinThem) {
    World world;
    // Both lie past the end of their lists: quality runs 0 to 3, so 9 becomes 3, and stroke runs 0
    // to 1, so 5 becomes 1.
    k::numcalidad.set(world.profile(), 9);
    k::numstroke.set(world.profile(), 5);
    Ride ride(world);
    // The level is already limited with only the Ride built; the stored keys are checked after the
    // Panel has woken.
    EXPECT_EQ(world.qualityLevel, 3);
    Panel panel(world);
    EXPECT_EQ(k::numcalidad.get(world.profile()), 3);
    EXPECT_EQ(k::numstroke.get(world.profile()), 1);
}

TEST(Settings, TheCounterToggleAndPollerAgree) {
    World world;
    Ride ride(world);
    Panel panel(world);
    world.advanceFrame(0.02f);
    panel.fpsToggle->toogle->setIsOn(true);
    EXPECT_EQ(k::numswfps.get(world.profile()), 1);
    world.advanceFrame(0.02f);
    EXPECT_TRUE(ride.counter->activeSelf());
    panel.fpsToggle->toogle->setIsOn(false);
    world.advanceFrame(0.02f);
    EXPECT_FALSE(ride.counter->activeSelf());
    // Other values leave the counter as it is; the toggle reads any non-zero value as on.
    k::numswfps.set(world.profile(), 7);
    world.advanceFrame(0.02f);
    EXPECT_FALSE(ride.counter->activeSelf());
    Panel again(world);
    EXPECT_TRUE(again.fpsToggle->toogle->isOn);
    // Building the panel has turned the stored 7 into 1, a value the poller does act on.
    EXPECT_EQ(k::numswfps.get(world.profile()), 1);
}

TEST(Settings, VolumeZeroSilencesEverySoundAndTheNextSceneStartsSilent) {
    World world;
    AudioMixer& mixer = AudioMixer::install(world, AudioDeviceKind::Null);
    auto* tone = world.createRoot("Tone")->addComponent<AudioSource>();
    tone->clip = AudioClip::tone(440, 1, 0.5f);
    tone->loop = true;
    Panel panel(world);
    for (int i = 0; i < 10; ++i) world.advanceFrame(kFrame);
    float loudest = 0;
    for (float v : mixer.recent(4800)) loudest = std::max(loudest, std::fabs(v));
    // The tone must be shown to be audible first, or the silence checked below would prove
    // nothing.
    EXPECT_GT(loudest, 0.4f);
    panel.sound->volumeSlider->setValue(0);
    // Lets the window of the latest 4800 samples fill with sound mixed after the change.
    for (int i = 0; i < 10; ++i) world.advanceFrame(kFrame);
    // ASSERT stops at the first sample that is not silent, where EXPECT could report thousands.
    for (float s : mixer.recent(4800)) ASSERT_EQ(s, 0.0f);
    EXPECT_EQ(k::musicVolume.get(world.profile()), 0);

    World next;
    next.setProfile(&world.profile());
    // Installed before the Ride, which sets the mixer's volume as it wakes; no frame is run in
    // between.
    AudioMixer& nextMixer = AudioMixer::install(next, AudioDeviceKind::Null);
    Ride ride(next);
    EXPECT_EQ(nextMixer.masterVolume(), 0);
}

TEST(Settings, TheCounterShowsOneFramesRateAndHoldsItForASecondEvenWhilePaused) {
    World world;
    k::numswfps.set(world.profile(), 1);
    Ride ride(world);
    world.advanceFrame(kFrame);
    EXPECT_EQ(ride.fps->_fpsText->text, "60FPS ");
    world.time().timeScale = 0;
    // 29 frames of 1/30 s make 0.967 s, so the old text must still stand. With the time scale at
    // 0, only real time can bring the next refresh.
    for (int i = 0; i < 29; ++i) world.advanceFrame(1.0f / 30);  // just under 1 s of slower frames
    EXPECT_EQ(ride.fps->_fpsText->text, "60FPS ");
    // Two frames, not one: the 30th lands on the one-second mark itself, where rounding could
    // decide either way, while the 31st is past it at 1.033 s. The text then gives the rate of a
    // single frame, 30, and not a mean that includes the 1/60 s one.
    world.advanceFrame(1.0f / 30);
    world.advanceFrame(1.0f / 30);
    EXPECT_EQ(ride.fps->_fpsText->text, "30FPS ");
}

TEST(Settings, AFrameOfNoLengthLeavesTheCounter) {
    World world;
    k::numswfps.set(world.profile(), 1);
    Ride ride(world);
    world.advanceFrame(kFrame);
    ride.fps->_timer = 0;  // due again
    // A rate cannot be worked out from a length of 0, so the text stays although a refresh is due.
    world.advanceFrame(0);
    EXPECT_EQ(ride.fps->_fpsText->text, "60FPS ");
    // 1 / 1.5 is 0.67, shown as 0: the rate is cut down to a whole number, not rounded.
    world.advanceFrame(1.5f);
    EXPECT_EQ(ride.fps->_fpsText->text, "0FPS ");
}

// Four different numbers, so that two counts swapped in the text would show. They stand in the
// order the panel prints them: connected, out of rooms, in rooms, live rooms.
struct FixedCounts : RoomStatistics {
    RoomCounts counts() const override { return {12, 5, 7, 3}; }
};

TEST(Settings, TheStatisticsPanelReadsTheCountsEachTimeItOpens) {
    // Without the service the panel still prints every line, with zeros.
    for (bool service : {false, true}) {
        World world;
        FixedCounts counts;
        if (service) world.setService<RoomStatistics>(&counts);
        auto owned = Node::create("Stats");
        auto* s = owned->addComponent<stser>();
        s->txt = owned->addComponent<Text>();
        Node* n = world.addRoot(std::move(owned));
        const std::string expected =
            service ? "CONNECTED PLAYERS:\n12\n\nPLAYERS OUT OF ROOMS:\n5\n\nPLAYERS IN ROOMS:\n7\n\nLIVE ROOMS:\n3"
                    : "CONNECTED PLAYERS:\n0\n\nPLAYERS OUT OF ROOMS:\n0\n\nPLAYERS IN ROOMS:\n0\n\nLIVE ROOMS:\n0";
        // Filled by waking alone, before any frame has run.
        EXPECT_EQ(s->txt->text, expected);
        // Emptied so that a refresh during the next frame could not go unnoticed.
        s->txt->text.clear();
        world.advanceFrame(kFrame);
        EXPECT_EQ(s->txt->text, "");  // not refreshed while open
        // Hiding and showing the node counts as opening the panel again, which fills the text
        // anew.
        n->setActive(false);
        n->setActive(true);
        EXPECT_EQ(s->txt->text, expected);
    }
}

}  // namespace
}  // namespace dl
