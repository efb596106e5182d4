#include "content/maps/MapBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "content/common/DataFields.h"
#include "platform/engine/DataFile.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "rider/TextureAnimator.h"

namespace dl {

namespace {

using namespace data;
using data::vec3;  // the reader, not the namespace of constant vectors

constexpr float kReach = 5000;      // metres from the origin any position may lie
constexpr float kHorizon = 3000;    // the far ground and the sea run out this far
constexpr float kBuried = 1.0f;     // pieces reach this far below their base, so no edge shows

// ---------------------------------------------------------------- small readers

Vec2 vec2(const DataValue& v, const std::string& field, float min = -kReach, float max = kReach) {
    auto n = numbers(v, field, {2}, min, max);
    return {n[0], n[1]};
}

float numberOr(const DataValue& obj, const std::string& path, const char* key, float fallback, float min, float max) {
    const DataValue* v = obj.find(key);
    return v ? number(*v, path + "." + key, min, max) : fallback;
}

const DataValue& list(const DataValue& obj, const std::string& path, const char* key) {
    const DataValue& v = need(obj, path, key);
    if (!v.isArray()) throw Invalid(path + "." + key, "must be a list");
    return v;
}

// Each object of an optional list member, with its field's path.
template <class F>
void eachItem(const DataValue& obj, const std::string& path, const char* key, F&& f) {
    if (!obj.find(key)) return;
    const DataValue& all = list(obj, path, key);
    for (std::size_t i = 0; i < all.items.size(); ++i) {
        const std::string at = (path.empty() ? "" : path + ".") + key + "[" + std::to_string(i) + "]";
        if (!all.items[i].isObject()) throw Invalid(at, "must be an object");
        f(all.items[i], at);
    }
}

std::vector<Vec2> points(const DataValue& v, const std::string& field, std::size_t least) {
    if (!v.isArray() || v.items.size() < least)
        throw Invalid(field, "must be a list of at least " + std::to_string(least) + " [x, z] points");
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < v.items.size(); ++i) out.push_back(vec2(v.items[i], field + "[" + std::to_string(i) + "]"));
    return out;
}

// ---------------------------------------------------------------- noise

float hash2(int x, int z, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

float valueNoise(float x, float z, std::uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = int(fx), iz = int(fz);
    float u = x - fx, v = z - fz;
    u = u * u * (3 - 2 * u);
    v = v * v * (3 - 2 * v);
    const float a = hash2(ix, iz, seed), b = hash2(ix + 1, iz, seed), c = hash2(ix, iz + 1, seed), d = hash2(ix + 1, iz + 1, seed);
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// Several octaves in -1..1.
float fractal(float x, float z, std::uint32_t seed, int octaves = 4) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += (valueNoise(x, z, seed + std::uint32_t(o) * 101u) * 2 - 1) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2.03f;
        z *= 2.03f;
    }
    return sum / norm;
}

float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// ---------------------------------------------------------------- paths

// Distance from p to a polyline, and how far along it the nearest point lies.
struct PathPoint {
    float distance = 1e30f;
    float along = 0;
    Vec2 point{0, 0};
};

PathPoint nearestOn(const std::vector<Vec2>& path, const Vec2& p) {
    PathPoint best;
    float walked = 0;
    if (path.size() == 1) return {glm::length(p - path[0]), 0, path[0]};
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec2 a = path[i], ab = path[i + 1] - a;
        const float len = glm::length(ab);
        const float t = len > 0 ? std::clamp(glm::dot(p - a, ab) / (len * len), 0.0f, 1.0f) : 0;
        const float d = glm::length(p - (a + ab * t));
        if (d < best.distance) best = {d, walked + t * len, a + ab * t};
        walked += len;
    }
    return best;
}

// ---------------------------------------------------------------- materials

struct MapMaterial {
    MaterialPtr draw;
    PhysicsMaterialPtr physics;
    Vec4 color;
};

struct Materials {
    std::map<std::string, MapMaterial> byName;
    const MapMaterial& get(const DataValue& v, const std::string& field) const {
        const std::string name = text(v, field);
        auto it = byName.find(name);
        if (it == byName.end()) throw Invalid(field, "no material " + inQuotes(name) + " in \"materials\"");
        return it->second;
    }
    std::string name(const DataValue& v, const std::string& field) const {
        get(v, field);
        return v.string;
    }
};

