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
        for (float s : {-hw, hw}) face(*m, {s, a.y, a.x}, {s, b.y, b.x}, {s, bottom, b.x}, {s, bottom, a.x}, {s, 0, 0});
    }
    const Vec2 first = profile.front(), last = profile.back();
    face(*m, {-hw, first.y, first.x}, {hw, first.y, first.x}, {hw, bottom, first.x}, {-hw, bottom, first.x},
         {0, 0, -1});
    face(*m, {-hw, last.y, last.x}, {hw, last.y, last.x}, {hw, bottom, last.x}, {-hw, bottom, last.x}, {0, 0, 1});
    computeTangents(m->vertices, m->indices);
    return m;
}

// A landing from h0 to h1 over [from, to], easing in and out, added to a profile in steps of a
// metre or less (each a collider of its own). Take-offs are straight faces: a lip that steepens kicks the rear wheel up
// and sends a rider on held throttle over the bars.
void ease(std::vector<Vec2>& p, float from, float to, float h0, float h1) {
    const int k = std::max(2, int(std::ceil((to - from) / 1.0f)));
    for (int i = 1; i <= k; ++i) {
        const float u = float(i) / float(k);
        p.push_back({from + (to - from) * u, h0 + (h1 - h0) * (0.5f - 0.5f * std::cos(kPi * u))});
    }
}

// The profile of a named piece kind.
std::vector<Vec2> pieceProfile(const DataValue& v, const std::string& path, const std::string& kind) {
    auto len = [&](const char* k, float fallback) { return numberOr(v, path, k, fallback, 0.1f, 500); };
    auto rise = [&](const char* k, float fallback) { return numberOr(v, path, k, fallback, -50, 50); };
    std::vector<Vec2> p{{0, 0}};
    if (kind == "profile") {
        p = points(need(v, path, "points"), path + ".points", 2);
        for (std::size_t i = 1; i < p.size(); ++i)
            if (p[i].x <= p[i - 1].x) throw Invalid(path + ".points[" + std::to_string(i) + "]", "distances must rise");
        return p;
    }
    if (kind == "whoops") {
        const int count = whole(need(v, path, "count"), path + ".count", 1, 100);
        const float l = len("length", 3), h = rise("height", 0.3f), gap = numberOr(v, path, "gap", 0, 0, 100);
        // Straight faces: a bump rounded over would throw a rider off its crest.
        for (int i = 0; i < count; ++i) {
            const float s = float(i) * (2 * l + gap);
            if (gap > 0 && i > 0) p.push_back({s, 0});
            p.push_back({s + l, h});
            p.push_back({s + 2 * l, 0});
        }
        return p;
    }
    if (kind == "kicker") {
        // A face to a short lip, and a back that slopes away rather than a wall to fall from.
        const float l = len("length", 5), h = rise("height", 1), back = len("back", l);
        p.push_back({l, h});
        p.push_back({l + 0.4f, h});
        ease(p, l + 0.4f, l + 0.4f + back, h, 0);
        return p;
    }
    if (kind == "table") {
        const float up = len("up", 8), top = len("top", 8), down = len("down", up * 1.25f), h = rise("height", 0.6f);
        p.push_back({up, h});
        p.push_back({up + top, h});
        ease(p, up + top, up + top + down, h, 0);
        return p;
    }
    if (kind == "double") {
        // The take-off, the gap, and a landing whose long down-slope takes the rider.
        const float up = len("up", 6), gap = len("gap", 8), down = len("down", 9), h = rise("height", 1.2f);
        const float back = len("back", up * 0.5f), face = len("face", 2.5f), landing = rise("landing", h);
        if (back + face > gap)
            throw Invalid(path + ".gap",
                          "must be at least \"back\" and \"face\" together (" + fmt(back + face) + " m)");
        p.push_back({up, h});
        ease(p, up, up + back, h, 0);
        p.push_back({up + gap - face, 0});
        ease(p, up + gap - face, up + gap, 0, landing);
        p.push_back({up + gap + 0.5f, landing});
        ease(p, up + gap + 0.5f, up + gap + 0.5f + down, landing, 0);
        return p;
    }
    if (kind == "stepup") {
        const float up = len("up", 6), top = len("top", 12), h = rise("height", 1.2f), down = len("down", 10);
        p.push_back({up, h * 0.6f});
        ease(p, up, up + 1.5f, h * 0.6f, h * 0.4f);
        ease(p, up + 1.5f, up + 4, h * 0.4f, h);
        p.push_back({up + 4 + top, h});
        ease(p, up + 4 + top, up + 4 + top + down, h, 0);
        return p;
    }
    if (kind == "stairs") {
        const int steps = whole(need(v, path, "steps"), path + ".steps", 1, 100);
        const float tread = len("tread", 0.4f), h = rise("step", 0.15f), top = len("top", 3);
        for (int i = 0; i < steps; ++i) {
            p.push_back({float(i) * tread + 0.01f, float(i + 1) * h});
            p.push_back({float(i + 1) * tread, float(i + 1) * h});
        }
        p.back().x += top;
        return p;
    }
    throw Invalid(path + ".kind", "unknown piece " + inQuotes(kind) +
                                      " (one of profile, whoops, kicker, table, double, stepup, stairs)");
}

