/*
 * Measures a closed run of points in metres over the ground; heights are carried along but left
 * out of lengths. The constructor fills the points, distances and curvature that the queries read,
 * and distances passed in are wrapped round the loop. The nearest searches share closestOnSegment,
 * which improves a running best, and differ in the segments they feed it: the whole line, a window
 * along it, or one grid cell's sorted list, which needs index() first.
 */
#include "ride/CentreLine.h"

#include <algorithm>
#include <cmath>

namespace dl {

namespace {
Vec2 ground(const Vec3& p) { return {p.x, p.z}; }
// 0 along +z, growing as the line bends right (towards +x).
float headingOf(const Vec2& d) { return std::atan2(d.x, d.y); }
}  // namespace

CentreLine::CentreLine(const std::vector<Vec3>& points) {
    for (const Vec3& p : points)
        if (points_.empty() || glm::length(ground(p) - ground(points_.back())) >= 0.01f) points_.push_back(p);
    // The last point joins the first by itself, so a repeated start point would add a segment of
    // nearly no length, which the curvature divides by.
    while (points_.size() > 1 && glm::length(ground(points_.back()) - ground(points_.front())) < 0.01f)
        points_.pop_back();
    if (points_.size() < 3) {
        points_.clear();
        return;
    }
    const std::size_t n = points_.size();
    along_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Stored before the segment is added: a square of 10 m sides gives 0, 10, 20, 30 and a
        // length of 40, closing side included.
        along_[i] = length_;
        length_ += glm::length(ground(points_[(i + 1) % n]) - ground(points_[i]));
    }
    curvature_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = ground(points_[(i + n - 1) % n]), b = ground(points_[i]), c = ground(points_[(i + 1) % n]);
        float turn = headingOf(c - b) - headingOf(b - a);
        // Headings jump at half a turn: from 170 to -170 degrees the difference is -340, brought
        // back to a right bend of 20.
        if (turn > kPi) turn -= 2 * kPi;
        if (turn < -kPi) turn += 2 * kPi;
        curvature_[i] = turn / (0.5f * (glm::length(b - a) + glm::length(c - b)));
    }
}

float CentreLine::wrap(float along) const {
    if (length_ <= 0) return 0;
    const float w = std::fmod(along, length_);
    // fmod keeps the sign: on a 40 m line, -5 becomes 35.
    return w < 0 ? w + length_ : w;
}

std::size_t CentreLine::indexAt(float along, float& fraction) const {
    fraction = 0;
    if (empty()) return 0;
    const float a = wrap(along);
    const auto it = std::upper_bound(along_.begin(), along_.end(), a);
    const std::size_t i = it == along_.begin() ? 0 : static_cast<std::size_t>(it - along_.begin()) - 1;
    const std::size_t j = (i + 1) % points_.size();
    // The closing segment ends at the full length, as point 0's own distance is 0.
    const float end = j == 0 ? length_ : along_[j];
    fraction = std::clamp((a - along_[i]) / std::max(end - along_[i], 1e-6f), 0.0f, 1.0f);
    return i;
}

Vec3 CentreLine::pointAt(float along) const {
    if (empty()) return vec3::zero;
    float t = 0;
    const std::size_t i = indexAt(along, t);
    return glm::mix(points_[i], points_[(i + 1) % points_.size()], t);
}

Vec3 CentreLine::directionAt(float along) const {
    if (empty()) return vec3::forward;
    float t = 0;
    const std::size_t i = indexAt(along, t);
    const Vec3 d = points_[(i + 1) % points_.size()] - points_[i];
    // The spacing the constructor keeps between neighbours is what stops this from normalizing a
    // zero vector.
    return glm::normalize(Vec3(d.x, 0, d.z));
}

float CentreLine::curvatureAt(float along) const {
    if (empty()) return 0;
    float t = 0;
    const std::size_t i = indexAt(along, t);
    return curvature_[i] + (curvature_[(i + 1) % points_.size()] - curvature_[i]) * t;
}

void CentreLine::closestOnSegment(std::size_t i, const Vec2& p, Place& best) const {
    const Vec3& a3 = points_[i];
    const Vec3& b3 = points_[(i + 1) % points_.size()];
    const Vec2 a = ground(a3), ab = ground(b3) - a, ap = p - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(p - (a + ab * t));
    // On a tie the earlier segment stays, and a distance the caller puts in best beforehand acts
    // as a cutoff.
    if (d >= best.distance) return;
    best.distance = d;
    // The end of the closing segment is the start line, so it wraps to 0.
    best.along = wrap(along_[i] + t * std::sqrt(len2));
    best.point = glm::mix(a3, b3, t);
    // Riding along +z, +x is on the right: there the cross product of the two is negative.
    best.side = ab.x * ap.y - ab.y * ap.x <= 0 ? d : -d;
}

CentreLine::Place CentreLine::nearest(const Vec2& xz) const {
    Place best;
    for (std::size_t i = 0; i < points_.size(); ++i) closestOnSegment(i, xz, best);
    return best;
}