Materials readMaterials(const DataValue& root) {
    const DataValue& m = need(root, "", "materials");
    if (!m.isObject() || m.members.empty()) throw Invalid("materials", "must be an object of named materials");
    Materials out;
    for (const auto& [key, v] : m.members) {
        const std::string path = "materials." + key;
        if (!v.isObject()) throw Invalid(path, "must be an object");
        onlyKnown(v, path, {"color", "friction", "gloss"});
        auto c = numbers(need(v, path, "color"), path + ".color", {3, 4}, 0, 1);
        MapMaterial mm;
        mm.color = {c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f};
        mm.draw = std::make_shared<Material>(key, mm.color);
        mm.draw->setFloat("_Glossiness", numberOr(v, path, "gloss", 0.1f, 0, 1));
        mm.physics = std::make_shared<PhysicsMaterial>();
        mm.physics->staticFriction = mm.physics->dynamicFriction = numberOr(v, path, "friction", 0.6f, 0, 2);
        out.byName[key] = mm;
    }
    return out;
}

// ---------------------------------------------------------------- terrain

// A track: a lane at `radius` round a spine, and the berm on its outside.
struct Track {
    std::vector<Vec2> spine;
    float radius = 20, lane = 5, toe = 5.5f, rise = 6, up = 15, down = 11;
    // Signed distance from the lane's centre line, positive outwards, and the distance along it.
    PathPoint offset(const Vec2& p) const {
        PathPoint n = nearestOn(spine, p);
        n.distance -= radius;
        return n;
    }
    float height(float o) const {
        const float top = rise * std::tan(up * kDeg2Rad);
        if (o <= toe) return 0;
        if (o <= toe + rise) return (o - toe) * std::tan(up * kDeg2Rad);
        return std::max(0.0f, top - (o - toe - rise) * std::tan(down * kDeg2Rad));
    }
};

struct Feature {
    enum Kind { Hill, Ridge, Noise, Flat } kind;
    Vec2 at{0, 0}, size{0, 0};
    std::vector<Vec2> path;
    float radius = 0, top = 0, height = 0, width = 0, blend = 0, scale = 1;
    std::uint32_t seed = 0;
};

struct PaintRule {
    std::string material, alternate;
    bool hasBelow = false, hasAbove = false, hasSteeper = false, hasWithin = false, hasTrack = false, hasNear = false;
    float below = 0, above = 0, steeper = 0, blend = 0.5f, stripe = 0;
    Vec2 min{0, 0}, max{0, 0}, band{0, 0};
    std::vector<Vec2> near;
    float nearWidth = 0;
};

struct Terrain {
    Vec2 min{0, 0}, max{0, 0};
    float spacing = 1, base = 0;
    int columns = 0, rows = 0;
    std::vector<Feature> features;
    std::vector<Track> tracks;
    std::vector<float> heights;
    std::string material;
    std::vector<PaintRule> paint;
    float texel = 0.25f;
    bool detail = true;