// Ruts worn along a piece's faces and a band across each lip, a hair over the surface, so a jump
// reads at a glance against the flat.
MeshPtr trimMesh(const std::vector<Vec2>& profile, float width) {
    auto m = std::make_shared<Mesh>();
    m->name = "trim";
    constexpr float lift = 0.02f;
    for (float x : {-0.22f * width, 0.22f * width}) {
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vec2 a = profile[i], b = profile[i + 1];
            if (std::max(a.y, b.y) < 0.05f) continue;  // not on the flat between
            face(*m, {x - 0.18f, a.y + lift, a.x}, {x + 0.18f, a.y + lift, a.x}, {x + 0.18f, b.y + lift, b.x},
                 {x - 0.18f, b.y + lift, b.x}, {0, 1, 0});
        }
    }
    for (std::size_t i = 1; i + 1 < profile.size(); ++i) {
        const Vec2 a = profile[i - 1], b = profile[i], c = profile[i + 1];
        if (!(b.y > 0.2f && b.y >= a.y && b.y > c.y + 1e-3f && b.y - a.y > 1e-3f)) continue;
        const float hw = width * 0.5f;
        face(*m, {-hw, b.y + lift, b.x - 0.35f}, {hw, b.y + lift, b.x - 0.35f}, {hw, b.y + lift, b.x},
             {-hw, b.y + lift, b.x}, {0, 1, 0});
    }
    computeTangents(m->vertices, m->indices);
    return m;
}

// On a track's lane or banks, where nothing is scattered.
bool onTrack(const Terrain& t, const Vec2& p) {
    for (const Track& track : t.tracks) {
        const CentreLine::Place at = track.offset(p);
        if (at.found() && at.distance < track.foot(at.side, at.along) + 1.5f) return true;
    }
    return false;
}

// The material names of a list member, each checked.
void eachName(const DataValue& v, const std::string& path, const char* key, const Materials& mats,
              std::vector<std::string>& out) {
    if (!v.find(key)) return;
    const DataValue& all = list(v, path, key);
    for (std::size_t i = 0; i < all.items.size(); ++i)
        out.push_back(mats.name(all.items[i], path + "." + key + "[" + std::to_string(i) + "]"));
}

