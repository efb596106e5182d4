// The other riders' names on the screen: over their vehicles while in view, gone behind the
// camera, for the own (switched-off) label and when the vehicle goes.
#include <gtest/gtest.h>

#include "content/online/NameTags.h"
#include "online/UsernameDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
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

}  // namespace
}  // namespace dl