    float shaped(const Vec2& p) const {
        float h = base;
        for (const Track& t : tracks) h = std::max(h, base + t.height(t.offset(p).distance));
        for (const Feature& f : features) {
            switch (f.kind) {
                case Feature::Hill: {
                    const float d = glm::length(p - f.at);
                    h += f.height * (1 - smooth01((d - f.top) / std::max(f.radius - f.top, 0.01f)));
                    break;
                }
                case Feature::Ridge: {
                    const float d = nearestOn(f.path, p).distance;
                    h += f.height * (1 - smooth01((d - f.top) / std::max(f.width - f.top, 0.01f)));
                    break;
                }
                case Feature::Noise: h += f.height * fractal(p.x / f.scale, p.y / f.scale, f.seed); break;
                case Feature::Flat: {
                    const Vec2 d = glm::max(glm::abs(p - f.at) - f.size * 0.5f, Vec2(0));
                    const float w = 1 - smooth01(glm::length(d) / std::max(f.blend, 0.01f));
                    h = h + (f.height - h) * w;
                    break;
                }
            }
        }
        return h;
    }
    float sample(int c, int r) const { return heights[std::size_t(r) * columns + c]; }
    // On the drawn and colliding surface: the cell's two triangles split from (c+1, r) to (c, r+1).
    float heightAt(const Vec2& p) const {
        const float fx = std::clamp((p.x - min.x) / spacing, 0.0f, float(columns - 1) - 1e-4f);
        const float fz = std::clamp((p.y - min.y) / spacing, 0.0f, float(rows - 1) - 1e-4f);
        const int c = int(fx), r = int(fz);
        const float u = fx - c, v = fz - r;
        const float h00 = sample(c, r), h10 = sample(c + 1, r), h01 = sample(c, r + 1), h11 = sample(c + 1, r + 1);
        if (u + v <= 1) return h00 + (h10 - h00) * u + (h01 - h00) * v;
        return h11 + (h01 - h11) * (1 - u) + (h10 - h11) * (1 - v);
    }
};

Feature readFeature(const DataValue& v, const std::string& path) {
    const std::string kind = text(need(v, path, "kind"), path + ".kind");
    Feature f{};
    if (kind == "hill") {
        onlyKnown(v, path, {"kind", "at", "radius", "top", "height"});
        f.kind = Feature::Hill;
        f.at = vec2(need(v, path, "at"), path + ".at");
        f.radius = number(need(v, path, "radius"), path + ".radius", 0.5f, kReach);
        f.top = numberOr(v, path, "top", 0, 0, f.radius);
        f.height = number(need(v, path, "height"), path + ".height", -500, 500);
    } else if (kind == "ridge") {
        onlyKnown(v, path, {"kind", "path", "width", "top", "height"});
        f.kind = Feature::Ridge;
        f.path = points(need(v, path, "path"), path + ".path", 2);
        f.width = number(need(v, path, "width"), path + ".width", 0.5f, kReach);
        f.top = numberOr(v, path, "top", 0, 0, f.width);
        f.height = number(need(v, path, "height"), path + ".height", -500, 500);
    } else if (kind == "noise") {
        onlyKnown(v, path, {"kind", "height", "scale", "seed"});
        f.kind = Feature::Noise;
        f.height = number(need(v, path, "height"), path + ".height", 0, 100);
        f.scale = number(need(v, path, "scale"), path + ".scale", 0.5f, 5000);
        f.seed = v.find("seed") ? std::uint32_t(whole(*v.find("seed"), path + ".seed", 0, 1 << 30)) : 0;
    } else if (kind == "flat") {
        onlyKnown(v, path, {"kind", "at", "size", "height", "blend"});
        f.kind = Feature::Flat;
        f.at = vec2(need(v, path, "at"), path + ".at");
        f.size = vec2(need(v, path, "size"), path + ".size", 0, 2 * kReach);
        f.height = numberOr(v, path, "height", 0, -500, 500);
        f.blend = numberOr(v, path, "blend", 4, 0, 500);
    } else {
        throw Invalid(path + ".kind", "unknown feature " + inQuotes(kind) + " (one of hill, ridge, noise, flat)");
    }
    return f;
}

Track readTrack(const DataValue& v, const std::string& path) {
    onlyKnown(v, path, {"spine", "radius", "lane", "toe", "rise", "up", "down"});
    Track t;
    t.spine = points(need(v, path, "spine"), path + ".spine", 1);
    t.radius = number(need(v, path, "radius"), path + ".radius", 0, 1000);
    t.lane = numberOr(v, path, "lane", 5, 1, 50);
    t.toe = numberOr(v, path, "toe", t.lane + 0.5f, t.lane, 100);
    t.rise = numberOr(v, path, "rise", 6, 0, 100);
    t.up = numberOr(v, path, "up", 15, 0, 45);
    t.down = numberOr(v, path, "down", 11, 1, 45);
    return t;
}

