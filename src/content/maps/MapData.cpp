// Reading a map file's materials and terrain into their description, each field checked.
#include "content/maps/MapData.h"

#include <cmath>

namespace dl::mapdata {

using namespace data;

// ---------------------------------------------------------------- small readers

Vec2 vec2(const DataValue& v, const std::string& field, float min, float max) {
    // Asks for exactly two values, each held to min..max, so both indexes below exist. The second
    // one is z on the ground, although Vec2 calls it y.
    auto n = numbers(v, field, {2}, min, max);
    return {n[0], n[1]};
}

// The range applies to a value found in the file; the fallback is returned unchecked, so a caller
// may pass a default from outside min..max.
float numberOr(const DataValue& obj, const std::string& path, const char* key, float fallback, float min, float max) {
    const DataValue* v = obj.find(key);
    return v ? number(*v, path + "." + key, min, max) : fallback;
}

const DataValue& list(const DataValue& obj, const std::string& path, const char* key) {
    const DataValue& v = need(obj, path, key);
    if (!v.isArray()) throw Invalid(path + "." + key, "must be a list");
    return v;
}

std::vector<Vec2> points(const DataValue& v, const std::string& field, std::size_t least) {
    // The count is checked before a single point is read, so a short list is refused as a whole,
    // while a bad point is refused under its own index.
    if (!v.isArray() || v.items.size() < least)
        throw Invalid(field, "must be a list of at least " + std::to_string(least) + " [x, z] points");
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < v.items.size(); ++i)
        out.push_back(vec2(v.items[i], field + "[" + std::to_string(i) + "]"));
    return out;
}

// ---------------------------------------------------------------- materials

const MapMaterial& Materials::get(const DataValue& v, const std::string& field) const {
    const std::string name = text(v, field);
    auto it = byName.find(name);
    if (it == byName.end()) throw Invalid(field, "no material " + inQuotes(name) + " in \"materials\"");
    // The reference points into byName, so it must not outlive this Materials.
    return it->second;
}

std::string Materials::name(const DataValue& v, const std::string& field) const {
    get(v, field);
    // get has already thrown if the field is no text or names no material, so the raw string is a
    // key of byName here. Descriptions keep this name rather than a pointer to the material.
    return v.string;
}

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
        // Alpha may be left out and is then 1, so [0.2, 0.5, 0.1] is opaque.
        mm.color = {c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f};
        mm.draw = std::make_shared<Material>(key, mm.color);
        mm.draw->setFloat("_Glossiness", numberOr(v, path, "gloss", 0.1f, 0, 1));
        mm.physics = std::make_shared<PhysicsMaterial>();
        // One friction value serves both a resting and a sliding contact.
        mm.physics->staticFriction = mm.physics->dynamicFriction = numberOr(v, path, "friction", 0.6f, 0, 2);
        // The entry is copied into the map, but the copies share the same draw and physics
        // objects.
        out.byName[key] = mm;
    }
    return out;
}

// ---------------------------------------------------------------- terrain

namespace {

Feature readFeature(const DataValue& v, const std::string& path) {
    // The kind is read first because it decides which fields onlyKnown accepts: a "radius" on a
    // ridge is refused rather than ignored.
    const std::string kind = text(need(v, path, "kind"), path + ".kind");
    Feature f{};
    if (kind == "hill") {
        onlyKnown(v, path, {"kind", "at", "radius", "top", "height"});
        f.kind = Feature::Hill;
        f.at = vec2(need(v, path, "at"), path + ".at");
        f.radius = number(need(v, path, "radius"), path + ".radius", 0.5f, kReach);
        // The radius just read is the upper limit here, so it must be read first: a hill of radius
        // 20 takes a top of 0 to 20.
        f.top = numberOr(v, path, "top", 0, 0, f.radius);
        f.height = number(need(v, path, "height"), path + ".height", -500, 500);
    } else if (kind == "ridge") {
        onlyKnown(v, path, {"kind", "path", "width", "top", "height"});
        f.kind = Feature::Ridge;
        f.path = points(need(v, path, "path"), path + ".path", 2);
        f.width = number(need(v, path, "width"), path + ".width", 0.5f, kReach);
        // Limited by the width in the same way, so the width has to be read before it.
        f.top = numberOr(v, path, "top", 0, 0, f.width);
        f.height = number(need(v, path, "height"), path + ".height", -500, 500);
    } else if (kind == "noise") {
        onlyKnown(v, path, {"kind", "height", "scale", "seed"});
        f.kind = Feature::Noise;
        f.height = number(need(v, path, "height"), path + ".height", 0, 100);
        f.scale = number(need(v, path, "scale"), path + ".scale", 0.5f, 5000);
        // The limit of 1 << 30 fits a signed int, so the conversion to unsigned keeps the value.
        // Without a seed the feature uses 0.
        f.seed = v.find("seed") ? std::uint32_t(whole(*v.find("seed"), path + ".seed", 0, 1 << 30)) : 0;
    } else if (kind == "flat") {
        onlyKnown(v, path, {"kind", "at", "size", "height", "blend"});
        f.kind = Feature::Flat;
        f.at = vec2(need(v, path, "at"), path + ".at");
        // A size can't be negative, and its limit is the full span between the two farthest
        // positions, -kReach to kReach.
        f.size = vec2(need(v, path, "size"), path + ".size", 0, 2 * kReach);
        f.height = numberOr(v, path, "height", 0, -500, 500);
        f.blend = numberOr(v, path, "blend", 4, 0, 500);
    } else {
        throw Invalid(path + ".kind", "unknown feature " + inQuotes(kind) + " (one of hill, ridge, noise, flat)");
    }
    return f;
}

PaintRule readPaint(const DataValue& v, const std::string& path, const Materials& mats) {
    onlyKnown(
        v, path,
        {"material", "below", "above", "steeper", "blend", "within", "track", "stripes", "alternate", "near", "width"});
    PaintRule p;
    // Resolved while reading, so a misspelt material stops the load here with the rule's own path.
    p.material = mats.name(need(v, path, "material"), path + ".material");
    // Each optional condition has a flag beside its value, because 0 is a valid height or angle
    // and can't stand for "not given".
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
    // The pair may be negative as well as positive, unlike the single widths and blends in this
    // rule.
    if (auto* t = v.find("track")) p.hasTrack = true, p.band = vec2(*t, path + ".track", -1000, 1000);
    if (auto* n = v.find("near")) {
        p.hasNear = true;
        p.near = points(*n, path + ".near", 2);
        // Required once "near" is present, since a path without a width covers no ground.
        p.nearWidth = number(need(v, path, "width"), path + ".width", 0.1f, 500);
    }
    if (auto* s = v.find("stripes")) {
        // At least 0.1 when given, so a stripe of 0 means the rule has no stripes. "alternate" is
        // then required too.
        p.stripe = number(*s, path + ".stripes", 0.1f, 100);
        p.alternate = mats.name(need(v, path, "alternate"), path + ".alternate");
    }
    return p;
}

}  // namespace

