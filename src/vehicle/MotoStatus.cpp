/*
 * Turns two flags, dislodged and onBike, into one-time actions by comparing each with its value
 * from the previous frame. A crash test may set dislodged; a change then switches the crash rig,
 * the centre of mass and the ragdoll. Work that takes time runs as sequences beside the frame
 * tick. The crash tests come before the comparison, so a crash acts in the frame it is found, and
 * onBike is handled last, once dislodged is settled.
 */
#include "vehicle/MotoStatus.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/CrashState.h"
#include "vehicle/MotoController.h"

namespace dl {

namespace {
// Normalised linear interpolation, the short way round.
Quat nlerp(const Quat& a, Quat b, float t) {
    // q and -q are the same rotation; without the flip the blend would take the long way.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}
}  // namespace

void MotoStatus::start() {
    CrashStatus::start();
    audioSource = getComponent<AudioSource>();
    startSequence(BikeStand(onBike ? 1 : 0));
}

void MotoStatus::frameTick() {
    // Without the probe the tick ends here, so changes of onBike wait too.
    if (!groundCheck) return missing_.report(*this, "groundCheck");
    if (auto* physics = PhysicsWorld::of(world())) {
        isGrounded = physics->checkSphere(groundCheck->transform().position(), groundRadius, whatIsGround);
        if (isGrounded) {
            dislodged = true;
            // A rider down on the ground silences the engine clip (every frame it touches).
            if (audioSource) audioSource->pitch = 0;
        }
    }
    if (!motoController) return missing_.report(*this, "motoController (the root's MotoController)");
    MotoController& mc = *motoController;
    if (crashOnLoopOrFall && loopedOrFallen(transform(), mc.transform())) dislodged = true;

    if (dislodged != prevDislodged) {
        const CrashViews views{inactiveColliders, camfps, camppp};
        if (dislodged) {
            ++crashes_;
            if (inactiveColliders) {
                if (!applyCrashLines(crashRigOf(mc), views, true, *this, missing_)) return;
            } else {
                startSequence(MotocontrollerToggle(false));
            }
            if (!applyCrashCentreOfMass(crashRigOf(mc), true, *this, missing_)) return;
            if (Node* tpl = ragdollTemplate.get()) {
                // An absolute scale on the template itself, so repeated crashes do not compound
                // it.
                tpl->transform().setLocalScale(Vec3(1.16f));
                instantiatedRagdoll = world().instantiate(*tpl, tpl->transform().position(),
                                                          tpl->transform().rotation());
            } else {
                missing_.report(*this, "ragdollTemplate");
            }
        } else {
            if (inactiveColliders) {
                if (!applyCrashLines(crashRigOf(mc), views, false, *this, missing_)) return;
            } else {
                startSequence(MotocontrollerToggle(true));
            }
            if (!applyCrashCentreOfMass(crashRigOf(mc), false, *this, missing_)) return;
            if (Node* body = instantiatedRagdoll.get()) world().destroy(body);
            instantiatedRagdoll = nullptr;
        }
    }
    prevDislodged = dislodged;
    if (!dislodged) cause = {};
    // Mounting while still dislodged passes 0, so it parks the vehicle instead of enabling the
    // controller.
    if (onBike != prevOnBike) startSequence(BikeStand(onBike && !dislodged ? 1 : 0));
    prevOnBike = onBike;
}

Sequence MotoStatus::MotocontrollerToggle(bool toggle) {
    co_await waitSeconds(0.25f);
    if (motoController) motoController->setEnabled(toggle);
}

Sequence MotoStatus::BikeStand(int instruction) {
    Transform& root = transform();
    if (instruction == 1) {
        // At 0.03 s a frame t climbs by 0.15 and ends at 1.05; clamped to 1, that last pass brings
        // the roll to 0.
        float t = 0;
        do {
            t += world().time().deltaTime * 5;
            const Vec3 e = root.eulerAngles();
            root.setRotation(nlerp(root.rotation(), quatFromEuler(e.x, e.y, 0), clamp01(t)));
            co_await nextFrame();
        } while (t <= 1);
        // The controller and the body are released only once the vehicle is upright.
        if (motoController) motoController->setEnabled(true);
        if (rb) rb->setConstraints(FreezeNone);
    } else if (instruction == 0) {
        float t = 0;
        do {
            t += world().time().deltaTime * 5;
            if (motoController) motoController->customSteerAxis = -t;
            co_await nextFrame();
        } while (t <= 1);
        if (motoController) motoController->setEnabled(false);
        co_await waitSeconds(1);
        float l = 0;
        do {
            l += world().time().deltaTime * 5;
            const Vec3 e = root.eulerAngles();
            root.setRotation(quatFromEuler(e.x, e.y, 5 * l));
            co_await nextFrame();
        } while (l <= 1);
        const Vec3 e = root.eulerAngles();
        // The loop overshoots: at 0.03 s a frame it ends with l at 1.05 and a roll of 5.25
        // degrees, so the lean is set to 5 before the body is frozen.
        root.setRotation(quatFromEuler(e.x, e.y, 5));
        if (rb) rb->setConstraints(FreezeAll);
    }
}

}  // namespace dl