PaintRule readPaint(const DataValue& v, const std::string& path, const Materials& mats) {
    onlyKnown(v, path, {"material", "below", "above", "steeper", "blend", "within", "track", "stripes", "alternate", "near", "width"});
    PaintRule p;
    p.material = mats.name(need(v, path, "material"), path + ".material");
    if (auto* b = v.find("below")) p.hasBelow = true, p.below = number(*b, path + ".below", -500, 500);
    if (auto* a = v.find("above")) p.hasAbove = true, p.above = number(*a, path + ".above", -500, 500);
    if (auto* s = v.find("steeper")) p.hasSteeper = true, p.steeper = number(*s, path + ".steeper", 0, 90);
    p.blend = numberOr(v, path, "blend", 0.5f, 0, 50);
    if (auto* w = v.find("within")) {
        const std::string wp = path + ".within";
        if (!w->isObject()) throw Invalid(wp, "must be an object with \"min\" and \"max\"");
        onlyKnown(*w, wp, {"min", "max"});
        p.hasWithin = true;
        p.min = vec2(need(*w, wp, "min"), wp + ".min");
        p.max = vec2(need(*w, wp, "max"), wp + ".max");
    }
    if (auto* t = v.find("track")) p.hasTrack = true, p.band = vec2(*t, path + ".track", -1000, 1000);
    if (auto* n = v.find("near")) {
        p.hasNear = true;
        p.near = points(*n, path + ".near", 2);
        p.nearWidth = number(need(v, path, "width"), path + ".width", 0.1f, 500);
    }
    if (auto* s = v.find("stripes")) {
        p.stripe = number(*s, path + ".stripes", 0.1f, 100);
        p.alternate = mats.name(need(v, path, "alternate"), path + ".alternate");
    }
    return p;
}

Terrain readTerrain(const DataValue& root, const Materials& mats) {
    const std::string path = "terrain";
    const DataValue& v = need(root, "", "terrain");
    if (!v.isObject()) throw Invalid(path, "must be an object");
    onlyKnown(v, path, {"min", "max", "spacing", "base", "material", "features", "tracks", "paint", "texel", "detail"});
    Terrain t;
    t.min = vec2(need(v, path, "min"), path + ".min");
    t.max = vec2(need(v, path, "max"), path + ".max");
    if (t.max.x - t.min.x < 20 || t.max.y - t.min.y < 20) throw Invalid(path + ".max", "must lie at least 20 m beyond \"min\" each way");
    if (t.min.x > -10 || t.max.x < 10 || t.min.y > -8 || t.max.y < 8)
        throw Invalid(path + ".min", "the terrain must cover the start area (x -10..10, z -8..8)");
    t.spacing = numberOr(v, path, "spacing", 1, 0.25f, 20);
    t.base = numberOr(v, path, "base", 0, -100, 100);
    t.texel = numberOr(v, path, "texel", 0.25f, 0.05f, 10);
    if (auto* d = v.find("detail")) t.detail = flag(*d, path + ".detail");
    t.columns = int(std::ceil((t.max.x - t.min.x) / t.spacing)) + 1;
    t.rows = int(std::ceil((t.max.y - t.min.y) / t.spacing)) + 1;
    if (std::size_t(t.columns) * std::size_t(t.rows) > 600000)
        throw Invalid(path + ".spacing", "too fine for the terrain's size (" + std::to_string(t.columns) + " x " +
                                             std::to_string(t.rows) + " samples; at most 600000)");
    t.max = t.min + Vec2(float(t.columns - 1), float(t.rows - 1)) * t.spacing;
    t.material = mats.name(need(v, path, "material"), path + ".material");
    eachItem(v, path, "features", [&](const DataValue& f, const std::string& at) { t.features.push_back(readFeature(f, at)); });
    eachItem(v, path, "tracks", [&](const DataValue& f, const std::string& at) { t.tracks.push_back(readTrack(f, at)); });
    eachItem(v, path, "paint", [&](const DataValue& f, const std::string& at) {
        t.paint.push_back(readPaint(f, at, mats));
        if (t.paint.back().hasTrack && t.tracks.empty()) throw Invalid(at + ".track", "the terrain has no tracks");
    });
    t.heights.resize(std::size_t(t.columns) * t.rows);
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c)
            t.heights[std::size_t(r) * t.columns + c] = t.shaped(t.min + Vec2(float(c), float(r)) * t.spacing);
    return t;
}

