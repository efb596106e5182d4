// A circuit's track from its map file: the centre line from its corners, turned with arcs, at the
// land's smoothed height; the lane's banks and berms; its gates.
#include <algorithm>
#include <cmath>

#include "content/maps/MapData.h"

namespace dl::mapdata {

using namespace data;

namespace {

// A quarter turn clockwise: facing +z, {0, 1}, it gives +x, {1, 0}.
Vec2 rightOf(const Vec2& d) { return {d.y, -d.x}; }
// Positive when b points to the left of a, negative when to the right; the sign of a turn's angle
// comes from this.
float cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
Vec2 turned(const Vec2& v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Corner {
    Vec2 at;
    float radius = 0;
};

// The loop through the corners, straight between them and round each on an arc of its radius,
// as points at most `step` apart.
std::vector<Vec2> roundedLoop(const std::vector<Corner>& corners, const std::string& path, float step) {
    // Three passes: work out each corner's arc, check that neighbouring arcs fit on the straight
    // they share, then lay the points. The first point is corner 0 when that has no radius, and it
    // is not repeated at the end.
    const std::size_t n = corners.size();
    struct Turn {
        Vec2 in, out, centre;
        float tangent = 0, angle = 0;  // signed: negative turns right
    };
    std::vector<Turn> turns(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = corners[(i + n - 1) % n].at, b = corners[i].at, c = corners[(i + 1) % n].at;
        const Vec2 din = glm::normalize(b - a), dout = glm::normalize(c - b);
        Turn& t = turns[i];
        t.angle = std::atan2(cross(din, dout), glm::dot(din, dout));
        // How far from the corner the arc begins and ends: a 90 degree turn of radius 20 leaves
        // the straight 20 m before the corner. Radius 0 gives 0, so `in` and `out` both fall on
        // the corner.
        t.tangent = corners[i].radius * std::tan(std::abs(t.angle) * 0.5f);
        t.in = b - din * t.tangent;
        t.out = b + dout * t.tangent;
        // One radius from the arc's start, square to the incoming direction, on the side the line
        // turns towards.
        t.centre = t.in + (t.angle < 0 ? rightOf(din) : -rightOf(din)) * corners[i].radius;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const float room = glm::length(corners[j].at - corners[i].at);
        // Both arcs use up the same straight: two 90 degree turns of radius 20 need 40 m between
        // their corners. The millimetre of slack lets arcs that just meet pass despite rounding.
        if (turns[i].tangent + turns[j].tangent > room + 1e-3f)
            throw Invalid(path + "[" + std::to_string(j) + "]",
                          "the turns at either end of the straight from corner " + std::to_string(i) + " need " +
                              fmt(turns[i].tangent + turns[j].tangent) + " m of it, and it is " + fmt(room) +
                              " m long: smaller radii or corners farther apart");
    }
    std::vector<Vec2> out;
    auto straight = [&](Vec2 a, Vec2 b) {
        // A 2.5 m straight at a step of 1 becomes 3 pieces, with points at 0, 0.83 and 1.67 m. The
        // end is left out because the next arc or straight starts there.
        const int k = std::max(1, int(std::ceil(glm::length(b - a) / step)));
        for (int s = 0; s < k; ++s) out.push_back(glm::mix(a, b, float(s) / float(k)));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Turn& t = turns[i];
        if (corners[i].radius > 0 && std::abs(t.angle) > 1e-4f) {
            // Arc length is angle times radius: 90 degrees at radius 20 is 31.4 m, so 32 pieces.
            const int k = std::max(1, int(std::ceil(std::abs(t.angle) * corners[i].radius / step)));
            for (int s = 0; s < k; ++s)
                out.push_back(t.centre + turned(t.in - t.centre, t.angle * float(s) / float(k)));
        }
        straight(t.out, turns[(i + 1) % n].in);
    }
    return out;
}

// A box average round the loop, `half` points either way.
std::vector<float> averaged(const std::vector<float>& v, int half) {
    const int n = int(v.size());
    std::vector<float> out(v.size());
    for (int i = 0; i < n; ++i) {
        float sum = 0;
        // The second modulo brings a negative index back into range, since % keeps the sign: with
        // 100 points, -1 becomes 99. A `half` of 0 returns the values unchanged.
        for (int k = -half; k <= half; ++k) sum += v[std::size_t(((i + k) % n + n) % n)];
        out[std::size_t(i)] = sum / float(2 * half + 1);
    }
    return out;
}

constexpr float kStep = 1;         // metres between the line's points
constexpr float kBermRadius = 14;  // a turn this tight or tighter has its whole berm

}  // namespace

// The horizontal width of the bank's climbing face, not its height. It blends the outside value
// between two line points, wrapping from the last to the first.
float Track::riseOn(float side, float along) const {
    float t = 0;
    const std::size_t i = line.indexAt(along, t);
    const float o = outside[i] + (outside[(i + 1) % outside.size()] - outside[i]) * t;
    const float here = side >= 0 ? o : -o;  // > 0: this side is the turn's outside
    // With a rise of 3 and a berm of 2, the full outside of a turn gets 6, a straight 3 and the
    // full inside 1.5.
    return here >= 0 ? rise * (1 + (berm - 1) * here) : rise * (1 + 0.5f * here);
}

// Height of the bank at a distance from the centre line: flat to the toe, up at `up` degrees, then
// down at `down` until it meets 0. With toe 5.5, a width of 3 and slopes of 22 and 14 degrees, it
// peaks at 1.21 m, 8.5 m out, and ends about 13.4 m out.
float Track::bank(float distance, float side, float along) const {
    const float r = riseOn(side, along);
    const float slope = std::tan(up * kDeg2Rad);
    if (distance <= toe) return 0;
    if (distance <= toe + r) return (distance - toe) * slope;
    return std::max(0.0f, r * slope - (distance - toe - r) * std::tan(down * kDeg2Rad));
}

// Where the falling face of bank() returns to 0; change the two together.
float Track::foot(float side, float along) const {
    const float r = riseOn(side, along);
    return toe + r + r * std::tan(up * kDeg2Rad) / std::tan(down * kDeg2Rad);
}

float Track::reach() const {
    // A berm below 1 makes a turn's outside narrower than a straight's bank, so the widest bank is
    // then the plain rise.
    const float r = rise * std::max(berm, 1.0f);
    return toe + r + r * std::tan(up * kDeg2Rad) / std::tan(down * kDeg2Rad) + blend;
}

// The order matters: the lane and bank fields are read before reach() uses them, and the line is
// built before its length can limit the gates. Bad input throws Invalid with the path of the value
// at fault.
Track readTrack(const DataValue& v, const std::string& path, const Terrain& terrain, const Materials& mats) {
    onlyKnown(v, path, {"line", "lane", "toe", "rise", "up", "down", "berm", "blend", "smooth", "gates", "markers"});
    Track t;
    const std::string lp = path + ".line";
    const DataValue& lv = need(v, path, "line");
    if (!lv.isArray() || lv.items.size() < 3)
        throw Invalid(lp, "must be a list of at least 3 corners [x, z] or [x, z, radius]");
    std::vector<Corner> corners;
    for (std::size_t i = 0; i < lv.items.size(); ++i) {
        const std::string at = lp + "[" + std::to_string(i) + "]";
        const auto n = numbers(lv.items[i], at, {2, 3}, -kReach, kReach);
        Corner c{{n[0], n[1]}, n.size() > 2 ? n[2] : 0.0f};
        if (c.radius < 0 || c.radius > 500) throw Invalid(at, "a turn's radius lies from 0 to 500 m");
        // Corners on the same spot would leave roundedLoop a zero-length direction to normalise.
        if (!corners.empty() && glm::length(c.at - corners.back().at) < 1)
            throw Invalid(at, "lies on the corner before it");
        corners.push_back(c);
    }
    // The vehicle starts at the origin facing +z: the line runs straight through it that way.
    if (corners[0].at != Vec2(0) || corners[0].radius != 0)
        throw Invalid(lp + "[0]", "the line starts at the origin, [0, 0], with no turn there");
    // With both neighbours on this axis the angle at corner 0 is zero, so distance 0 along the
    // line is the origin, heading +z.
    if (corners[1].at.x != 0 || corners[1].at.y <= 0 || corners.back().at.x != 0 || corners.back().at.y >= 0)
        throw Invalid(lp,
                      "the line runs along +z through the origin: the corner after it and the last lie on x = 0, "
                      "ahead and behind");
    t.lane = numberOr(v, path, "lane", 5, 2, 30);
    // The default follows the lane just read, 5.5 for a lane of 5, and the lower limit keeps the
    // bank from starting inside the lane.
    t.toe = numberOr(v, path, "toe", t.lane + 0.5f, t.lane, 60);
    t.rise = numberOr(v, path, "rise", 3, 0, 30);
    t.up = numberOr(v, path, "up", 22, 1, 45);
    t.down = numberOr(v, path, "down", 14, 1, 45);
    t.berm = numberOr(v, path, "berm", 2, 0.5f, 5);
    t.blend = numberOr(v, path, "blend", 10, 0.5f, 100);
    const float smooth = numberOr(v, path, "smooth", 12, 0, 100);

    const std::vector<Vec2> flat = roundedLoop(corners, lp, kStep);
    // The lane at the land's height under it, smoothed along, so hills make climbs, not bumps.
    std::vector<float> heights;
    heights.reserve(flat.size());
    for (const Vec2& p : flat) heights.push_back(terrain.natural(p));
    // At 12 m this averages 25 points: 12 either way and the point itself.
    heights = averaged(heights, int(smooth / kStep));
    std::vector<Vec3> points;
    // The flat line's y is the world's z; the smoothed height becomes the world's y.
    for (std::size_t i = 0; i < flat.size(); ++i) points.push_back({flat[i].x, heights[i], flat[i].y});
    t.line = CentreLine(points);
    // The berms: outside a turn, rising in before it and falling away after.
    std::vector<float> outside(t.line.points().size());
    for (std::size_t i = 0; i < outside.size(); ++i) {
        const float k = t.line.curvatureAt(t.line.alongAt(i));
        // The outside lies opposite to the way the line bends, hence the minus. A turn of radius
        // 28 gives a half, one of 14 or less a whole.
        outside[i] = -std::clamp(k * kBermRadius, -1.0f, 1.0f);
    }
    // Averaging over 8 points either way turns the jump at a turn's ends into a ramp.
    t.outside = averaged(outside, int(8 / kStep));
    t.line.index(t.reach());

    if (const DataValue* g = v.find("gates")) {
        const std::string gp = path + ".gates";
        if (!g->isArray() || g->items.size() < 3)
            throw Invalid(gp, "must list the start/finish line and at least two checkpoints, in metres along the line");
        for (std::size_t i = 0; i < g->items.size(); ++i) {
            const std::string at = gp + "[" + std::to_string(i) + "]";
            const float s = number(g->items[i], at, 0, t.line.length());
            if (i == 0 && s > 8)
                throw Invalid(at, "the start/finish line lies in the start area, 0 to 8 m along the line");
            // The first gate is already stored when this runs, so back() has a value: a start at 4
            // m puts the next gate beyond 14 m.
            if (i > 0 && s <= t.gates.back() + 10)
                throw Invalid(at, "each checkpoint lies at least 10 m beyond the gate before it");
            if (i > 0 && s > t.line.length() - 10)
                throw Invalid(at, "the last checkpoint lies at least 10 m before the line's end (" +
                                      fmt(t.line.length()) + " m)");
            t.gates.push_back(s);
        }
    }
    if (const DataValue* m = v.find("markers")) {
        const std::string mp = path + ".markers";
        if (!m->isObject()) throw Invalid(mp, "must be an object with \"material\" and \"every\"");
        onlyKnown(*m, mp, {"material", "alternate", "every"});
        t.markers = mats.name(need(*m, mp, "material"), mp + ".material");
        // Without an alternate both names are the same material.
        t.alternate = m->find("alternate") ? mats.name(*m->find("alternate"), mp + ".alternate") : t.markers;
        t.markerEvery = number(need(*m, mp, "every"), mp + ".every", 1, 100);
    }
    return t;
}

}  // namespace dl::mapdata
