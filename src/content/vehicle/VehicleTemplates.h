#pragma once
// The vehicle templates: one builder per kind from its tuning file, plus hooks through which
// other subsystems (rider, crash status, sound) add their parts to every vehicle built.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/vehicle/VehicleCatalogue.h"
#include "content/vehicle/VehicleTuning.h"
#include "platform/engine/Node.h"

namespace dl {

class World;
class RigidBody;
class MotoController;
class Button;
class Text;

// What a vehicle builder made, for hooks to attach to.
struct VehicleParts {
    const VehicleKind* kind = nullptr;
    const VehicleTuning* tuning = nullptr;  // valid while the hooks run
    // A room's copy of a player's vehicle: the online crash status, dressed from its owner's record.
    bool networked = false;
    Node* root = nullptr;  // MotoController, RigidBody, BoxCollider
    MotoController* controller = nullptr;
    RigidBody* body = nullptr;
    Node* visuals = nullptr;       // parent of the drawn body panels
    Node* seat = nullptr;          // where the rider sits, on the root
    Node* throttleHand = nullptr;  // the throttle hand's target (gasmov.punno)
    Node* leftGrip = nullptr;      // on the handlebar
    Node* rightGrip = nullptr;
    Node* leftPeg = nullptr;  // where the rider's ankles go, on the root
    Node* rightPeg = nullptr;
    Node* controls = nullptr;  // the on-screen controls' canvas
    Button* throttleButton = nullptr;
    Button* brakeButton = nullptr;
    Text* gearLabel = nullptr;
    Text* speedLabel = nullptr;
};

// Run, in the order added, on every vehicle built in this World, before its physics nodes are
// put on the ignore-ray layer. A hook that adds colliders should put them there too.
class VehicleHooks {
public:
    using Hook = std::function<void(World&, VehicleParts&)>;
    void add(Hook hook) { hooks_.push_back(std::move(hook)); }
    void run(World& world, VehicleParts& parts) const {
        for (const auto& h : hooks_) h(world, parts);
    }

private:
    std::vector<Hook> hooks_;
};
// The World's hooks, created on first use.
VehicleHooks& vehicleHooks(World& world);

// The rig of a vehicle: bodies, joints, controller, visuals, controls; no hooks. Drawn with the
// look of `parts.kind` when it has one, else with the rig's own shapes.
std::unique_ptr<Node> buildVehicleRig(World& world, const VehicleTuning& tuning, VehicleParts& parts);
// The vehicle buildVehicle makes (declared with the catalogue, whose rows name it) as a room's
// copy of it (`VehicleParts::networked`).
std::unique_ptr<Node> buildNetworkedVehicle(World& world, const VehicleKind& kind);
// The captions of the kinds that have a template.
const std::vector<std::string>& vehicleKinds();
// A kind's template; one without a builder for a kind that has none or a caption not known.
Template vehicleTemplate(const VehicleKind& kind);
Template vehicleTemplate(const std::string& caption);

}  // namespace dl
