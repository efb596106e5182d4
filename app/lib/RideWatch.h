#pragma once
// What the headless runner reports about the rider and the views on each trace line: crash
// transitions so far (counted every frame, across ride reloads), whether a thrown body exists,
// the active trick and where the drawing camera is.
#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace dl {

class RideWatch : public WorldSystem {
public:
    // Installs one per World (a second call returns the first).
    static RideWatch& install(World& world);
    static RideWatch* of(World& world) { return world.service<RideWatch>(); }

    int crashes() const { return crashes_; }
    void endFrame(World& world) override;

private:
    bool wasCrashed_ = false;
    int crashes_ = 0;
};

struct RideTraceFields {
    bool dislodged = false;
    int crashes = 0;
    bool ragdoll = false;
    int trick = 0;
    bool hasCamera = false;
    Vec3 camera{0, 0, 0};
};
RideTraceFields rideTraceFields(World& world);

}  // namespace dl
