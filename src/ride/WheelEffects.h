#pragma once
// On every ridden vehicle: what its rear wheel leaves behind. Dust where it rolls on dirt, spray
// where it runs through water, black marks where it slides or brakes hard on hard ground, and a
// puff of the ground's dust where the vehicle lands hard. Its pools are sized once at start and
// filled as the graphics level allows (effectsShare); the ride itself changes in nothing.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "ride/EffectNoise.h"
#include "ride/GroundSurface.h"

namespace dl {

class MotoController;
class Particles;
class SkidMarks;

class WheelEffects : public Behaviour {
public:
    int dustCapacity = 200, sprayCapacity = 96, puffCapacity = 64, skidCapacity = 240;
    float dustSpeed = 2.5f;     // m/s over the ground from which a wheel on dirt raises dust
    float slideSpeed = 2.5f;    // m/s of sideways slide, or of wheel spin against the ground, that marks
    float brakeSpeed = 3;       // m/s forward above which braking on hard ground marks it
    float landingSpeed = 4.5f;  // m/s of fall at touchdown that raises a puff
    float markEvery = 0.3f;     // metres of a mark's strips

    // As the last frame found them.
    bool rearGrounded = false;
    SurfaceLook rearSurface;
    bool marking = false;
    int landings = 0;  // hard landings that raised a puff

    Particles* dust = nullptr;
    Particles* spray = nullptr;
    Particles* puffs = nullptr;
    SkidMarks* skids = nullptr;

    void start() override;
    void frameTick() override;
    // Quads in flight over all its pools.
    int particles() const;

private:
    float noise() { return noise_.next(); }
    static float spend(float& due, float perSecond, float dt);
    void puff(const Vec3& at, const Vec3& normal, const SurfaceLook& look, float strength);

    MotoController* mc_ = nullptr;
    float radius_ = 0.33f;
    float airTime_ = 0, fall_ = 0;
    float dustDue_ = 0, sprayDue_ = 0;
    bool hasMark_ = false;
    Vec3 markFrom_{0, 0, 0};
    EffectNoise noise_{11};
};

}  // namespace dl
