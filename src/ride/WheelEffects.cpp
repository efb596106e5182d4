/*
 * Turns the rear wheel's contact, speed and spin into particles and skid marks. Each frame a ray
 * goes down from the wheel's centre, and the steps follow in a fixed order: landing puff, time in
 * the air, spray or dust, then marks. An airborne frame stops after the second step. What it
 * gathers in airTime_ and fall_ is used by the first grounded frame, then cleared. The quality
 * level's share scales the particle counts but not the marks.
 */
#include "ride/WheelEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Particles.h"
#include "ride/Water.h"
#include "vehicle/MotoController.h"

namespace dl {

namespace {
constexpr float kReach = 0.3f;  // metres below the tyre a ground still counts as touched
const Vec4 kSpray{0.9f, 0.95f, 1.0f, 0.55f};
const Vec4 kPowder{0.96f, 0.97f, 1.0f, 0.6f};
}  // namespace

void WheelEffects::start() {
    mc_ = getComponent<MotoController>();
    if (mc_ && mc_->motoGeometry.rPhysicsWheel) {
        if (auto* s = mc_->motoGeometry.rPhysicsWheel->getComponent<SphereCollider>()) {
            const Vec3 scale = mc_->motoGeometry.rPhysicsWheel->transform().lossyScale();
            // The collider's radius in world units, by its largest axis scale; without a sphere
            // collider radius_ keeps its default.
            radius_ = s->radius * std::max({scale.x, scale.y, scale.z});
        }
    }
    // The pools hang under the vehicle to die with it; what they hold lies in the world.
    Node* n = node().createChild("Wheel effects");
    dust = n->addComponent<Particles>();
    dust->reserve(dustCapacity);
    dust->gravity = -0.04f;  // warm dust drifts up a little
    dust->drag = 2.0f;
    spray = n->addComponent<Particles>();
    spray->reserve(sprayCapacity);
    spray->gravity = 1;
    spray->drag = 0.4f;
    puffs = n->addComponent<Particles>();
    puffs->reserve(puffCapacity);
    puffs->drag = 2.5f;
    skids = n->addComponent<SkidMarks>();
    skids->reserve(skidCapacity);
}

// How many to throw this frame at a rate, carrying the remainder: steady at any frame rate.
float WheelEffects::spend(float& due, float perSecond, float dt) {
    // At 70 a second and a frame of 0.016 s, 1.12 is due: 1 is thrown and 0.12 carried over. The
    // remainder stays below 1.
    due += perSecond * dt;
    const float whole = std::floor(due);
    due -= whole;
    return whole;
}

int WheelEffects::particles() const {
    int n = 0;
    // The pools are null until start() makes them, and count as empty.
    for (const Particles* p : {dust, spray, puffs})
        if (p) n += p->alive();
    return n;
}

void WheelEffects::puff(const Vec3& at, const Vec3& normal, const SurfaceLook& look, float strength) {
    // 18 at a full share, 9 at half, and never fewer than 4, so a landing shows at any level.
    const int count = std::max(4, int(std::lround(18 * effectsShare(world().qualityLevel))));
    // Two directions lying in the ground, to spread the ring along. The cross product with up
    // vanishes as the normal nears vertical, so the x axis stands in there.
    const Vec3 side = std::abs(normal.y) > 0.9f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(normal, Vec3(0, 1, 0)));
    const Vec3 other = glm::cross(normal, side);
    Vec4 color = look.kind == Surface::Snow ? kPowder : glm::mix(look.color, Vec4(0.8f, 0.78f, 0.74f, 1), 0.35f);
    // Set after the colour is chosen, so snow and earth puffs are equally opaque.
    color.w = 0.55f;
    for (int k = 0; k < count; ++k) {
        // Even steps round the circle, each moved by less than half a step: with 18 they lie 20
        // degrees apart and shift by under 10, so no gap closes.
        const float a = (float(k) + noise() * 0.5f) / float(count) * 2 * kPi;
        const Vec3 out = side * std::cos(a) + other * std::sin(a);
        // Strength is the fall over landingSpeed; past twice that speed, 9 m/s by default, the
        // puff spreads no faster.
        const float push = (2.0f + 2.5f * noise()) * std::min(strength, 2.0f);
        puffs->emit(at + out * 0.3f + normal * 0.15f, out * push + normal * (0.4f + 0.6f * noise()),
                    0.3f + 0.15f * noise(), 0.9f, 0.9f + 0.5f * noise(), color);
    }
    ++landings;
}

