/*
 * Builds the vehicles of an online ride, the player's own and the copies of the others, from one
 * networked template per vehicle kind. When the room service reports an object, RoomVehicles finds
 * its template through the spawner, and placeNetworkedVehicle builds, places and binds the
 * vehicle, parks it if it is another player's, and only then adds it to the World. The owner's
 * parts are built switched off, and those that work in awake() wait for that switch.
 * placeParkedCopies takes the same path with objects it makes up itself.
 */
#include "content/online/OnlineVehicles.h"

#include <algorithm>

#include "content/common/UiBuild.h"
#include "content/common/Widgets.h"
#include "content/online/RemoteCopy.h"
#include "content/vehicle/RideViews.h"
#include "content/vehicle/VehicleTemplates.h"
#include "online/NetIdentity.h"
#include "online/SpawnPlayers.h"
#include "online/UsernameDisplay.h"
#include "online/activeobjects.h"
#include "online/activesound.h"
#include "online/lammuot.h"
#include "online/respawnonline.h"
#include "online/rotationsync.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "rider/pppcam.h"
#include "vehicle/MotoController.h"
#include "vehicle/motosoundonline.h"
#include "vehicle/motostatusonline.h"

namespace dl {

namespace {

// The owner's chase camera and ride HUD, built when the owner's copy switches this part on. They
// stand in the scene on their own, as in the offline ride, so the camera trails the vehicle
// rather than being carried by it; they go with the vehicle (a spawn the server refused).
class OwnerRideViews : public Behaviour {
public:
    void awake() override {
        Node* vehicle = node().parent();
        if (!vehicle) return;
        const RideViews views = addRideViews(world(), *vehicle);
        made_ = {views.chase,
                 views.headPoint,
                 views.chaseAim,
                 views.groundMarker,
                 views.view ? &views.view->node() : nullptr,
                 views.hud};
        // The crash panel belongs to the HUD made just above, so the respawn component, which
        // buildNetworked put on the controls, can't be given it any earlier.
        if (Node* controls = vehicle->findChild("Controls"))
            if (auto* respawn = controls->getComponent<respawnonline>()) respawn->killc = views.crashPanel;
    }
    void onDestroy() override {
        // Off at once: they hold the vehicle's transform, and the destroy itself waits a frame.
        for (const Ref<Node>& n : made_)
            if (n) {
                n->setActive(false);
                world().destroy(n.get());
            }
    }

private:
    // A slot may be empty, as the view's is when addRideViews returns none; onDestroy skips it.
    std::vector<Ref<Node>> made_;
};

// Where the owner spawned, kept there while the vehicle rides off: it leaves the vehicle's
// hierarchy when switched on.
class StaysWhereSpawned : public Behaviour {
public:
    void awake() override { node().setParent(nullptr, true); }
};

std::unique_ptr<Node> buildNetworked(World& world, const VehicleKind& kind) {
    auto root = buildNetworkedVehicle(world, kind);
    if (!root) return nullptr;
    auto* mc = root->getComponent<MotoController>();
    Node* controls = root->findChild("Controls");
    if (!mc || !controls) {
        log::error("online vehicle \"" + std::string(kind.caption) + "\": the rig has no controller or controls");
        return nullptr;
    }

    auto* view = root->addComponent<NetIdentity>();
    view->observed.push_back(root->addComponent<lammuot>());
    if (Node* handles = mc->motoGeometry.handles) view->observed.push_back(handles->addComponent<rotationsync>());

    Node* label = root->createChild("label");
    label->transform().setLocalPosition({0, 2.1f, 0});
    root->addComponent<UsernameDisplay>()->text = label->addComponent<Text>();

    root->addComponent<motosoundonline>();
    // The status gets a function rather than an answer because the view isn't bound yet:
    // placeNetworkedVehicle binds it after the build.
    if (auto* status = root->getComponent<motostatusonline>()) {
        status->view = view;
        status->isMine = [view] { return view->isMine(); };
    }

    auto* owner = root->addComponent<activeobjects>();
    controls->setActive(false);
    owner->canv = controls;
    // Adding the component before switching its node off works because the root hasn't joined the
    // World yet. Left on, the node would give every remote copy a camera and HUD of its own.
    Node* views = root->createChild("RideViews");
    views->addComponent<OwnerRideViews>();
    views->setActive(false);
    owner->cam = views;
    // As a child of the root it takes the pose placeNetworkedVehicle sets, until StaysWhereSpawned
    // detaches it; the respawn component keeps pointing at it afterwards.
    Node* spawn = root->createChild("SpawnPoint");
    spawn->addComponent<StaysWhereSpawned>();
    spawn->setActive(false);
    owner->spwpoint = spawn;
    root->addComponent<activesound>();

    auto* respawn = controls->addComponent<respawnonline>();
    respawn->player = root.get();
    respawn->spawnPoint = spawn;
    widgets::button(*controls, "Respw", "RESPAWN", {0, 0.5f}, {40, -70}, {300, 110})
        ->onClick.add(uib::call(respawn, &respawnonline::Respw));
    widgets::button(*controls, "Respwgen", "TO CENTRE", {0, 0.5f}, {40, 70}, {300, 110})
        ->onClick.add(uib::call(respawn, &respawnonline::Respwgen));
    return root;
}

}  // namespace

// The builder holds `kind` by reference, so the kind must outlive the template. A kind that can't
// be built gets a template with its caption and no builder.
Template networkedVehicleTemplate(const VehicleKind& kind) {
    if (!kind.buildable()) return Template{std::string(kind.caption), {}};
    return Template{std::string(kind.caption), [&kind](World& w) { return buildNetworked(w, kind); }};
}

Node* placeNetworkedVehicle(World& world, net::RoomService& service, const net::NetObject& o, const Template& t) {
    if (!t) return nullptr;
    auto root = t.build(world);
    if (!root) return nullptr;
    root->setSourceTemplate(t);
    root->transform().setPositionAndRotation(o.position, o.rotation);
    if (auto* view = root->getComponent<NetIdentity>()) view->bind(service, o.id);
    // Parking has to follow the build, as it walks the finished hierarchy, and precede addRoot, so
    // that the copy never starts out running as the owner's.
    if (!o.isMine) parkAsRemoteCopy(*root);
    return world.addRoot(std::move(root));
}

std::vector<Node*> placeParkedCopies(World& world, net::RoomService& service, const Vec3& origin, int count) {
    std::vector<Node*> placed;
    const auto& kinds = vehicleCatalogue();
    for (int i = 0; i < std::min(count, kMaxParkedCopies); ++i) {
        const int lane = i % 6, row = i / 6;
        net::NetObject o;
        // Each made-up actor gets the first id of its own block, so ids don't repeat: i = 0 is
        // actor 2 with id 2 * kObjectsPerActor + 1.
        o.id = net::ObjectId(2 + i) * net::kObjectsPerActor + 1;
        o.owner = net::ActorId(2 + i);
        // For i = 8 the lane is 2 and the row 1: x is (2 - 2.5) * 5 - 2.5 = -5 and z is 8 + 10 =
        // 18. The extra 2.5 to either side keeps the middle free, so the lanes lie at -15, -10,
        // -5, 5, 10 and 15.
        o.position = origin +
                     Vec3((float(lane) - 2.5f) * 5.0f + (lane < 3 ? -2.5f : 2.5f), 0, 8.0f + 10.0f * float(row));
        const VehicleKind& kind = kinds[std::size_t(i + 1) % kinds.size()];
        // A kind that builds nothing leaves its place empty, so the result can be shorter than
        // `count`.
        if (Node* v = placeNetworkedVehicle(world, service, o, networkedVehicleTemplate(kind))) placed.push_back(v);
    }
    return placed;
}

void RoomVehicles::awake() {
    service_ = world().service<net::RoomService>();
    if (service_) service_->addListener(this);
}

// The service holds a plain pointer to this listener, so it must be taken off before the component
// goes.
void RoomVehicles::onDestroy() {
    if (service_) service_->removeListener(this);
    service_ = nullptr;
}

// A missing spawner and an unknown template name end the same way: a warning and no copy. The
// service is set whenever this is called, since awake() listens only when it found one.
void RoomVehicles::onObjectCreated(const net::NetObject& o) {
    const Template* t = spawner ? spawner->templateFor(o.templateName) : nullptr;
    if (!t) {
        log::warning("room object " + std::to_string(o.id) + ": no vehicle template \"" + o.templateName + "\"");
        return;
    }
    if (Node* copy = placeNetworkedVehicle(world(), *service_, o, *t)) copies_[o.id] = copy;
}

// An object that never got a copy has no entry and is ignored. If the copy's node is already gone,
// just the entry is removed.
void RoomVehicles::onObjectDestroyed(const net::NetObject& o) {
    auto it = copies_.find(o.id);
    if (it == copies_.end()) return;
    if (Node* copy = it->second.get()) world().destroy(copy);
    copies_.erase(it);
}

Node* RoomVehicles::copyOf(net::ObjectId id) const {
    auto it = copies_.find(id);
    return it == copies_.end() ? nullptr : it->second.get();
}

void addPlayerSpawner(World&, Node& scene) {
    Node* n = scene.createChild("SpawnPlayers");
    // The builder listens before the spawner asks, so the player's own copy is built too.
    auto* copies = n->addComponent<RoomVehicles>();
    auto* spawner = n->addComponent<SpawnPlayers>();
    copies->spawner = spawner;
    // templateFor returns the spawner's own slot, so the assignment replaces the template in
    // place, and onObjectCreated later finds the networked one under the same caption. A kind
    // without a slot is passed over.
    for (const VehicleKind& k : vehicleCatalogue())
        if (Template* t = spawner->templateFor(k.caption)) *t = networkedVehicleTemplate(k);
}

}  // namespace dl
