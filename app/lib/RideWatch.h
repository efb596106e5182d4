#pragma once
// What the headless runner reports about the rider and the views on each trace line: crash
// transitions so far (counted every frame, across ride reloads), whether a thrown body exists,
// the active trick, the stunt score and where the drawing camera is.
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace dl {

class MotoController;
class Velocimetro;

class RideWatch : public WorldSystem {
public:
    // Installs one per World (a second call returns the first).
    static RideWatch& install(World& world);
    static RideWatch* of(World& world) { return world.service<RideWatch>(); }

    int crashes() const { return crashes_; }
    void endFrame(World& world) override;
    // The ridden vehicle, the scene's first own one, and its speedometer: found again only when
    // that vehicle has gone or stopped being active.
    MotoController* ridden(World& world);
    Velocimetro* speedometer(World& world);

private:
    bool wasCrashed_ = false;
    int crashes_ = 0;
    Ref<MotoController> ridden_;
    Ref<Velocimetro> speedometer_;
};

// The scene's first vehicle that is no other player's copy: online every player's vehicle is
// in the scene, and only the local player's is ridden here.
MotoController* ownVehicle(World& world);
// The ridden vehicle through the World's RideWatch, or the scene's first own one without one.
MotoController* riddenVehicle(World& world);

struct RideTraceFields {
    bool dislodged = false;
    int crashes = 0;
    bool ragdoll = false;
    int trick = 0;
    int score = 0;              // the stunt score's ride total
    float combo = 1;            // what the next chained move earns
    std::string_view lastMove;  // the last move scored this ride, "" before one
    bool hasCamera = false;
    Vec3 camera{0, 0, 0};
};
RideTraceFields rideTraceFields(World& world);

}  // namespace dl
