#include "content/GameSetup.h"

#include "content/ControlBindings.h"
#include "content/FlowScenes.h"
#include "content/MapCatalogue.h"
#include "content/RideViews.h"
#include "content/VehicleSound.h"
#include "content/VehicleTemplates.h"
#include "flow/seloflinemap.h"
#include "garage/oflinebikes.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace dl {

void buildGameScene(World& world) {
    // Built detached so every field is set before the behaviours wake.
    auto owned = Node::create("Game");
    Node* scene = owned.get();
    Node* sun = scene->createChild("Sun");
    sun->transform().setRotation(quatFromEuler(50, -30, 0));
    sun->addComponent<Light>();
    Node* cam = scene->createChild("Main Camera");
    cam->transform().setPosition({0, 2.5f, -6});
    cam->transform().setRotation(quatFromEuler(12, 0, 0));
    cam->addComponent<Camera>();
    cam->setTag("MainCamera");

    Node* maps = scene->createChild("Maps");
    auto* sel = maps->addComponent<seloflinemap>();
    for (const MapEntry& m : mapCatalogue()) sel->*m.field = mapTemplate(m.number);

    Node* bikes = scene->createChild("Bikes");
    auto* ob = bikes->addComponent<oflinebikes>();
    for (const VehicleKind& k : vehicleCatalogue()) {
        ob->kindFields.emplace_back(k.caption, k.offlineField);
        ob->*k.offlineField = vehicleTemplate(k);
    }
    world.addRoot(std::move(owned));
    addRideViewsForRide(world);
}

void setupGameWorld(World& world) {
    if (!PhysicsWorld::of(world)) PhysicsWorld::install(world);
    UiSystem::install(world).setBindings(gameBindings());
    vehicleHooks(world).add(addVehicleSound);
    installRider(world);
    world.registerScene("Game", buildGameScene);
    registerFlowScenes(world);
}

}  // namespace dl