// The ground's colours, one texel every `texel` metres: the terrain's own material overpainted
// by each rule in turn where it holds, height and slope rules with ragged, blended edges.
TexturePtr paintTerrain(const Terrain& t, const Materials& mats) {
    auto tex = std::make_shared<Texture>();
    tex->name = "terrain";
    tex->repeat = false;
    const Vec2 extent = t.max - t.min;
    tex->width = std::clamp(int(extent.x / t.texel), 16, 2048);
    tex->height = std::clamp(int(extent.y / t.texel), 16, 2048);
    tex->rgba.resize(std::size_t(tex->width) * tex->height * 4);
    const Vec4 ground = mats.byName.at(t.material).color;
    struct Rule {
        const PaintRule* rule;
        Vec4 color, alternate;
    };
    std::vector<Rule> rules;
    for (const PaintRule& p : t.paint)
        rules.push_back({&p, mats.byName.at(p.material).color, p.alternate.empty() ? Vec4(0) : mats.byName.at(p.alternate).color});
    bool natural = false;  // any rule by height or slope: their edges are made ragged
    for (const PaintRule& p : t.paint) natural = natural || p.hasBelow || p.hasAbove || p.hasSteeper;
    const float step = t.spacing;
    for (int j = 0; j < tex->height; ++j) {
        for (int i = 0; i < tex->width; ++i) {
            const Vec2 p = t.min + Vec2((i + 0.5f) / tex->width * extent.x, (j + 0.5f) / tex->height * extent.y);
            const float h = t.heightAt(p);
            float slope = 0, ragged = 0;
            if (natural) {
                const float gx = (t.heightAt(p + Vec2(step, 0)) - h) / step, gz = (t.heightAt(p + Vec2(0, step)) - h) / step;
                slope = std::atan(std::sqrt(gx * gx + gz * gz)) * kRad2Deg;
                ragged = fractal(p.x * 0.15f, p.y * 0.15f, 7, 3);
            }
            // The nearest track's offset and run, found once a texel when a rule asks.
            bool tracked = false;
            float offset = 0, run = 0;
            auto trackAt = [&] {
                if (tracked) return;
                tracked = true;
                offset = 1e30f;
                for (const Track& tr : t.tracks) {
                    const PathPoint o = tr.offset(p);
                    if (std::abs(o.distance) >= std::abs(offset)) continue;
                    offset = o.distance;
                    // Along the spine, and by angle round its ends, so stripes keep their length.
                    const Vec2 out = p - o.point;
                    run = o.along + std::atan2(out.y, out.x) * tr.radius;
                }
            };
            Vec4 c = ground;
            for (const Rule& r : rules) {
                const PaintRule& q = *r.rule;
                float w = 1;
                if (q.hasWithin && (p.x < q.min.x || p.x > q.max.x || p.y < q.min.y || p.y > q.max.y)) continue;
                if (q.hasBelow) w *= 1 - smooth01((h + ragged * q.blend - q.below) / std::max(q.blend, 1e-3f) + 0.5f);
                if (q.hasAbove) w *= smooth01((h + ragged * q.blend - q.above) / std::max(q.blend, 1e-3f) + 0.5f);
                if (q.hasSteeper) w *= smooth01((slope + ragged * 4 - q.steeper) / 4 + 0.5f);
                bool odd = false;
                if (q.hasTrack && w > 0) {
                    trackAt();
                    if (offset < q.band.x || offset > q.band.y) continue;
                    odd = q.stripe > 0 && (int(std::floor(run / q.stripe)) & 1) != 0;
                }
                if (q.hasNear && w > 0) {
                    const float d = nearestOn(q.near, p).distance;
                    w *= 1 - smooth01((d - q.nearWidth * 0.5f) / std::max(q.blend, 0.05f) + 0.5f);
                }
                if (w > 0) c = glm::mix(c, odd ? r.alternate : r.color, w);
            }
            const float grain = 0.94f + 0.12f * hash2(i, j, 3);
            unsigned char* px = &tex->rgba[(std::size_t(j) * tex->width + i) * 4];
            for (int k = 0; k < 3; ++k) px[k] = static_cast<unsigned char>(std::clamp(c[k] * grain, 0.0f, 1.0f) * 255 + 0.5f);
            px[3] = 255;
        }
    }
    return tex;
}