void WheelEffects::frameTick() {
    const float dt = world().time().deltaTime;
    // A frame in which no time passes changes nothing, so time in the air and marks carry on after
    // it.
    if (!mc_ || !mc_->rWheelRb || !mc_->motoGeometry.rPhysicsWheel || !dust || dt <= 0) return;
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (!physics) return;
    const Transform& body = mc_->transform();
    const Vec3 centre = mc_->motoGeometry.rPhysicsWheel->transform().position();
    RaycastHit hit;
    // Measured from the wheel's centre, so the reach is the radius plus kReach: 0.63 m with the
    // default radius.
    const bool grounded = physics->raycast(centre, Vec3(0, -1, 0), hit, radius_ + kReach);
    const Vec3 v = mc_->rWheelRb->velocity();
    const Vec3 fwd = body.forward(), right = body.right();
    const float along = glm::dot(v, fwd), across = std::abs(glm::dot(v, right));
    const float ground = glm::length(Vec2(v.x, v.z));
    const float share = effectsShare(world().qualityLevel);

    // A hard landing: the fall it ended, after long enough in the air to be a jump.
    if (grounded && !rearGrounded && airTime_ > 0.3f && fall_ > landingSpeed)
        puff(hit.point, hit.normal, surfaceIn(world(), hit.collider, hit.point), fall_ / landingSpeed);
    // Only now, since the landing test above needs the last frame's value.
    rearGrounded = grounded;
    if (!grounded) {
        airTime_ += dt;
        // Kept from the last airborne frame, because by touchdown the contact may already have
        // stopped the fall. Rising counts as 0.
        fall_ = std::max(0.0f, -mc_->rb->velocity().y);
        // Ends the mark, so that the next one does not stretch across the jump.
        hasMark_ = marking = false;
        return;
    }
    airTime_ = 0;
    fall_ = 0;
    rearSurface = surfaceIn(world(), hit.collider, hit.point);
    const Vec3 behind = -fwd * (radius_ * 0.8f);

    // Water over the contact point rules out both dust and marks below.
    bool wet = false;
    for (const Water* w : world().objectsOfType<Water>())
        if (w->isActiveAndEnabled() && w->depthAt(hit.point) > 0) wet = true;
    if (wet) {
        // Three a second for each m/s, up to 60, before the share: 10 m/s gives 30, and a standing
        // wheel none.
        for (float n = spend(sprayDue_, std::clamp(ground * 3.0f, 0.0f, 60.0f) * share, dt); n > 0; n -= 1) {
            const float side = noise() < 0.5f ? -1.0f : 1.0f;
            const Vec3 throwTo = -fwd * (ground * 0.25f) + right * (side * (1.0f + 2.0f * noise())) +
                                 Vec3(0, std::min(ground * 0.3f, 5.0f) * (0.5f + 0.6f * noise()), 0);
            spray->emit(hit.point + behind + Vec3(0, 0.1f, 0), throwTo, 0.12f + 0.08f * noise(), 0.5f,
                        0.6f + 0.3f * noise(), kSpray);
        }
    } else if ((rearSurface.kind == Surface::Dirt || rearSurface.kind == Surface::Snow) && ground > dustSpeed) {
        // Faster and spinning wheels throw more; the cloud takes the ground's colour, paled.
        const float spin = std::abs(glm::dot(mc_->rWheelRb->angularVelocity(), right)) * radius_;
        // At 10 m/s with the rim at 15 m/s this is 8 + 30 + 20 = 58 a second. The cap of 70 comes
        // before the share, so lower levels stay thinner at full speed as well.
        const float rate = std::min(8 + ground * 3.0f + std::max(spin - ground, 0.0f) * 4, 70.0f) * share;
        Vec4 color = rearSurface.kind == Surface::Snow
                         ? kPowder
                         : glm::mix(rearSurface.color, Vec4(0.9f, 0.86f, 0.78f, 1), 0.4f);
        color.w = 0.8f;
        for (float n = spend(dustDue_, rate, dt); n > 0; n -= 1) {
            // Backwards at 10 to 25 percent of the ground speed, up to 2 m/s to either side, and 1
            // to 3 m/s upwards.
            const Vec3 kick = -fwd * (ground * (0.1f + 0.15f * noise())) + right * ((noise() - 0.5f) * 4.0f) +
                              Vec3(0, 1.0f + 2.0f * noise(), 0);
            dust->emit(hit.point + behind + Vec3(0, 0.25f, 0), kick, 0.35f + 0.25f * noise(), 1.5f + 0.6f * noise(),
                       1.4f + 1.0f * noise(), color);
        }
    }

    // Marks: a slide, a spinning wheel, or hard braking while rolling forward.
    marking = false;
    if (rearSurface.kind == Surface::Hard && !wet) {
        const float spin = std::abs(glm::dot(mc_->rWheelRb->angularVelocity(), right)) * radius_;
        // The forward speed tells braking from reversing, where the axis may be negative as well.
        const bool braking = mc_->customAccelerationAxis < -0.3f && along > brakeSpeed;
        // The last test catches a locked wheel as well as a spinning one: at 10 m/s a rim at 0
        // differs by 10 and a rim at 14 by 4, both over 2.5. Below 1 m/s over the ground it is
        // left out.
        marking = across > slideSpeed || braking || (ground > 1 && std::abs(spin - std::abs(along)) > slideSpeed);
    }
    if (!marking) {
        hasMark_ = false;
        return;
    }
    const Vec3 at = hit.point;
    // The first marking frame only notes where the mark begins. A strip is laid once the contact
    // is markEvery away, and the next starts at its end, so a long slide leaves an unbroken line;
    // a slide shorter than that leaves none.
    if (!hasMark_) {
        hasMark_ = true;
        markFrom_ = at;
    } else if (glm::length(at - markFrom_) >= markEvery) {
        skids->add(markFrom_, at, hit.normal, 0.13f, 0.75f);
        markFrom_ = at;
    }
}

}  // namespace dl