// One prop shape: a box, cylinder or sphere, or a small composition (palm, tree, container,
// crane, building, grandstand, tent, flag, banner, hay bale) of them, sitting on the terrain
// unless given a height.
void addProp(Batches& out, const Materials& mats, const DataValue& v, const std::string& path, const Vec3& at,
             float heading, bool solid) {
    const std::string kind = text(need(v, path, "kind"), path + ".kind");
    auto mat = [&](const char* key) { return mats.name(need(v, path, key), path + "." + key); };
    auto size = [&](Vec3 fallback) {
        return v.find("size") ? vec3(*v.find("size"), path + ".size", 0.01f, 1000) : fallback;
    };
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
            put(mat("material"), Mesh::tube(0.22f - 0.04f * k, 0.2f - 0.04f * k, h / 3, 8),
                {0.25f * k * k * 0.3f, h / 6 + h / 3 * k, 0}, {0, 0, -4.0f * k}, solid);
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
        for (float z : {-0.5f, 0.5f})
            put(mat("trim"), Mesh::box({s.x + 0.04f, s.y + 0.04f, 0.12f}), {0, s.y * 0.5f, z * (s.z - 0.12f)}, Vec3(0),
                false);
    } else if (kind == "crane") {
        const Vec3 s = size({10, 30, 40});
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                put(mat("material"), Mesh::box({0.8f, s.y, 0.8f}), {x * s.x, s.y * 0.5f, z * 8}, Vec3(0), solid);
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
    } else if (kind == "stand") {
        // A grandstand: stepped rows, the crowd on them in their colours, a roof on posts.
        const Vec3 s = size({24, 5, 8});
        const int rows = 5;
        std::vector<std::string> crowd;
        eachName(v, path, "crowd", mats, crowd);
        for (int r = 0; r < rows; ++r) {
            const float h = s.y * 0.6f * float(r + 1) / rows, depth = s.z / rows;
            const float z = s.z * 0.5f - depth * (float(r) + 0.5f);
            out.addBox(mat("material"), {s.x, h, depth}, base * placed({0, h * 0.5f, -z}, 0), solid);
            for (float x = -s.x * 0.5f + 0.5f; !crowd.empty() && x < s.x * 0.5f - 0.4f; x += 0.75f) {
                const float pick = hash2(int(x * 4), r, std::uint32_t(std::int32_t(at.x * 7 + at.z * 13)));
                if (pick < 0.12f) continue;  // an empty seat here and there
                put(crowd[std::size_t(pick * 977) % crowd.size()], Mesh::box({0.45f, 0.8f, 0.35f}), {x, h + 0.4f, -z},
                    Vec3(0), false);
            }
        }
        for (float x : {-0.5f, 0.5f})
            put(mat("trim"), Mesh::box({0.25f, s.y, 0.25f}), {x * (s.x - 0.3f), s.y * 0.5f, s.z * 0.5f - 0.2f}, Vec3(0),
                solid);
        put(mat("trim"), Mesh::box({s.x + 1, 0.2f, s.z + 1}), {0, s.y, 0}, {-6, 0, 0}, false);
    } else if (kind == "tent") {
        const Vec3 s = size({5, 3, 5});
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                put(mat("trim"), Mesh::box({0.1f, s.y, 0.1f}), {x * s.x, s.y * 0.5f, z * s.z}, Vec3(0), solid);
        put(mat("material"), Mesh::box({s.x + 0.2f, 0.2f, s.z + 0.2f}), {0, s.y, 0}, Vec3(0), false);
        put(mat("material"), Mesh::box({s.x + 0.2f, 0.5f, 0.04f}), {0, s.y - 0.35f, s.z * 0.5f + 0.1f}, Vec3(0), false);
        put(mat("material"), Mesh::box({s.x + 0.2f, s.y, 0.04f}), {0, s.y * 0.5f, -s.z * 0.5f - 0.1f}, Vec3(0), false);
    } else if (kind == "flag") {
        const float h = size({0, 5, 0}).y;
        put(mat("material"), Mesh::cylinder(0.05f, h, 8), {0, h * 0.5f, 0}, Vec3(0), solid);
        put(mat("trim"), Mesh::box({0.03f, 0.8f, 1.3f}), {0, h - 0.45f, 0.7f}, Vec3(0), false);
    } else if (kind == "banner") {
        const Vec3 s = size({8, 1.2f, 0.1f});
        for (float x : {-0.5f, 0.5f})
            put(mat("trim"), Mesh::box({0.12f, s.y + 0.5f, 0.12f}), {x * s.x, (s.y + 0.5f) * 0.5f, 0}, Vec3(0), solid);
        put(mat("material"), Mesh::box({s.x, s.y, s.z}), {0, 0.5f + s.y * 0.5f, 0}, Vec3(0), solid);
    } else if (kind == "bale") {
        const Vec3 s = size({1.2f, 1.4f, 1.2f});
        put(mat("material"), Mesh::cylinder(s.x * 0.5f, s.y, 16), {0, s.x * 0.5f, 0}, {0, 0, 90}, solid);
    } else {
        throw Invalid(path + ".kind",
                      "unknown prop " + inQuotes(kind) +
                          " (one of box, cylinder, sphere, palm, tree, container, crane, building, stand, "
                          "tent, flag, banner, bale)");
    }
}