MeshPtr terrainMesh(const Terrain& t) {
    auto m = std::make_shared<Mesh>();
    m->name = "terrain";
    m->vertices.reserve(t.heights.size());
    const Vec2 extent = t.max - t.min;
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            const int cl = std::max(c - 1, 0), cr = std::min(c + 1, t.columns - 1);
            const int rd = std::max(r - 1, 0), ru = std::min(r + 1, t.rows - 1);
            const float gx = (t.sample(cr, r) - t.sample(cl, r)) / (float(cr - cl) * t.spacing);
            const float gz = (t.sample(c, ru) - t.sample(c, rd)) / (float(ru - rd) * t.spacing);
            const Vec2 p = t.min + Vec2(float(c), float(r)) * t.spacing;
            MeshVertex v;
            v.position = {p.x, t.sample(c, r), p.y};
            v.normal = glm::normalize(Vec3(-gx, 1, -gz));
            v.uv = (p - t.min) / extent;
            m->vertices.push_back(v);
        }
    }
    m->indices.reserve(std::size_t(t.columns - 1) * (t.rows - 1) * 6);
    for (int r = 0; r + 1 < t.rows; ++r) {
        for (int c = 0; c + 1 < t.columns; ++c) {
            const auto i00 = std::uint32_t(r * t.columns + c), i10 = i00 + 1;
            const auto i01 = i00 + std::uint32_t(t.columns), i11 = i01 + 1;
            m->indices.insert(m->indices.end(), {i00, i01, i10, i10, i01, i11});
        }
    }
    computeTangents(m->vertices, m->indices);
    return m;
}

// ---------------------------------------------------------------- pieces and props

// Shapes to merge, by material: all of them drawn, the solid ones collide too. Boxes collide as
// boxes, exact against wheels; other solid shapes as one triangle mesh per material.
struct Batches {
    struct Box {
        Vec3 size, position;
        Quat rotation;
    };
    std::map<std::string, std::vector<MeshPiece>> drawn, solid;
    std::map<std::string, std::vector<Box>> boxes;
    void add(const std::string& material, MeshPtr mesh, const Mat4& at, bool collides) {
        drawn[material].push_back({mesh, at, 0});
        if (collides) solid[material].push_back({mesh, at, 0});
    }
    void addBox(const std::string& material, const Vec3& size, const Mat4& at, bool collides, bool shown = true) {
        if (shown) drawn[material].push_back({Mesh::box(size), at, 0});
        if (collides) boxes[material].push_back({size, Vec3(at[3]), glm::quat_cast(glm::mat3(at))});
    }
};

Mat4 placed(const Vec3& at, float heading, const Vec3& tilt = Vec3(0)) {
    return glm::translate(Mat4(1), at) * glm::mat4_cast(quatFromEuler(tilt.x, heading, tilt.z));
}

// A quad facing `outward`, whatever order its corners came in.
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

// ---------------------------------------------------------------- water and horizon

// Eight frames of ripples that tile, for the water's flip-book.
std::vector<TexturePtr> waterFrames(const Vec4& color) {
    std::vector<TexturePtr> frames;
    const int n = 64;
    for (int f = 0; f < 8; ++f) {
        auto t = std::make_shared<Texture>();
        t->name = "water" + std::to_string(f);
        t->width = t->height = n;
        t->rgba.resize(std::size_t(n) * n * 4);
        const float phase = float(f) / 8 * 2 * kPi;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const float x = float(i) / n * 2 * kPi, z = float(j) / n * 2 * kPi;
                const float w = 0.5f + 0.25f * std::sin(2 * x + phase) * std::cos(z + phase) + 0.25f * std::sin(3 * z - phase + x);
                unsigned char* px = &t->rgba[(std::size_t(j) * n + i) * 4];
                for (int k = 0; k < 3; ++k)
                    px[k] = static_cast<unsigned char>(std::clamp(color[k] * (0.85f + 0.3f * w), 0.0f, 1.0f) * 255);
                px[3] = 255;
            }
        frames.push_back(t);
    }
    return frames;
}

