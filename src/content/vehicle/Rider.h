#pragma once
// The rider every vehicle template carries: a skeleton with a mesh per bone and an IK rig that
// puts the feet on the pegs, the hips and chest on their targets and the hands on the grips;
// the thrown-body (ragdoll) template; and the animated copy the thrown body imitates.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/physics/PhysicsTypes.h"
#include "rider/RiderBones.h"

namespace dl {

class MotoAnimController;
class MotoController;
class MotoProceduralIKHandler;
class World;

struct RiderLook {
    Vec4 jersey{0.86f, 0.16f, 0.10f, 1};
    Vec4 pants{0.16f, 0.16f, 0.19f, 1};
    Vec4 helmet{0.95f, 0.95f, 0.96f, 1};
    Vec4 helmetStripe{0.86f, 0.16f, 0.10f, 1};
    Vec4 goggleStrap{0.08f, 0.08f, 0.09f, 1};
    Vec4 goggleLens{1.0f, 0.55f, 0.1f, 1};
    Vec4 gloves{0.1f, 0.1f, 0.11f, 1};
    Vec4 boots{0.92f, 0.92f, 0.92f, 1};
    Vec4 soles{0.2f, 0.2f, 0.2f, 1};
};

namespace bones {
// The limbs the thrown body simulates (each has a body and a joint), hips first.
const std::vector<std::string>& simulated();
}  // namespace bones

// Where the rider sits on a vehicle, in the vehicle root's frame.
struct RiderMount {
    Vec3 seat{0, 0.9f, -0.25f};       // the hips
    Vec3 grips{0.33f, 1.05f, 0.35f};  // right grip; the left is mirrored
    Node* handles = nullptr;          // the grips turn with it when given
    // The rig's own grip points; when given the hands hold these instead.
    Node* leftGrip = nullptr;
    Node* rightGrip = nullptr;
    // The rig's pegs: when given the feet rest there in the riding pose (the ankles on them), and
    // every trick pose moves with them.
    Node* leftPeg = nullptr;
    Node* rightPeg = nullptr;
    // Degrees the legs swing forward about the hips from the upright pose: a kart's driver sits
    // with the feet out in front, a scooter's rider with them up on the floor.
    float legsForward = 0;
};

// The pieces of a mounted rider others wire to.
struct RiderParts {
    Node* character = nullptr;  // carries MotoAnimController and MotoProceduralIKHandler
    Node* targets = nullptr;    // parent of the trick targets, in the pose table's frame
    Node* pied = nullptr;
    Node* rodillad = nullptr;
    Node* piei = nullptr;
    Node* rodillai = nullptr;
    Node* cadera = nullptr;
    Node* head = nullptr;
    Node* firstPersonView = nullptr;  // holder of the first-person camera
    Node* groundCheck = nullptr;      // the crash probe on the helmet
    Node* ragdollTemplate = nullptr;  // carries the thrown body's builder
    Node* animatedCopy = nullptr;     // tagged "AnimationToFollow"
    MotoAnimController* anim = nullptr;
    MotoProceduralIKHandler* lean = nullptr;
};

// The skeleton alone (root "RiderSkeleton" whose direct child is the hips at the origin), scaled
// by `scale`.
// With meshes the bones carry the rider's look.
std::unique_ptr<Node> buildRiderSkeleton(const RiderLook& look, bool meshes, float scale = 1);
// The thrown body: every simulated limb with a rigid body, a collider and a joint to its parent
// limb. Built at 1/1.16 of the rider, since the crash scales the template by 1.16 before copying.
// `seat` is where the rider's hips sit relative to the body root (the vehicle root's height).
std::unique_ptr<Node> buildRagdoll(World& world, const RiderLook& look, const Vec3& seat);

// Adds the rider, its rig, the animated copy and the ragdoll template to a vehicle root.
RiderParts attachRider(World& world, Node& vehicleRoot, MotoController& controller, const RiderMount& mount,
                       const RiderLook& look = {});
// Finds the parts of a rider attached earlier (after a vehicle is built by its template).
RiderParts findRiderParts(Node& vehicleRoot);

// Layers the rider's crash probe does not count as ground (with the ignore-ray layer): the
// vehicle's own colliders and the thrown body, which starts where the probe is.
inline constexpr int kVehicleLayer = 8;
inline constexpr int kRagdollLayer = 9;
inline constexpr int kProbeGround = kDefaultRaycastLayers & ~(1 << kVehicleLayer) & ~(1 << kRagdollLayer);

}  // namespace dl