// What a rider meets on a piece laid `from` along the line: its lip is where the first face ends,
// and a gap lies beyond it when the profile falls away and rises again to a landing's crest.
Circuit::Piece onTheLine(const std::vector<Vec2>& profile, bool whoops, float from) {
    Circuit::Piece piece;
    piece.kind = whoops ? Circuit::Piece::Whoops : Circuit::Piece::Jump;
    piece.from = from;
    piece.to = from + profile.back().x;
    std::size_t i = 0;
    while (i + 1 < profile.size() && profile[i + 1].y > profile[i].y) ++i;
    piece.lip = from + profile[i].x;
    piece.lipHeight = profile[i].y;
    std::size_t low = i;
    while (low + 1 < profile.size() && profile[low + 1].y <= profile[low].y) ++low;
    std::size_t crest = low;
    while (crest + 1 < profile.size() && profile[crest + 1].y > profile[crest].y) ++crest;
    // A dip of a few centimetres is a rut a wheel rolls through; a rise out of it that a wheel
    // strikes is a landing's face.
    if (profile[low].y < piece.lipHeight - 0.05f && profile[crest].y > profile[low].y + 0.3f) {
        piece.gap = profile[crest].x - profile[i].x;
        piece.landingHeight = profile[crest].y;
    }
    for (const Vec2& q : profile) piece.height = std::max(piece.height, q.y);
    return piece;
}

}  // namespace

