// Pieces, props and the boundary wall: each read from its member and laid out as shapes by
// material.
#include "content/maps/MapPieces.h"

#include <algorithm>
#include <cmath>

#include "content/maps/MapTerrain.h"

namespace dl::mapdata {

using namespace data;
using data::vec3;  // the reader, not the namespace of constant vectors

void face(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward) {
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-12f) n = glm::cross(c - a, d - a);
    if (glm::dot(n, n) < 1e-12f) return;
    if (glm::dot(n, outward) < 0) std::swap(b, d), n = -n;
    n = glm::normalize(n);
    const auto base = std::uint32_t(m.vertices.size());
    for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, n, Vec2(p.x + p.z, p.y), Vec4(1, 0, 0, 1)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

namespace {

constexpr float kBuried = 1.0f;  // pieces reach this far below their base, so no edge shows

Mat4 placed(const Vec3& at, float heading, const Vec3& tilt = Vec3(0)) {
    return glm::translate(Mat4(1), at) * glm::mat4_cast(quatFromEuler(tilt.x, heading, tilt.z));
}

// A profile of (distance, height) points along +z extruded `width` across, closed down to
// kBuried below 0: every whoop, kicker, table and stair is one.
MeshPtr profileMesh(const std::vector<Vec2>& profile, float width) {
    auto m = std::make_shared<Mesh>();
    m->name = "profile";
    const float hw = width * 0.5f, bottom = -kBuried;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 a = profile[i], b = profile[i + 1];
        const Vec3 along(0, b.y - a.y, b.x - a.x);
        const Vec3 up = glm::cross(along, Vec3(1, 0, 0));
        face(*m, {-hw, a.y, a.x}, {hw, a.y, a.x}, {hw, b.y, b.x}, {-hw, b.y, b.x}, up.y >= 0 ? up : -up);
        for (float s : {-hw, hw})
            face(*m, {s, a.y, a.x}, {s, b.y, b.x}, {s, bottom, b.x}, {s, bottom, a.x}, {s, 0, 0});
    }
    const Vec2 first = profile.front(), last = profile.back();
    face(*m, {-hw, first.y, first.x}, {hw, first.y, first.x}, {hw, bottom, first.x}, {-hw, bottom, first.x}, {0, 0, -1});
    face(*m, {-hw, last.y, last.x}, {hw, last.y, last.x}, {hw, bottom, last.x}, {-hw, bottom, last.x}, {0, 0, 1});
    computeTangents(m->vertices, m->indices);
    return m;
}

// The profile of a named piece kind.
std::vector<Vec2> pieceProfile(const DataValue& v, const std::string& path, const std::string& kind) {
    auto len = [&](const char* k, float fallback) { return numberOr(v, path, k, fallback, 0.1f, 500); };
    auto rise = [&](const char* k, float fallback) { return numberOr(v, path, k, fallback, -50, 50); };
    if (kind == "profile") {
        std::vector<Vec2> p = points(need(v, path, "points"), path + ".points", 2);
        for (std::size_t i = 1; i < p.size(); ++i)
            if (p[i].x <= p[i - 1].x) throw Invalid(path + ".points[" + std::to_string(i) + "]", "distances must rise");
        return p;
    }
    if (kind == "whoops") {
        const int count = whole(need(v, path, "count"), path + ".count", 1, 100);
        const float l = len("length", 3), h = rise("height", 0.3f), gap = numberOr(v, path, "gap", 0, 0, 100);
        std::vector<Vec2> p{{0, 0}};
        for (int i = 0; i < count; ++i) {
            const float s = float(i) * (2 * l + gap);
            p.push_back({s + l, h});
            p.push_back({s + 2 * l, 0});
            if (gap > 0 && i + 1 < count) p.push_back({s + 2 * l + gap, 0});
        }
        return p;
    }
    if (kind == "kicker") return {{0, 0}, {len("length", 5), rise("height", 1)}};
    if (kind == "table") {
        const float up = len("up", 8), top = len("top", 8), down = len("down", up), h = rise("height", 0.6f);
        return {{0, 0}, {up, h}, {up + top, h}, {up + top + down, 0}};
    }
    if (kind == "double") {
        const float up = len("up", 6), gap = len("gap", 8), down = len("down", 8), h = rise("height", 1.2f);
        return {{0, 0}, {up, h}, {up + 0.5f, h * 0.7f}, {up + gap, h * 0.7f}, {up + gap + 0.5f, h}, {up + gap + down, 0}};
    }
    if (kind == "stepup") {
        const float up = len("up", 6), top = len("top", 12), h = rise("height", 1.2f), down = len("down", 10);
        return {{0, 0}, {up, h * 0.6f}, {up + 1.5f, h * 0.6f}, {up + 4, h}, {up + 4 + top, h}, {up + 4 + top + down, 0}};
    }
    if (kind == "stairs") {
        const int steps = whole(need(v, path, "steps"), path + ".steps", 1, 100);
        const float tread = len("tread", 0.4f), h = rise("step", 0.15f), top = len("top", 3);
        std::vector<Vec2> p{{0, 0}};
        for (int i = 0; i < steps; ++i) {
            p.push_back({float(i) * tread + 0.01f, float(i + 1) * h});
            p.push_back({float(i + 1) * tread, float(i + 1) * h});
        }
        p.back().x += top;
        return p;
    }
    throw Invalid(path + ".kind", "unknown piece " + inQuotes(kind) + " (one of profile, whoops, kicker, table, double, stepup, stairs)");
}


// One prop shape: a box, cylinder or sphere, or a small composition (palm, tree, container,
// crane, building) of them, sitting on the terrain unless given a height.
void addProp(Batches& out, const Materials& mats, const DataValue& v, const std::string& path, const Vec3& at, float heading,
             bool solid) {
    const std::string kind = text(need(v, path, "kind"), path + ".kind");
    auto mat = [&](const char* key) { return mats.name(need(v, path, key), path + "." + key); };
    auto size = [&](Vec3 fallback) { return v.find("size") ? vec3(*v.find("size"), path + ".size", 0.01f, 1000) : fallback; };
    const Mat4 base = placed(at, heading);
    auto put = [&](const std::string& m, MeshPtr mesh, const Vec3& offset, const Vec3& tilt, bool collides) {
        out.add(m, std::move(mesh), base * placed(offset, 0, tilt), collides);
    };
    if (kind == "box") {
        const Vec3 s = size({1, 1, 1});
        out.addBox(mat("material"), s, base * placed({0, s.y * 0.5f, 0}, 0), solid);
    } else if (kind == "cylinder") {
        const Vec3 s = size({1, 2, 1});
        put(mat("material"), Mesh::cylinder(s.x * 0.5f, s.y, 16), {0, s.y * 0.5f, 0}, Vec3(0), solid);
    } else if (kind == "sphere") {
        const Vec3 s = size({1, 1, 1});
        put(mat("material"), Mesh::sphere(s.x * 0.5f, 16), {0, s.x * 0.5f, 0}, Vec3(0), solid);
    } else if (kind == "palm") {
        const float h = size({0, 7, 0}).y;
        // A leaning trunk of three drums and a crown of drooping fronds.
        for (int k = 0; k < 3; ++k)
            put(mat("material"), Mesh::tube(0.22f - 0.04f * k, 0.2f - 0.04f * k, h / 3, 8), {0.25f * k * k * 0.3f, h / 6 + h / 3 * k, 0},
                {0, 0, -4.0f * k}, solid);
        for (int k = 0; k < 7; ++k) {
            const float a = float(k) * 360 / 7;
            const Mat4 frond = base * placed({0.35f, h, 0}, a) * placed({0, 0, 1.4f}, 0, {25, 0, 0});
            out.add(mat("leaves"), Mesh::box({0.7f, 0.05f, 3.0f}), frond, false);
        }
    } else if (kind == "tree") {
        const float h = size({0, 6, 0}).y;
        put(mat("material"), Mesh::cylinder(0.2f, h * 0.45f, 8), {0, h * 0.225f, 0}, Vec3(0), solid);
        put(mat("leaves"), Mesh::tube(h * 0.28f, 0.05f, h * 0.7f, 10), {0, h * 0.6f, 0}, Vec3(0), false);
    } else if (kind == "container") {
        const Vec3 s = size({2.44f, 2.6f, 6.1f});
        out.addBox(mat("material"), s, base * placed({0, s.y * 0.5f, 0}, 0), solid);
        for (float z : {-0.5f, 0.5f}) put(mat("trim"), Mesh::box({s.x + 0.04f, s.y + 0.04f, 0.12f}), {0, s.y * 0.5f, z * (s.z - 0.12f)}, Vec3(0), false);
    } else if (kind == "crane") {
        const Vec3 s = size({10, 30, 40});
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) put(mat("material"), Mesh::box({0.8f, s.y, 0.8f}), {x * s.x, s.y * 0.5f, z * 8}, Vec3(0), solid);
        put(mat("material"), Mesh::box({s.x + 0.8f, 1.2f, 1.2f}), {0, s.y * 0.7f, -4}, Vec3(0), false);
        put(mat("material"), Mesh::box({s.x + 0.8f, 1.2f, 1.2f}), {0, s.y * 0.7f, 4}, Vec3(0), false);
        put(mat("material"), Mesh::box({2.5f, 2, s.z}), {0, s.y, s.z * 0.25f}, Vec3(0), false);
        put(mat("trim"), Mesh::box({3.2f, 3, 4}), {0, s.y - 2.4f, 0}, Vec3(0), false);
    } else if (kind == "building") {
        const Vec3 s = size({12, 15, 12});
        out.addBox(mat("material"), s, base * placed({0, s.y * 0.5f, 0}, 0), solid);
        // Window bands on every floor, a hair proud of the walls.
        for (float y = 3.2f; y < s.y - 1; y += 3.2f)
            put(mat("trim"), Mesh::box({s.x + 0.1f, 1.3f, s.z + 0.1f}), {0, y - 1.2f, 0}, Vec3(0), false);
    } else {
        throw Invalid(path + ".kind", "unknown prop " + inQuotes(kind) + " (one of box, cylinder, sphere, palm, tree, container, crane, building)");
    }
}

}  // namespace

