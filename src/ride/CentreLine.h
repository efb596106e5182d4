#pragma once
// The centre line of a circuit: a closed run of points a metre or two apart, each at the lane's
// height, from the start line the way the circuit is ridden. The map builder shapes the ground
// round it; the lap timer, the way back and the autopilot ask where on it a point lies.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace dl {

class CentreLine {
public:
    // Where on the line a point lies.
    struct Place {
        float along = 0;         // metres from the start, 0..length
        Vec3 point{0, 0, 0};     // the nearest point of the line
        float distance = 1e30f;  // from it, across the ground
        float side = 0;          // the same, signed: positive right of the line, riding its way
        bool found() const { return distance < 1e29f; }
    };

    CentreLine() = default;
    // Through these points in riding order; the last joins the first. Points closer than a
    // centimetre to the one before are dropped.
    explicit CentreLine(const std::vector<Vec3>& points);

    bool empty() const { return points_.size() < 3; }
    float length() const { return length_; }
    const std::vector<Vec3>& points() const { return points_; }
    // Metres along the line from the start to point i.
    float alongAt(std::size_t i) const { return along_[i]; }
    // The point at or before a distance along the line, and how far on to the next it lies (0..1).
    std::size_t indexAt(float along, float& fraction) const;

    // Any distance brought into 0..length, round the loop.
    float wrap(float along) const;
    Vec3 pointAt(float along) const;
    // Along the ground, unit length.
    Vec3 directionAt(float along) const;
    // How fast the line turns there, in radians a metre: positive where it bends right.
    float curvatureAt(float along) const;

    // The nearest point of the whole line.
    Place nearest(const Vec2& xz) const;
    // The nearest within `window` metres either way of `around`: a rider's progress, which must
    // not jump to another part of the circuit that passes close by.
    Place nearestAround(const Vec2& xz, float around, float window) const;
    // After index(reach): the nearest point for any point within `reach` of the line, in a
    // handful of steps; nothing found farther out.
    void index(float reach);
    Place nearestWithin(const Vec2& xz) const;

private:
    void closestOnSegment(std::size_t i, const Vec2& p, Place& best) const;

    std::vector<Vec3> points_;
    std::vector<float> along_;      // per point
    std::vector<float> curvature_;  // per point
    float length_ = 0;
    // The index: per cell of a grid over the line's bounds, the segments within reach, nearest
    // the cell's centre first, with that distance, so a search stops once no farther one can win.
    float cell_ = 0, reach_ = 0;
    Vec2 origin_{0, 0};
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> cellStart_, cellSegments_;
    std::vector<float> cellDistances_;
};

}  // namespace dl
