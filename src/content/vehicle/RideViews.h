#pragma once
// The rider and crash status a vehicle template carries, and what the ride scene adds around a
// vehicle: the chase camera with its target switch, the first/third-person switch and its
// button, the crash panel with `retry`, the trick buttons, the stunt score with its HUD
// (ScoreViews.h), and the followers that mark the vehicle's head point, the chase camera's aim and
// its heading on the ground.
#include <string>

#include "content/vehicle/Rider.h"
#include "content/vehicle/VehicleCatalogue.h"

namespace dl {

class Button;
class MotoCamera;
class MotoController;
class Node;
class World;
class pppcam;
class trickmov;

// Rider, stand-in colliders and the crash status of the given form on a vehicle root.
RiderParts attachRiderAndStatus(World& world, Node& vehicleRoot, MotoController& controller, const RiderMount& mount,
                                CrashForm form, const RiderLook& look = {});

// Where a rider sits on a built rig: on top of the root's box towards its rear, hands at the
// handlebar's ends (or ahead of the seat when the rig has no handlebar).
RiderMount mountFor(const Node& vehicleRoot, const MotoController& controller);
// A template's last step: the rider and the crash status for this kind, with its mount found on
// the rig. Logs and does nothing when the root has no MotoController.
RiderParts attachRiderFor(World& world, Node& vehicleRoot, const VehicleKind& kind, const RiderLook& look = {});

struct RideViews {
    Node* chase = nullptr;  // MotoCamera + MotoTPSCamSwitch
    MotoCamera* chaseCamera = nullptr;
    Node* thirdPerson = nullptr;  // the chase view pppcam shows and hides
    Node* crashView = nullptr;    // the crash status's camppp
    pppcam* view = nullptr;
    Node* hud = nullptr;
    Node* crashPanel = nullptr;
    Button* retry = nullptr;
    trickmov* tricks = nullptr;
    Node* headPoint = nullptr;     // cabezavista: over the chase camera, 1.2 m above the vehicle
    Node* chaseAim = nullptr;      // followhead on the chase camera, vista under the vehicle
    Node* groundMarker = nullptr;  // followrpoint: the vehicle's ground position and heading
};

// Builds the cameras and the ride HUD for a vehicle made from a template that went through
// attachRiderAndStatus, and wires them to it.
RideViews addRideViews(World& world, Node& vehicleRoot);

// Installs what the rider needs in a World: the animation system and the vehicle hook that seats
// a rider with its crash status on every vehicle built.
void installRider(World& world);
// The ride views for the vehicle of the scene just built, if it has one.
void addRideViewsForRide(World& world);

// The camera that draws: the enabled one with the highest depth, or null.
class Camera;
Camera* drawingCamera(World& world);

}  // namespace dl
