/*
 * Streams a part's local Euler angles and, on remote copies, turns the part smoothly from one
 * state to the next. readState stores the target, the pose at arrival and the last two send times;
 * frameTick then spreads the turn over the gap between those times.
 */
#include "online/rotationsync.h"

#include <algorithm>
#include <cmath>

#include "online/lammuot.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {

std::int16_t rotationsync::toTenths(float degrees) {
    // Clamped before the cast, so an angle beyond the 16-bit range stops at its end instead of
    // wrapping; 12.39 degrees gives 123.
    return static_cast<std::int16_t>(std::clamp(truncToInt(degrees * 10.0f), -32768, 32767));
}

float rotationsync::shorterArc(float s, float e, float t) {
    float d = e - s;
    // From 350 to 10, d is -340 and the floor is -1, so d becomes 20. From 10 to 350 it is 340,
    // then -20.
    d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return s + d * t;
}

void rotationsync::awake() { view = node().getComponentInParent<NetIdentity>(); }

void rotationsync::writeState(net::Writer& w) {
    const Vec3 e = transform().localEulerAngles();
    w.writeInt16(toTenths(e.x));
    w.writeInt16(toTenths(e.y));
    w.writeInt16(toTenths(e.z));
}

void rotationsync::readState(net::Reader& r, double sentTime) {
    std::int16_t a = 0, b = 0, c = 0;
    // All three are read before any field changes, so a short packet leaves the current glide as
    // it was.
    if (!r.readInt16(a) || !r.readInt16(b) || !r.readInt16(c)) return;
    latestEuler = Vec3(a / 10.0f, b / 10.0f, c / 10.0f);
    currentTime = 0;
    lastPacketTime = currentPacketTime;
    currentPacketTime = sentTime;
    eulerAtLastPacket = transform().localEulerAngles();
    ++states_;
}

void rotationsync::frameTick() {
    if (!view || view->isMine() || states_ < 2) return;
    const double interval = currentPacketTime - lastPacketTime;
    // Equal or reversed send times give no span to glide over, so the part jumps to the target.
    if (interval <= static_cast<double>(0.0001f)) {
        transform().setLocalEulerAngles(latestEuler);
        return;
    }
    currentTime += world().time().deltaTime;
    const float t = glideFraction(currentTime, interval);
    transform().setLocalEulerAngles({shorterArc(eulerAtLastPacket.x, latestEuler.x, t),
                                     shorterArc(eulerAtLastPacket.y, latestEuler.y, t),
                                     shorterArc(eulerAtLastPacket.z, latestEuler.z, t)});
}

}  // namespace dl