// A flat frame round the terrain out to the horizon, with a hole where the terrain lies.
MeshPtr horizonMesh(const Vec2& lo, const Vec2& hi, float y) {
    auto m = std::make_shared<Mesh>();
    m->name = "horizon";
    const float R = kHorizon;
    auto rect = [&](Vec2 a, Vec2 b) { face(*m, {a.x, y, a.y}, {a.x, y, b.y}, {b.x, y, b.y}, {b.x, y, a.y}, {0, 1, 0}); };
    rect({-R, -R}, {R, lo.y});
    rect({-R, hi.y}, {R, R});
    rect({-R, lo.y}, {lo.x, hi.y});
    rect({hi.x, lo.y}, {R, hi.y});
    for (MeshVertex& v : m->vertices) v.uv = Vec2(v.position.x, v.position.z) * 0.05f;
    return m;
}

// ---------------------------------------------------------------- assembly

Node* drawnNode(Node& parent, const std::string& name, MeshPtr mesh, MaterialPtr material) {
    Node* n = parent.createChild(name);
    n->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return n;
}

void addMeshCollider(Node& n, const Mesh& mesh, PhysicsMaterialPtr material) {
    auto* c = n.addComponent<MeshCollider>();
    c->vertices.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) c->vertices.push_back(v.position);
    c->indices = mesh.indices;
    c->material = std::move(material);
}

}  // namespace