CentreLine::Place CentreLine::nearestAround(const Vec2& xz, float around, float window) const {
    Place best;
    if (empty()) return best;
    const std::size_t n = points_.size();
    float unused = 0;
    std::size_t i = indexAt(around - window, unused);
    // Every segment that touches the window, at most once each.
    for (std::size_t k = 0; k < n; ++k, i = (i + 1) % n) {
        closestOnSegment(i, xz, best);
        // Metres from the window's start to this segment's end. On the 40 m square, around 5 with
        // window 10 starts at 35: ends at 5, 15 and 25 follow, and 25 passes 20, so three segments
        // are measured.
        const float walked = wrap(along_[(i + 1) % n] - (around - window));
        if (k > 0 && walked >= 2 * window) break;
    }
    return best;
}

void CentreLine::index(float reach) {
    cellStart_.clear();
    cellSegments_.clear();
    cellDistances_.clear();
    if (empty() || reach <= 0) return;
    reach_ = reach;
    cell_ = std::max(2.0f, reach / 8);
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : points_) {
        lo = glm::min(lo, ground(p));
        hi = glm::max(hi, ground(p));
    }
    // A margin of reach on each side, so that a point outside the grid is surely too far from the
    // line.
    origin_ = lo - Vec2(reach);
    columns_ = int(std::ceil((hi.x - lo.x + 2 * reach) / cell_)) + 1;
    rows_ = int(std::ceil((hi.y - lo.y + 2 * reach) / cell_)) + 1;
    // Two passes, counting then filling, so the lists sit in one array.
    const std::size_t n = points_.size();
    cellStart_.assign(std::size_t(columns_) * rows_ + 1, 0);
    // Visits the cells under the segment's bounding box grown by reach. Both passes must visit the
    // same cells, or the filling would overrun the counts.
    auto eachCell = [&](std::size_t i, auto&& f) {
        const Vec2 a = ground(points_[i]), b = ground(points_[(i + 1) % n]);
        const Vec2 from = (glm::min(a, b) - Vec2(reach) - origin_) / cell_,
                   to = (glm::max(a, b) + Vec2(reach) - origin_) / cell_;
        for (int r = std::max(0, int(from.y)); r <= std::min(rows_ - 1, int(to.y)); ++r)
            for (int c = std::max(0, int(from.x)); c <= std::min(columns_ - 1, int(to.x)); ++c)
                f(std::size_t(r) * columns_ + c);
    };
    // Counted one place up, so the running sum leaves each cell's start in its own place: counts
    // 2, 0, 3 become 0, 2, 2, 5.
    for (std::size_t i = 0; i < n; ++i) eachCell(i, [&](std::size_t c) { ++cellStart_[c + 1]; });
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellSegments_.resize(cellStart_.back());
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        eachCell(i, [&](std::size_t c) { cellSegments_[fill[c]++] = std::uint32_t(i); });
    cellDistances_.resize(cellSegments_.size());
    std::vector<std::pair<float, std::uint32_t>> order;
    for (std::size_t c = 0; c + 1 < cellStart_.size(); ++c) {
        const Vec2 centre = origin_ +
                            (Vec2(float(c % std::size_t(columns_)), float(c / std::size_t(columns_))) + 0.5f) * cell_;
        order.clear();
        for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
            Place p;
            closestOnSegment(cellSegments_[k], centre, p);
            order.emplace_back(p.distance, cellSegments_[k]);
        }
        std::sort(order.begin(), order.end());
        for (std::size_t k = 0; k < order.size(); ++k) {
            cellDistances_[cellStart_[c] + k] = order[k].first;
            cellSegments_[cellStart_[c] + k] = order[k].second;
        }
    }
}

CentreLine::Place CentreLine::nearestWithin(const Vec2& xz) const {
    Place best;
    if (cellStart_.empty()) return best;
    const Vec2 f = (xz - origin_) / cell_;
    if (f.x < 0 || f.y < 0 || f.x >= float(columns_) || f.y >= float(rows_)) return best;
    const std::size_t c = std::size_t(int(f.y)) * columns_ + std::size_t(int(f.x));
    const Vec2 centre = origin_ + (glm::floor(f) + 0.5f) * cell_;
    const float off = glm::length(xz - centre);
    // Just above reach, because closestOnSegment refuses a distance equal to the best and a
    // segment exactly at reach must count.
    best.distance = std::nextafter(reach_, 2 * reach_);  // nothing beyond reach is asked for
    for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
        // No segment farther from the centre than this can come nearer the point than the best.
        if (cellDistances_[k] - off >= best.distance) break;
        closestOnSegment(cellSegments_[k], xz, best);
    }
    // With no segment near enough, best still holds the cutoff, which found() would accept; hence
    // a fresh Place.
    return best.distance <= reach_ ? best : Place{};
}

}  // namespace dl
