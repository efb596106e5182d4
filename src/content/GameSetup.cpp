/*
 * Wires the game's services, vehicle hooks and scene builders into a World, and builds the offline
 * ride scene. setupGameWorld() comes first and only registers the builders by name;
 * buildGameScene() is one of them and gets the same World back when its scene is built. Physics,
 * the settings and the advertising service are added only where the World has none, so a caller
 * can put its own in beforehand.
 */
#include "content/GameSetup.h"

#include <memory>

#include "content/GhostRide.h"
#include "content/InstantReplay.h"
#include "content/common/ControlBindings.h"
#include "content/common/GameSettings.h"
#include "content/maps/CircuitRide.h"
#include "content/maps/MapCatalogue.h"
#include "content/maps/Maps.h"
#include "content/online/OnlineRooms.h"
#include "content/online/OnlineScenes.h"
#include "content/scenes/FlowScenes.h"
#include "content/scenes/RewardPanels.h"
#include "content/vehicle/LookPreview.h"
#include "content/vehicle/RideViews.h"
#include "content/vehicle/VehicleLookHookup.h"
#include "content/vehicle/VehicleSound.h"
#include "content/vehicle/VehicleTemplates.h"
#include "flow/ControlsPage.h"
#include "flow/DisplayChoice.h"
#include "flow/seloflinemap.h"
#include "garage/oflinebikes.h"
#include "platform/ads/HouseAds.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "profile/ProfileKeys.h"
#include "ride/WheelEffects.h"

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
    // Each catalogue entry carries a pointer to the seloflinemap member it fills, so the loop
    // needs no list of maps of its own.
    for (const MapEntry& m : mapCatalogue()) sel->*m.field = mapTemplate(m.number);

    Node* bikes = scene->createChild("Bikes");
    auto* ob = bikes->addComponent<oflinebikes>();
    // A kind for which oflinebikes has no slot gives null and is passed over.
    for (const VehicleKind& k : vehicleCatalogue())
        if (Template* t = ob->templateFor(k.caption)) *t = vehicleTemplate(k);
    // `owned` is empty after this. The calls below work on the World, so the finished root goes in
    // before them.
    world.addRoot(std::move(owned));
    addRideViewsForRide(world);
    // The map code is read from the profile while the scene is being built, so a choice of map
    // must be stored before then.
    addCircuitRide(world, profile::keys::mapacode.get(world.profile()), kProbeGround);
    addGhostRide(world);
    addInstantReplay(world);
    buildRideSettings(world);
}

// Reads the settings file with no overrides; a bad file is logged and the defaults are used.
void setupGameWorld(World& world) { setupGameWorld(world, loadGameSettings()); }

void setupGameWorld(World& world, const GameSettings& settings) {
    if (!PhysicsWorld::of(world)) PhysicsWorld::install(world);
    // The scenes read what they lay out (the menu's links) from here.
    if (!world.service<GameSettings>()) world.ownService(std::make_unique<GameSettings>(settings));
    // Advertising here and the room service further down take their settings from the argument,
    // even when the World already held a GameSettings of its own.
    if (!AdsService::of(world)) AdsService::install<HouseAds>(world, settings.ads, houseAdCards());
    UiSystem::install(world).setBindings(gameBindings());
    // The player's own keys over the game's, read again as each scene loads (a --set reaches it).
    world.addSceneHook(storedBindingsHook());
    keepFullscreenChanges(world);
    // The order in which hooks are added matters, as the last one below depends on what an earlier
    // one built.
    vehicleHooks(world).add(addVehicleSound);
    vehicleHooks(world).add([](World&, VehicleParts& parts) { parts.root->addComponent<WheelEffects>(); });
    installRider(world);
    vehicleHooks(world).add(dressFromProfile);  // after the rider, whose helmet and gloves it dresses
    // The builder is handed over here, not run; the name is the key the scene is known by.
    world.registerScene("Game", buildGameScene);
    world.registerScene("LookPreview", buildLookPreview);
    registerFlowScenes(world);
    applySettingsInEveryScene(world);
    installRoomService(world, settings.rooms);
    registerOnlineScenes(world);
}

}  // namespace dl