std::unique_ptr<Node> buildMapFrom(const DataValue& root, const std::string& name) {
    if (!root.isObject()) throw Invalid("(file)", "must be an object");
    onlyKnown(root, "", {"materials", "terrain", "pieces", "props", "boundary", "water", "horizon", "sky"});
    const Materials mats = readMaterials(root);
    const Terrain terrain = readTerrain(root, mats);
    Batches batches;
    readPieces(root, mats, terrain, batches);
    readProps(root, mats, terrain, batches);
    readBoundary(root, mats, terrain, batches);

    auto map = Node::create(name);
    // The ground: its grid collides, its painted colours are one texture.
    Node* ground = drawnNode(*map, "Terrain", terrainMesh(terrain), std::make_shared<Material>("terrain"));
    Material& gm = *ground->getComponent<MeshRenderer>()->sharedMaterial();
    gm.setMainTexture(paintTerrain(terrain, mats));
    gm.setFloat("_Glossiness", 0.05f);
    gm.setFloat("_Detail", terrain.detail ? 1.0f : 0.0f);
    auto* hf = ground->addComponent<HeightfieldCollider>();
    hf->columns = terrain.columns;
    hf->rows = terrain.rows;
    hf->spacing = Vec2(terrain.spacing);
    hf->heights = terrain.heights;
    hf->material = mats.byName.at(terrain.material).physics;
    ground->transform().setPosition({(terrain.min.x + terrain.max.x) * 0.5f, 0, (terrain.min.y + terrain.max.y) * 0.5f});
    {
        // A surface has no inside: whatever a hard crash drives through it lands on this floor.
        const float lowest = *std::min_element(terrain.heights.begin(), terrain.heights.end());
        Node* floor = ground->createChild("Floor");
        floor->transform().setLocalPosition({0, lowest - 3, 0});
        floor->addComponent<BoxCollider>()->size = {terrain.max.x - terrain.min.x, 2, terrain.max.y - terrain.min.y};
    }
    // The drawn grid was laid out in map coordinates: shift it back under the centred collider.
    for (MeshVertex& v : ground->getComponent<MeshRenderer>()->mesh->vertices) v.position -= ground->transform().position();

    for (auto& [material, pieces] : batches.drawn) {
        const MapMaterial& m = mats.byName.at(material);
        Node* n = drawnNode(*map, "Static " + material, mergeMeshes(pieces, material), m.draw);
        auto solid = batches.solid.find(material);
        if (solid != batches.solid.end()) addMeshCollider(*n, *mergeMeshes(solid->second, material), m.physics);
    }
    for (auto& [material, boxes] : batches.boxes) {
        Node* group = map->createChild("Boxes " + material);
        for (const Batches::Box& b : boxes) {
            Node* n = group->createChild("Box");
            n->transform().setPosition(b.position);
            n->transform().setRotation(b.rotation);
            auto* c = n->addComponent<BoxCollider>();
            c->size = b.size;
            c->material = mats.byName.at(material).physics;
        }
    }

    if (const DataValue* h = root.find("horizon")) {
        const std::string path = "horizon";
        if (!h->isObject()) throw Invalid(path, "must be an object");
        onlyKnown(*h, path, {"material", "height", "solid"});
        const MapMaterial& m = mats.get(need(*h, path, "material"), path + ".material");
        const float y = numberOr(*h, path, "height", 0, -500, 500);
        Node* n = drawnNode(*map, "Horizon", horizonMesh(terrain.min, terrain.max, y), m.draw);
        if (h->find("solid") && flag(*h->find("solid"), path + ".solid")) {
            // Ground to ride on past the terrain: four slabs framing it, none beneath it.
            const Vec2 lo = terrain.min, hi = terrain.max;
            const float R = kHorizon;
            auto slab = [&](Vec2 a, Vec2 b) {
                Node* s = n->createChild("Ground");
                s->transform().setPosition({(a.x + b.x) * 0.5f, y - 0.5f, (a.y + b.y) * 0.5f});
                auto* c = s->addComponent<BoxCollider>();
                c->size = {b.x - a.x, 1, b.y - a.y};
                c->material = m.physics;
            };
            slab({-R, -R}, {R, lo.y});
            slab({-R, hi.y}, {R, R});
            slab({-R, lo.y}, {lo.x, hi.y});
            slab({hi.x, lo.y}, {R, hi.y});
        }
    }
    if (const DataValue* w = root.find("water")) {
        const std::string path = "water";
        if (!w->isObject()) throw Invalid(path, "must be an object");
        onlyKnown(*w, path, {"material", "height", "speed"});
        const MapMaterial& m = mats.get(need(*w, path, "material"), path + ".material");
        const float y = number(need(*w, path, "height"), path + ".height", -100, 100);
        auto water = std::make_shared<Mesh>();
        water->name = "water";
        face(*water, {-kHorizon, y, -kHorizon}, {-kHorizon, y, kHorizon}, {kHorizon, y, kHorizon}, {kHorizon, y, -kHorizon}, {0, 1, 0});
        for (MeshVertex& v : water->vertices) v.uv = Vec2(v.position.x, v.position.z) / 12.0f;
        auto material = std::make_shared<Material>(*m.draw);
        material->setColor(Vec4(1, 1, 1, 1));
        material->setFloat("_Glossiness", 0.8f);
        Node* n = drawnNode(*map, "Water", water, material);
        n->getComponent<MeshRenderer>()->castShadows = false;
        auto* anim = n->addComponent<TextureAnimator>();
        anim->material = material;
        anim->textures = waterFrames(m.color);
        anim->speed = numberOr(*w, path, "speed", 6, 0, 60);
        material->setMainTexture(anim->textures.front());
    }
    const DataValue& sky = need(root, "", "sky");
    {
        const std::string path = "sky";
        if (!sky.isObject()) throw Invalid(path, "must be an object");
        onlyKnown(sky, path, {"color", "fogDensity", "fogStart"});
        auto* s = map->addComponent<Sky>();
        auto c = numbers(need(sky, path, "color"), path + ".color", {3}, 0, 1);
        s->color = {c[0], c[1], c[2], 1};
        s->fogDensity = numberOr(sky, path, "fogDensity", 0.0035f, 0, 0.1f);
        s->fogStart = numberOr(sky, path, "fogStart", 25, 0, 5000);
    }
    return map;
}

std::unique_ptr<Node> buildMap(const std::filesystem::path& file, const std::string& name, std::string& error) {
    DataValue root;
    std::string why;
    if (!loadDataFile(file, root, why)) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    try {
        return buildMapFrom(root, name);
    } catch (const Invalid& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
}

}  // namespace dl
