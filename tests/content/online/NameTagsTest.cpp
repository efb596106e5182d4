// The other riders' names on the screen: over their vehicles while in view, gone behind the
// camera, for the own (switched-off) label and when the vehicle goes, and never over the HUD.
#include <gtest/gtest.h>

#include "content/online/NameTags.h"
#include "online/UsernameDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Text.h"

namespace dl {
namespace {

struct Scene {
    World world;
    NameTags* tags = nullptr;
    Scene() {
        world.createRoot("Main Camera")->addComponent<Camera>();
        Node* canvas = world.createRoot("NameTagCanvas");
        canvas->addComponent<Canvas>();
        tags = canvas->addComponent<NameTags>();
    }
    Node* rider(const std::string& name, const Vec3& at) {
        Node* root = world.createRoot(name);
        root->transform().setPosition(at);
        Node* label = root->createChild("label");
        Text* text = label->addComponent<Text>();
        text->text = "<color=#ffff00>" + name + "</color=#ffff00>";
        root->addComponent<UsernameDisplay>()->text = text;
        return root;
    }
    std::vector<Text*> shown() {
        std::vector<Text*> out;
        for (auto& c : world.find("NameTagCanvas")->children())
            if (c->activeSelf()) out.push_back(c->getComponent<Text>());
        return out;
    }
};

TEST(NameTags, ANameShowsOverItsVehicleWhileInViewOnly) {
    Scene s;
    Node* ahead = s.rider("Ana", {0, 0, 10});
    s.rider("Ben", {0, 0, -10});
    Node* own = s.rider("Me", {2, 0, 10});
    own->findChild("label")->setActive(false);
    s.world.advanceFrame(1.0f / 60);
    auto tags = s.shown();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]->text, "<color=#ffff00>Ana</color=#ffff00>");
    // Straight ahead: mid-screen across, its foot at the label's point.
    EXPECT_NEAR(tags[0]->offset.x, 960, 1);
    EXPECT_LT(tags[0]->offset.y, 1080);

    // Turned round, the other one shows; a vehicle that goes takes its name along.
    s.world.find("Main Camera")->transform().setRotation(quatFromEuler(0, 180, 0));
    s.world.destroy(ahead);
    s.world.advanceFrame(1.0f / 60);
    s.world.advanceFrame(1.0f / 60);
    tags = s.shown();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]->text, "<color=#ffff00>Ben</color=#ffff00>");
}

// A name that would land on what the HUD draws (the speed figure at the top centre) is not shown
// until its vehicle moves clear; an empty text or a see-through panel of the HUD blocks nothing.
TEST(NameTags, ANameNeverCoversTheHud) {
    Scene s;
    UiSystem::install(s.world).setScreenSize({1920, 1080});
    Node* hud = s.world.createRoot("HudCanvas");
    hud->addComponent<Canvas>()->sortOrder = 5;
    auto hudText = [&](const char* name, const std::string& text, Vec2 at) {
        Text* t = hud->createChild(name)->addComponent<Text>();
        t->anchor = t->pivot = {0, 0};
        t->offset = at;
        t->size = {300, 120};
        t->text = text;
        return t;
    };
    Text* speed = hudText("speed", "88", {810, 340});
    hudText("empty", "", {810, 440});
    Node* ahead = s.rider("Ana", {0, 0, 10});
    Node* label = ahead->findChild("label");
    struct Case {
        float height;  // of the label's point, so the name lands over the figure or clear of it
        bool shown;
    };
    // Straight ahead at 10 m the label's foot is mid-screen across; its height picks the row: on
    // the figure, or lower, over the empty text only.
    for (const Case c : {Case{1.3f, false}, Case{0.1f, true}}) {
        label->transform().setLocalPosition({0, c.height, 0});
        s.world.advanceFrame(1.0f / 60);
        EXPECT_EQ(s.shown().size(), c.shown ? 1u : 0u) << "label at " << c.height << " m";
    }
    speed->text.clear();
    label->transform().setLocalPosition({0, 1.3f, 0});
    s.world.advanceFrame(1.0f / 60);
    EXPECT_EQ(s.shown().size(), 1u);
}

}  // namespace
}  // namespace dl
