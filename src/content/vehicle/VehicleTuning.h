#pragma once
// The tuning of one vehicle kind, read from content/vehicles/<kind>.json and checked at load.
#include <filesystem>
#include <optional>
#include <string>

#include "content/vehicle/VehicleCatalogue.h"
#include "platform/engine/Curve.h"
#include "platform/engine/Math.h"

namespace dl {

// How a bike is drawn: its style, second colour and heights. Quads and karts keep their own shapes.
struct TunedLook {
    enum class Style { Dirt, Electric, Street, Sport, Scooter, Mini };
    Style style = Style::Dirt;
    Vec4 trim{0.95f, 0.95f, 0.95f, 1};  // plates, side panels, fenders
    float seatHeight = 1.02f;           // the seat's top above the ground
    float barHeight = 1.1f;             // the handlebar's
};

struct VehicleTuning {
    std::string kind;                    // the caption, as the file states it
    RigLayout layout = RigLayout::Bike;  // the catalogue's, not the file's
    Vec4 color{1, 1, 1, 1};
    TunedLook look;  // optional in the file

    // Root body: its box collider sits above the wheels so only they touch the ground.
    float mass = 0;
    float drag = 0;
    Vec3 boxSize{0, 0, 0};
    Vec3 boxCenter{0, 0, 0};

    // Physics wheels, positions local to the root (whose origin is on the ground).
    float frontRadius = 0, rearRadius = 0;
    float wheelMass = 0;
    float wheelAngularDrag = 0;
    float frontZ = 0, rearZ = 0;
    float frontTrack = 0;  // > 0: two front wheels this far apart
    float rearTrack = 0;   // visible rear wheels this far apart (one physics wheel in the middle)

    // Suspension bodies; absent on rigid-framed kinds.
    bool suspension = false;
    bool enable = false;
    float frontSpring = 0, frontDamper = 0, rearSpring = 0, rearDamper = 0;
    // A soft rear spring lets the wheelie button squat the rear before the whole bike turns; its
    // rest is wound `rearPreload` degrees open from the built pose, and a stop `rearStop` degrees
    // into the stroke, sprung by `rearStopSpring` (0: none), carries the standing bike's weight.
    float rearPreload = 0, rearStop = 0, rearStopSpring = 0;

    int numOfGears = 0;
    int currentGear = 0;
    float topSpeed = 0;
    float reversingSpeed = 0;
    Curve accelerationCurve;
    float torquereal = 0;
    float topkmh = 120;
    int wheelieup = -8;

    Vec2 fFriction{0, 0}, rFriction{0, 0};
    Curve steerAngle;
    Curve leanCurve;
    Vec2 steerControls{0, 0};
    float axisAngle = 0;
    bool stuntMode = false;
    bool groundConformity = false;
};

// Reads and checks one file as the tuning of `kind`. On failure: nullopt and
// `error` = "<file>: <field>: <reason>".
std::optional<VehicleTuning> loadVehicleTuning(const std::filesystem::path& file, const VehicleKind& kind,
                                               std::string& error);
// The tuning file the catalogue names for a kind, from the content folder. Read once and kept
// until the file's time or size changes.
std::optional<VehicleTuning> loadVehicleTuningFor(const VehicleKind& kind, std::string& error);

}  // namespace dl