void readPieces(const DataValue& root, const Materials& mats, const Terrain& terrain, Batches& out,
                std::vector<Circuit::Piece>* onLine) {
    const Track* track = terrain.tracks.empty() ? nullptr : &terrain.tracks.front();
    eachItem(root, "", "pieces", [&](const DataValue& v, const std::string& path) {
        const std::string kind = text(need(v, path, "kind"), path + ".kind");
        onlyKnown(v, path, {"kind",  "at",      "along",  "heading", "width", "material", "trim", "points",
                            "count", "length",  "height", "gap",     "up",    "top",      "down", "back",
                            "face",  "landing", "steps",  "tread",   "step",  "base"});
        const std::vector<Vec2> profile = pieceProfile(v, path, kind);
        Vec2 at;
        float heading = 0, pitch = 0, base = 0, width = 0;
        if (const DataValue* a = v.find("along")) {
            // On the circuit's line, facing along it and tilted with its climb.
            if (!track) throw Invalid(path + ".along", "the terrain has no tracks");
            if (v.find("at"))
                throw Invalid(path + ".at", "a piece lies \"at\" a point or \"along\" the line, not both");
            const float s = number(*a, path + ".along", 0, track->line.length());
            const Vec3 p = track->line.pointAt(s), d = track->line.directionAt(s);
            const float run = profile.back().x;
            at = {p.x, p.z};
            heading = std::atan2(d.x, d.z) * kRad2Deg;
            pitch = -std::atan2(track->line.pointAt(s + run).y - p.y, run) * kRad2Deg;
            base = p.y;
            width = 2 * track->toe;
            if (onLine) onLine->push_back(onTheLine(profile, kind == "whoops", s));
        } else {
            at = vec2(need(v, path, "at"), path + ".at");
            base = terrain.heightAt(at);
        }
        heading = numberOr(v, path, "heading", heading, -360, 360);
        width = v.find("width") || width == 0 ? number(need(v, path, "width"), path + ".width", 0.5f, 200) : width;
        base = numberOr(v, path, "base", base, -500, 500);
        const std::string material = mats.name(need(v, path, "material"), path + ".material");
        const Mat4 where = placed({at.x, base, at.y}, heading, {pitch, 0, 0});
        out.add(material, profileMesh(profile, width), where, false);
        if (const DataValue* t = v.find("trim"))
            out.add(mats.name(*t, path + ".trim"), trimMesh(profile, width), where, false);
        // Each face collides as a slab lying under it, as exact as a box and with no seams.
        constexpr float slab = 0.4f;
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            const Vec2 a = profile[k], b = profile[k + 1];
            const float angle = std::atan2(b.y - a.y, b.x - a.x);
            const float run = glm::length(b - a);
            const Vec3 centre{0, (a.y + b.y) * 0.5f - slab * 0.5f * std::cos(angle),
                              (a.x + b.x) * 0.5f + slab * 0.5f * std::sin(angle)};
            out.addBox(material, {width, slab, run}, where * placed(centre, 0, {-angle * kRad2Deg, 0, 0}), true, false);
        }
    });
    // Posts along the crests of the circuit's banks.
    for (const Track& t : terrain.tracks) {
        if (t.markerEvery <= 0) continue;
        int k = 0;
        for (float s = 0; s < t.line.length(); s += t.markerEvery, ++k) {
            const Vec3 p = t.line.pointAt(s), d = t.line.directionAt(s);
            const Vec3 right{d.z, 0, -d.x};
            for (float side : {-1.0f, 1.0f}) {
                const float crest = t.crest(side, s);
                Vec3 q = p + right * (side * crest);
                q.y = terrain.heightAt({q.x, q.z});
                if (std::abs(q.x) < 11 && std::abs(q.z) < 9) continue;  // the start area stays clear
                out.addBox((k & 1) ? t.alternate : t.markers, {0.12f, 1.1f, 0.12f},
                           glm::translate(Mat4(1), q + Vec3(0, 0.5f, 0)), false);
            }
        }
    }
}
void readProps(const DataValue& root, const Materials& mats, const Terrain& terrain, Batches& out) {
    eachItem(root, "", "props", [&](const DataValue& v, const std::string& path) {
        onlyKnown(v, path,
                  {"kind", "at", "y", "heading", "size", "material", "leaves", "trim", "crowd", "solid", "repeat",
                   "step", "scatter", "min", "max", "seed", "above", "below"});
        const bool solid = v.find("solid") ? flag(*v.find("solid"), path + ".solid") : true;
        const float heading = numberOr(v, path, "heading", 0, -360, 360);
        if (const DataValue* sc = v.find("scatter")) {
            // Scattered over a rectangle, on the ground between two heights.
            const std::string sp = path + ".scatter";
            const int count = whole(*sc, sp, 1, 5000);
            const Vec2 lo = vec2(need(v, path, "min"), path + ".min");
            const Vec2 hi = vec2(need(v, path, "max"), path + ".max");
            const auto seed = std::uint32_t(numberOr(v, path, "seed", 1, 0, 1e6f));
            const float above = numberOr(v, path, "above", -1e4f, -1e4f, 1e4f),
                        below = numberOr(v, path, "below", 1e4f, -1e4f, 1e4f);
            for (int k = 0, tries = 0; k < count && tries < count * 20; ++tries) {
                const Vec2 p = lo + (hi - lo) * Vec2(hash2(tries, 1, seed), hash2(tries, 2, seed));
                const float h = terrain.heightAt(p);
                if (h < above || h > below || (std::abs(p.x) < 14 && std::abs(p.y) < 12) || onTrack(terrain, p))
                    continue;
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
            const float y = v.find("y") ? number(*v.find("y"), path + ".y", -500, 500) + step.y * float(k)
                                        : terrain.heightAt({p.x, p.z});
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
    if (lo.x > -10 || hi.x < 10 || lo.y > -8 || hi.y < 8)
        throw Invalid(path + ".inset", "the walls would cut through the start area");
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
