// The look preview: the stored kind standing still, with its rider when it has a template.
#include <gtest/gtest.h>

#include "content/GameSetup.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

TEST(LookPreview, StandsTheStoredKindInFrontOfItsCamera) {
    struct Case {
        const char* kind;
        bool rides;  // a template with its rider, not the look alone
    } cases[] = {{"SMX", true}, {"KART", true}, {"TRAIL", true}, {"MXE-04", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        World world;
        setupGameWorld(world);
        profile::keys::numbie.set(world.profile(), c.kind);
        ASSERT_TRUE(world.loadSceneNow("LookPreview"));
        world.advanceFrame(1.f / 60);
        Node* v = world.find(c.kind);
        ASSERT_NE(v, nullptr);
        EXPECT_GT(v->getComponentsInChildren<MeshRenderer>().size(), 10u);
        EXPECT_EQ(v->getComponent<MotoController>() != nullptr, c.rides);
        EXPECT_EQ(v->findDescendant("Rider") != nullptr, c.rides);
        // The preview's camera outranks the rider's own first-person one.
        Camera* shown = nullptr;
        for (Camera* cam : world.findObjectsOfType<Camera>())
            if (!shown || cam->depth > shown->depth) shown = cam;
        ASSERT_NE(shown, nullptr);
        const Vec3 toVehicle = v->transform().position() - shown->transform().position();
        EXPECT_GT(glm::dot(glm::normalize(toVehicle), shown->transform().forward()), 0.95f);
    }
}

}  // namespace
}  // namespace dl
