// Scripted widget use (--input 'select', 'slide', 'toggle', 'type') on the garage's pickers, as
// the runner and the game play it: through the same path as a touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"
#include "Session.h"
#include "content/GameSetup.h"
#include "content/scenes/GaragePickers.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl::app {
namespace {

// The garage pickers, a toggle and a name field on one canvas.
void buildPickerScene(World& world) {
    Node* canvas = world.createRoot("Canvas");
    canvas->addComponent<Canvas>();
    buildGaragePickers(*canvas);
    auto* toggle = canvas->createChild("showfps")->addComponent<Toggle>();
    // Toggle and name field share this corner; the toggle is 80 high and the field starts at
    // offset 200, so the two don't overlap.
    toggle->anchor = toggle->pivot = {1, 0};
    toggle->size = {300, 80};
    auto* name = canvas->createChild("username")->addComponent<InputField>();
    name->anchor = name->pivot = {1, 0};
    name->offset = {0, 200};
    name->size = {500, 80};
    name->characterLimit = 12;
    // Stores the text only when editing ends, so a scripted 'type' must also finish the edit for
    // the profile to change.
    name->onEndEdit.add([&world](const std::string& t) { world.profile().setString("username", t); });
}

// One fresh world per run, with error holding the message of whichever step failed, parsing or
// playing.
struct ScriptedRun {
    World world;
    std::string error;

    ScriptedRun() {
        setupGameWorld(world);
        world.registerScene("Pickers", buildPickerScene);
        world.loadSceneNow("Pickers");
    }
    // Plays the inputs over `frames` frames; false at the first one that fails the run.
    bool play(const std::vector<const char*>& texts, int frames = 10) {
        // Every text is parsed before the first frame, so a malformed one fails the run with
        // nothing played.
        std::vector<ScriptedInput> inputs;
        for (const char* t : texts) {
            ScriptedInput in;
            if (!parseInput(t, in, error)) return false;
            inputs.push_back(in);
        }
        InputScript script(inputs);
        // Ten frames at 1/60 s cover about 0.17 s, enough for inputs timed up to 0.1 s. Later
        // inputs need a larger count: the loop would end before they are due and still return
        // true.
        for (int f = 0; f < frames; ++f) {
            if (!script.apply(world, 1.0f / 60, error)) return false;
            world.advanceFrame(1.0f / 60);
        }
        return true;
    }
    ProfileStore& store() { return world.profile(); }
};

TEST(ScriptedWidgets, SelectSlideToggleAndTypeChangeWhatTheirListenersStore) {
    ScriptedRun r;
    // The paint is selected first because the sliders are hidden at paint 0, where the slides
    // would change nothing.
    ASSERT_TRUE(r.play({"0:select dropdownco 6", "0.05:slide rgbim/gslider 0.4", "0.05:slide rslider 0.75",
                        "0.1:toggle showfps", "0.1:type username Ana Rider"}))
        << r.error;
    EXPECT_EQ(r.store().getInt("numcol", -1), 6);
    EXPECT_FLOAT_EQ(r.store().getFloat("gv", -1), 0.4f);
    EXPECT_FLOAT_EQ(r.store().getFloat("rv", -1), 0.75f) << "the first rslider is the dirt bike's";
    // No input moved the third slider, so its key must stay absent: a slide stores its own channel
    // only.
    EXPECT_FALSE(r.store().hasKey("bv"));
    EXPECT_TRUE(r.world.find("showfps")->getComponent<Toggle>()->isOn);
    EXPECT_EQ(r.store().getString("username", ""), "Ana Rider");
}

TEST(ScriptedWidgets, AHiddenWidgetIsLeftAloneAndAMistakeFailsTheRun) {
    ScriptedRun r;
    // Paint 0 hides the free-colour sliders: like a finger, the script cannot reach them.
    ASSERT_TRUE(r.play({"0:slide rslider 0.2", "0:select dropdownbie 4"})) << r.error;
    // The slide was skipped without failing the run, and the select after it still took effect.
    EXPECT_FALSE(r.store().hasKey("rv"));
    EXPECT_EQ(r.store().getString("numbie", ""), "QUAD");

    struct Case {
        const char* input;
        const char* says;
    } cases[] = {
        {"0:select dropdownbie 8", "dropdown 'dropdownbie' in scene 'Pickers' has no option 8 (it has 8)"},
        {"0:slide rslider 1.5", "slider 'rslider' in scene 'Pickers' takes 0 to 1, not 1.5"},
        {"0:toggle dropdownco", "'dropdownco' in scene 'Pickers' is not a toggle"},
        {"0:type rgbimgh/rslider x", "'rgbimgh/rslider' in scene 'Pickers' is not an input field"},
        {"0:select menubike/dropdownti 0", "unknown dropdown 'menubike/dropdownti' in scene 'Pickers'"},
    };
    // Each case gets its own run, so no message or state carries over. Paint is 0 here, so rslider
    // is hidden, yet 1.5 still fails: a wrong value is an error even on a widget that can't be
    // reached.
    for (const Case& c : cases) {
        ScriptedRun bad;
        EXPECT_FALSE(bad.play({c.input})) << c.input;
        EXPECT_NE(bad.error.find(c.says), std::string::npos) << bad.error;
    }
}

}  // namespace
}  // namespace dl::app