void readPieces(const DataValue& root, const Materials& mats, const Terrain& terrain, Batches& out) {
    eachItem(root, "", "pieces", [&](const DataValue& v, const std::string& path) {
        const std::string kind = text(need(v, path, "kind"), path + ".kind");
        onlyKnown(v, path, {"kind", "at", "heading", "width", "material", "points", "count", "length", "height", "gap",
                            "up", "top", "down", "steps", "tread", "step", "base"});
        const Vec2 at = vec2(need(v, path, "at"), path + ".at");
        const float heading = numberOr(v, path, "heading", 0, -360, 360);
        const float width = number(need(v, path, "width"), path + ".width", 0.5f, 200);
        const float base = numberOr(v, path, "base", terrain.heightAt(at), -500, 500);
        const std::string material = mats.name(need(v, path, "material"), path + ".material");
        const std::vector<Vec2> profile = pieceProfile(v, path, kind);
        const Mat4 where = placed({at.x, base, at.y}, heading);
        out.add(material, profileMesh(profile, width), where, false);
        // Each face collides as a slab lying under it, as exact as a box and with no seams.
        constexpr float slab = 0.4f;
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            const Vec2 a = profile[k], b = profile[k + 1];
            const float angle = std::atan2(b.y - a.y, b.x - a.x);
            const float run = glm::length(b - a);
            const Vec3 centre{0, (a.y + b.y) * 0.5f - slab * 0.5f * std::cos(angle), (a.x + b.x) * 0.5f + slab * 0.5f * std::sin(angle)};
            out.addBox(material, {width, slab, run}, where * placed(centre, 0, {-angle * kRad2Deg, 0, 0}), true, false);
        }
    });
}
void readProps(const DataValue& root, const Materials& mats, const Terrain& terrain, Batches& out) {
    eachItem(root, "", "props", [&](const DataValue& v, const std::string& path) {
        onlyKnown(v, path, {"kind", "at", "y", "heading", "size", "material", "leaves", "trim", "solid", "repeat", "step",
                            "scatter", "min", "max", "seed", "above", "below"});
        const bool solid = v.find("solid") ? flag(*v.find("solid"), path + ".solid") : true;
        const float heading = numberOr(v, path, "heading", 0, -360, 360);
        if (const DataValue* sc = v.find("scatter")) {
            // Scattered over a rectangle, on the ground between two heights.
            const std::string sp = path + ".scatter";
            const int count = whole(*sc, sp, 1, 5000);
            const Vec2 lo = vec2(need(v, path, "min"), path + ".min");
            const Vec2 hi = vec2(need(v, path, "max"), path + ".max");
            const auto seed = std::uint32_t(numberOr(v, path, "seed", 1, 0, 1e6f));
            const float above = numberOr(v, path, "above", -1e4f, -1e4f, 1e4f), below = numberOr(v, path, "below", 1e4f, -1e4f, 1e4f);
            for (int k = 0, tries = 0; k < count && tries < count * 20; ++tries) {
                const Vec2 p = lo + (hi - lo) * Vec2(hash2(tries, 1, seed), hash2(tries, 2, seed));
                const float h = terrain.heightAt(p);
                if (h < above || h > below || (std::abs(p.x) < 14 && std::abs(p.y) < 12)) continue;
                addProp(out, mats, v, path, {p.x, h, p.y}, heading + 360 * hash2(tries, 3, seed), solid);
                ++k;
            }
            return;
        }
        const Vec2 at = vec2(need(v, path, "at"), path + ".at");
        const int repeat = v.find("repeat") ? whole(*v.find("repeat"), path + ".repeat", 1, 1000) : 1;
        const Vec3 step = v.find("step") ? vec3(*v.find("step"), path + ".step", -1000, 1000) : Vec3(0);
        for (int k = 0; k < repeat; ++k) {
            const Vec3 p = Vec3(at.x, 0, at.y) + step * float(k);
            const float y = v.find("y") ? number(*v.find("y"), path + ".y", -500, 500) + step.y * float(k) : terrain.heightAt({p.x, p.z});
            addProp(out, mats, v, path, {p.x, y, p.z}, heading, solid);
        }
    });
}

