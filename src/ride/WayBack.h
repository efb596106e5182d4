#pragma once
// The way back: after a short fade the rider is put on the circuit's centre line at the nearest
// point behind them, facing along it, at rest; on a map without a circuit, at the spawn point. A
// crashed rider is put back on the vehicle too.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace dl {

class Circuit;
class Image;
class Node;

class WayBack : public Behaviour {
public:
    Ref<Node> vehicle;     // the ridden vehicle's root
    Ref<Circuit> circuit;  // none on the open maps
    Vec3 spawnPosition{0, 0, 0};
    Quat spawnRotation{1, 0, 0, 0};
    Image* fade = nullptr;  // covers the screen, clear until the way back darkens it
    float fadeSeconds = 0.25f;
    // What counts as ground under the place chosen: not the vehicle and its rider.
    int groundLayers = kDefaultRaycastLayers;
    // Metres behind the nearest point the rider is put, so no part of the track is skipped.
    float behind = 4;

    // Bound to the totrack buttons; does nothing while a way back is under way.
    void ToTrack();
    bool busy() const { return busy_; }
    // Where the way back puts a rider at `from`: false when there is nowhere (no line, no ground).
    bool placeFor(const Vec3& from, Vec3& position, Quat& rotation) const;

private:
    Sequence fadeMoveAndShow();
    void moveVehicle();
    void setFade(float alpha);

    bool busy_ = false;
};

}  // namespace dl