// Reads in dependency order: extent and spacing fix the grid, features come before the tracks that
// lie on them, tracks before the paint rules that may refer to them, and the heights are sampled
// last from the finished shape.
Terrain readTerrain(const DataValue& root, const Materials& mats) {
    const std::string path = "terrain";
    const DataValue& v = need(root, "", "terrain");
    if (!v.isObject()) throw Invalid(path, "must be an object");
    onlyKnown(v, path, {"min", "max", "spacing", "base", "material", "features", "tracks", "paint", "texel", "detail"});
    Terrain t;
    t.min = vec2(need(v, path, "min"), path + ".min");
    t.max = vec2(need(v, path, "max"), path + ".max");
    if (t.max.x - t.min.x < 20 || t.max.y - t.min.y < 20)
        throw Invalid(path + ".max", "must lie at least 20 m beyond \"min\" each way");
    // Tested on the extent as written. Rounding max up to the grid later can only enlarge the
    // terrain, so the start area stays covered.
    if (t.min.x > -10 || t.max.x < 10 || t.min.y > -8 || t.max.y < 8)
        throw Invalid(path + ".min", "the terrain must cover the start area (x -10..10, z -8..8)");
    t.spacing = numberOr(v, path, "spacing", 1, 0.25f, 20);
    t.base = numberOr(v, path, "base", 0, -100, 100);
    t.texel = numberOr(v, path, "texel", 0.25f, 0.05f, 10);
    if (auto* d = v.find("detail")) t.detail = flag(*d, path + ".detail");
    // The division rounds up to whole cells, and a grid has one more sample than cells: 100 m at a
    // spacing of 3 gives 34 cells and 35 columns.
    t.columns = int(std::ceil((t.max.x - t.min.x) / t.spacing)) + 1;
    t.rows = int(std::ceil((t.max.y - t.min.y) / t.spacing)) + 1;
    // Refused before heights is allocated. At a spacing of 1 a square of 773 m passes with 774 x
    // 774 = 599076 samples, and one of 774 m does not. The product is taken in size_t, so it isn't
    // limited to the range of int.
    if (std::size_t(t.columns) * std::size_t(t.rows) > 600000)
        throw Invalid(path + ".spacing", "too fine for the terrain's size (" + std::to_string(t.columns) + " x " +
                                             std::to_string(t.rows) + " samples; at most 600000)");
    // Moves max out to the last sample so that every cell is a full spacing wide; in the 100 m
    // example it ends 102 m from min. Later users of the extent, such as the boundary walls, see
    // this value and not the file's.
    t.max = t.min + Vec2(float(t.columns - 1), float(t.rows - 1)) * t.spacing;
    t.material = mats.name(need(v, path, "material"), path + ".material");
    eachItem(v, path, "features",
             [&](const DataValue& f, const std::string& at) { t.features.push_back(readFeature(f, at)); });
    // readTrack is given the terrain half built: features are complete, but heights is still
    // empty, so sample can't be used on it yet.
    eachItem(v, path, "tracks",
             [&](const DataValue& f, const std::string& at) { t.tracks.push_back(readTrack(f, at, t, mats)); });
    eachItem(v, path, "paint", [&](const DataValue& f, const std::string& at) {
        t.paint.push_back(readPaint(f, at, mats));
        // This test relies on the tracks having been read above; with paint read first, each
        // "track" rule would be refused.
        if (t.paint.back().hasTrack && t.tracks.empty()) throw Invalid(at + ".track", "the terrain has no tracks");
    });
    t.heights.resize(std::size_t(t.columns) * t.rows);
    // Row by row, the same layout sample reads: with 35 columns, row 2 and column 3 land at index
    // 73. Columns run along x and rows along z.
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c)
            t.heights[std::size_t(r) * t.columns + c] = t.shaped(t.min + Vec2(float(c), float(r)) * t.spacing);
    return t;
}

}  // namespace dl::mapdata