// Four walls just inside the terrain's edge, standing above its highest point along each.
void readBoundary(const DataValue& root, const Materials& mats, const Terrain& t, Batches& out) {
    const std::string path = "boundary";
    const DataValue& v = need(root, "", "boundary");
    if (!v.isObject()) throw Invalid(path, "must be an object");
    onlyKnown(v, path, {"inset", "min", "max", "height", "material"});
    const float inset = numberOr(v, path, "inset", 2, 0, 500);
    const float height = numberOr(v, path, "height", 2.5f, 0.5f, 100);
    const std::string material = mats.name(need(v, path, "material"), path + ".material");
    // Round the terrain, or round a wider, solid horizon.
    const Vec2 lo = v.find("min") ? vec2(*v.find("min"), path + ".min") : t.min + Vec2(inset);
    const Vec2 hi = v.find("max") ? vec2(*v.find("max"), path + ".max") : t.max - Vec2(inset);
    if (lo.x > -10 || hi.x < 10 || lo.y > -8 || hi.y < 8) throw Invalid(path + ".inset", "the walls would cut through the start area");
    const float thick = 3;  // thick enough that nothing at full speed passes through in one step
    auto wall = [&](Vec2 a, Vec2 b) {
        float top = -1e30f, bottom = 1e30f;
        for (int k = 0; k <= 200; ++k) {
            const float h = t.heightAt(a + (b - a) * (float(k) / 200));
            top = std::max(top, h);
            bottom = std::min(bottom, h);
        }
        bottom -= 3;
        top += height;
        const Vec2 mid = (a + b) * 0.5f;
        const Vec2 d = b - a;
        const Vec3 size = std::abs(d.x) > std::abs(d.y) ? Vec3(std::abs(d.x) + thick, top - bottom, thick)
                                                       : Vec3(thick, top - bottom, std::abs(d.y) + thick);
        out.addBox(material, size, glm::translate(Mat4(1), Vec3(mid.x, (top + bottom) * 0.5f, mid.y)), true);
    };
    wall(lo, {hi.x, lo.y});
    wall({lo.x, hi.y}, hi);
    wall(lo, {lo.x, hi.y});
    wall({hi.x, lo.y}, hi);
}

}  // namespace dl::mapdata
