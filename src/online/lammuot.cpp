#include "online/lammuot.h"

#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {

Quat nlerpShorter(const Quat& from, const Quat& to, float t) {
    t = clamp01(t);
    const Quat end = glm::dot(from, to) < 0 ? -to : to;
    return glm::normalize(from * (1 - t) + end * t);
}

float glideFraction(double currentTime, double interval) {
    const float t = static_cast<float>(currentTime / interval);
    // 0 / 0 (no time yet over no interval) is at the latest state, as any time over none is.
    return std::isnan(t) ? 1.0f : clamp01(t);
}

void lammuot::awake() { view = node().getComponentInParent<NetIdentity>(); }

void lammuot::writeState(net::Writer& w) {
    w.writeVector3(transform().position());
    w.writeQuaternion(transform().rotation());
}

void lammuot::readState(net::Reader& r, double sentTime) {
    // A value of another type stops here, with what was read before it kept.
    if (!r.readVector3(latestPos) || !r.readQuaternion(latestRot)) return;
    currentTime = 0;
    lastPacketTime = currentPacketTime;
    currentPacketTime = sentTime;
    positionAtLastPacket = transform().position();
    rotationAtLastPacket = transform().rotation();
    ++states_;
}

void lammuot::frameTick() {
    if (!view || view->isMine()) return;
    currentTime += world().time().deltaTime;
    if (states_ < 2) return;
    const float t = glideFraction(currentTime, currentPacketTime - lastPacketTime);
    transform().setPosition(positionAtLastPacket + (latestPos - positionAtLastPacket) * t);
    transform().setRotation(nlerpShorter(rotationAtLastPacket, latestRot, t));
}

}  // namespace dl
