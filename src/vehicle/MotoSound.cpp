/*
 * Each tick eases the source's pitch and volume towards targets built from the controller's gear,
 * throttle and body speed. awake looks up the source and controller that frameTick needs; a tick
 * that finds either of them, or the body, absent changes nothing. prevPitch carries the pitch from
 * one throttle frame to the next.
 */
#include "vehicle/MotoSound.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "profile/ProfileKeys.h"
#include "vehicle/MotoController.h"

namespace dl {

void MotoSound::awake() {
    audioSource = getComponent<AudioSource>();
    mixer = world().service<AudioMixer>();
    motoController = node().getComponentInOwnHierarchy<MotoController>();
}

void MotoSound::frameTick() {
    if (!missing_.check(audioSource && motoController && motoController->rb, *this,
                        "needs an audio source on its object and a MotoController with its body in the scene"))
        return;
    MotoController& moto = *motoController;
    AudioSource& source = *audioSource;
    if (fourStrokeClip && twoStrokeClip) {
        const int stroke = profile::keys::numstroke.get(world().profile());
        if (stroke == 0 && source.clip != fourStrokeClip) source.clip = fourStrokeClip;
        else if (stroke == 1 && source.clip != twoStrokeClip) source.clip = twoStrokeClip;
    }
    // The clamp stops a long frame from overshooting: with EngineFlow 1, a 0.02 s frame covers 2 %
    // of the gap, and a frame of a second or more covers all of it.
    const float k = std::clamp(world().time().deltaTime * EngineFlow, 0.0f, 1.0f);
    const float g = static_cast<float>(moto.engineSettings.currentGear);
    const float r = moto.engineSettings.gearRatio;

    if (moto.rawCustomAccelerationAxis > 0) {
        const float speed = glm::length(moto.rb->velocity());
        // In gear 2 with ratio 0.5 the curve is read at 0.7; at speed 20 the target is that
        // reading plus 1 plus 1.
        const float target = engineRPM.evaluate(g * 0.1f + r) + 1.0f + speed * 0.05f;
        const float pitch = prevPitch + (target - prevPitch) * k;
        source.pitch = pitch;
        source.volume += (1.0f - source.volume) * k;
        prevPitch = pitch;
    } else {
        // Coasting leaves prevPitch alone: opening the throttle again resumes from the last
        // throttle pitch, not from the coasting one.
        const float target = moto.isAirborne ? g * 0.2f + 1.5f + engineRPM.evaluate(1.0f) : g * 0.2f + 1.0f;
        // Eases from the pitch now playing, so letting go of the throttle makes no jump. On the
        // ground in gear 3 the target is 1.6.
        source.pitch += (target - source.pitch) * k;
        source.volume += (0.5f - source.volume) * k;
    }
}

}  // namespace dl
