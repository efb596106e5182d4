/*
 * Builds a lit floor with a fixed camera and stands on it the vehicle the profile names, as a full
 * template build where its kind has one, otherwise as its look alone.
 */
#include "content/vehicle/LookPreview.h"

#include "content/vehicle/VehicleCatalogue.h"
#include "content/vehicle/VehicleLook.h"
#include "content/vehicle/VehicleLookHookup.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"

namespace dl {

void buildLookPreview(World& world) {
    auto owned = Node::create("LookPreview");
    Node* scene = owned.get();
    Node* sun = scene->createChild("Sun");
    sun->transform().setRotation(quatFromEuler(45, -40, 0));
    sun->addComponent<Light>();
    Node* floor = scene->createChild("Floor");
    // The box is 0.1 thick and centred on its node, so sinking it by 0.05 puts its top at y = 0.
    floor->transform().setLocalPosition({0, -0.05f, 0});
    floor->addComponent<MeshRenderer>(Mesh::box({12, 0.1f, 12}),
                                      std::make_shared<Material>("Floor", Vec4(0.55f, 0.55f, 0.52f, 1)));
    floor->addComponent<BoxCollider>()->size = {12, 0.1f, 12};
    // Three quarters from the front right, above the rider's first-person camera.
    Node* cam = scene->createChild("Main Camera");
    cam->transform().setPosition({3.1f, 1.7f, 3.0f});
    // Aimed at the origin: from x 3.1, z 3.0 the yaw back is about -134, and 16 degrees down over
    // the 4.3 of level distance drops about 1.2, so the view passes the origin near y = 0.46.
    cam->transform().setRotation(quatFromEuler(16, -134, 0));
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 40;
    camera->depth = 10;
    cam->setTag("MainCamera");

    const std::string caption = profile::keys::numbie.get(world.profile());
    const VehicleKind* kind = findVehicleKind(caption);
    if (kind && kind->buildable()) {
        if (auto v = vehicleTemplate(*kind).build(world)) {
            // A still picture: the vehicle held where it stands, no controls over it.
            if (Node* controls = v->findChild("Controls")) controls->setActive(false);
            // A template that builds nothing adds nothing and logs nothing here.
            scene->addChild(std::move(v));
        }
    } else if (const VehicleLook* look = kind ? vehicleLookOf(*kind) : nullptr) {
        std::string error;
        if (auto v = buildStandingLook(*look, caption, error)) scene->addChild(std::move(v));
        else log::error(error);
    } else {
        // Reached as well when the caption matches no kind, since the look is then null.
        log::warning("look preview: \"" + caption + "\" has neither a template nor a look");
    }
    // Ownership passes to the world last, on the failing paths too, which leave the floor, light
    // and camera without a vehicle.
    world.addRoot(std::move(owned));
}

}  // namespace dl
