// The showroom seen through the menu at the window sizes players use: the vehicle and the rider
// whole on the screen and nothing of the menu drawn over them, on the main menu and on both
// garage tabs, landscape and upright; and the garage set round them, built from its data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "content/scenes/Showroom.h"
#include "flow/PauseMenu.h"
#include "garage/KindTable.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMath.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "support/Tap.h"

namespace dl {
namespace {

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

struct Framing : ::testing::TestWithParam<Vec2> {
    World world;
    UiSystem& ui = UiSystem::install(world);
    Vec2 screen = GetParam();

    void SetUp() override {
        PauseMenu::GameIsPaused = false;
        setupGameWorld(world);
        ui.setScreenSize(screen);
        ASSERT_TRUE(world.loadSceneNow("Menu"));
        frames(90);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.advanceFrame(1.0f / 60);
    }
    // Where every drawn vertex under `root` lands on the screen, in pixels.
    Box onScreen(Node& root) {
        Box b;
        Camera* cam = world.find("Main Camera")->getComponent<Camera>();
        std::vector<Node*> todo{&root};
        while (!todo.empty()) {
            Node* n = todo.back();
            todo.pop_back();
            if (!n->activeInHierarchy()) continue;
            for (auto& c : n->children()) todo.push_back(c.get());
            auto* r = n->getComponent<MeshRenderer>();
            if (!r || !r->enabled() || !r->mesh) continue;
            buildMeshGeometry(*r->mesh);
            const Mat4 m = n->transform().localToWorldMatrix();
            for (const MeshVertex& v : r->mesh->vertices) {
                const Vec3 p = worldToScreenPoint(*cam, Vec3(m * Vec4(v.position, 1)), screen);
                b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
            }
        }
        return b;
    }
    Node& shownVehicle() {
        for (auto& c : world.find("Showroom")->children())
            if (c->activeSelf() && c->name() != "Turntable") return *c;
        throw std::runtime_error("no vehicle shown");
    }
    // Every widget of the menu that draws something, where it is drawn.
    std::vector<std::pair<std::string, Box>> drawn() {
        std::vector<std::pair<std::string, Box>> out;
        for (Canvas* c : ui.canvases())
            for (Widget* w : ui.widgetsIn(*c)) {
                if (!w->isActiveAndEnabled() || w->fillParent) continue;
                if (w->kind() == Widget::Kind::Image && static_cast<Image*>(w)->color.w < 0.05f) continue;
                if (w->kind() == Widget::Kind::Text && static_cast<Text*>(w)->text.empty()) continue;
                if (w->kind() == Widget::Kind::Button && static_cast<Button*>(w)->normalColor.w < 0.05f) continue;
                const Widget::Rect r = w->rect(ui.layoutSize(*c));
                const float s = ui.scale(*c);
                out.push_back({w->node().name(), {r.x * s, r.y * s, (r.x + r.w) * s, (r.y + r.h) * s}});
            }
        return out;
    }
    void expectClear(const char* view, const std::vector<Node*>& subjects) {
        for (Node* subject : subjects) {
            const Box b = onScreen(*subject);
            EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= screen.x && b.y1 <= screen.y)
                << view << ": " << subject->name() << " leaves the screen at " << b;
            for (const auto& [name, w] : drawn())
                EXPECT_FALSE(w.overlaps(b)) << view << ": " << name << " " << w << " covers " << subject->name() << " "
                                            << b;
        }
    }
};

TEST_P(Framing, NothingOfTheMenuCoversTheVehicleOrTheRider) {
    Node* rider = world.find("RiderModel");
    ASSERT_NE(rider, nullptr);
    expectClear("menu", {&shownVehicle(), rider});
    // The tip card sits clear of every button and text of the menu, its own slides aside.
    const auto shown = drawn();
    const auto tips = std::find_if(shown.begin(), shown.end(), [](const auto& w) { return w.first == "Tips"; });
    ASSERT_NE(tips, shown.end());
    for (const auto& [name, w] : shown) {
        if (name.rfind("Tips", 0) != 0) {
            EXPECT_FALSE(w.overlaps(tips->second)) << name << " " << w << " under the tips";
        }
    }
    test::tap(world, "garage");
    frames(90);
    for (const KindRow& kind : kindTable) {
        profile::keys::numbie.set(world.profile(), std::string(kind.caption));
        frames(2);
        expectClear(("garage, vehicle tab, " + std::string(kind.caption)).c_str(), {&shownVehicle(), rider});
    }
    test::tap(world, "ridertab");
    frames(90);
    expectClear("garage, rider tab", {rider});
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, Framing,
                         ::testing::Values(Vec2{1280, 720}, Vec2{800, 600}, Vec2{1920, 1080}, Vec2{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

// The set comes from its file (a bare floor stands in for a bad one), and of its four lights only
// the key light casts shadows: the renderer shadows the first light alone.
TEST(GarageSet, TheMenuBuildsTheSetFromItsFileAndLightsItInThreePoints) {
    World world;
    setupGameWorld(world);
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    for (const char* prop : {"GarageFloor", "GarageWall", "ToolBench", "TyreStack", "BikeLamp", "Turntable"})
        EXPECT_NE(world.find(prop), nullptr) << prop;
    std::vector<std::string> lights, shadowed;
    for (Light* l : world.objectsOfType<Light>()) {
        lights.push_back(l->node().name());
        if (l->shadows) shadowed.push_back(l->node().name());
    }
    EXPECT_EQ(lights, (std::vector<std::string>{"KeyLight", "FillLight", "RimLight", "LampLight"}));
    EXPECT_EQ(shadowed, std::vector<std::string>{"KeyLight"});
    // The rider stands off the turntable, so turning it leaves the rider where it is.
    const Vec3 rider = world.find("RiderModel")->transform().position();
    EXPECT_GT(glm::length(Vec2(rider.x, rider.z) - Vec2(kTurntableCentre.x, kTurntableCentre.z)),
              kTurntableRadius + 0.2f);
}

}  // namespace
}  // namespace dl
