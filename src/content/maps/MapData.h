#pragma once
// The description a map file reads into: its materials and its terrain (the grid, the features
// and tracks that shape it, the rules that paint it), and the small readers every map file
// shares. Readers throw data::Invalid naming the field; buildMap adds the file's name.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/common/DataFields.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"
#include "ride/CentreLine.h"

namespace dl::mapdata {

constexpr float kReach = 5000;  // metres from the origin any position may lie

Vec2 vec2(const DataValue& v, const std::string& field, float min = -kReach, float max = kReach);
float numberOr(const DataValue& obj, const std::string& path, const char* key, float fallback, float min, float max);
const DataValue& list(const DataValue& obj, const std::string& path, const char* key);
std::vector<Vec2> points(const DataValue& v, const std::string& field, std::size_t least);

// Each object of an optional list member, with its field's path.
template <class F>
void eachItem(const DataValue& obj, const std::string& path, const char* key, F&& f) {
    if (!obj.find(key)) return;
    const DataValue& all = list(obj, path, key);
    for (std::size_t i = 0; i < all.items.size(); ++i) {
        const std::string at = (path.empty() ? "" : path + ".") + key + "[" + std::to_string(i) + "]";
        if (!all.items[i].isObject()) throw data::Invalid(at, "must be an object");
        f(all.items[i], at);
    }
}

struct MapMaterial {
    MaterialPtr draw;
    PhysicsMaterialPtr physics;
    Vec4 color;
};

struct Materials {
    std::map<std::string, MapMaterial> byName;
    // The material a field names; refused when "materials" has none of that name.
    const MapMaterial& get(const DataValue& v, const std::string& field) const;
    std::string name(const DataValue& v, const std::string& field) const;
};

// Distance from p to a polyline, and how far along it the nearest point lies.
struct PathPoint {
    float distance = 1e30f;
    float along = 0;
    Vec2 point{0, 0};
};
PathPoint nearestOn(const std::vector<Vec2>& path, const Vec2& p);

// A circuit: a lane round a closed centre line at the ground's smoothed height there, banks along
// both edges that rise into berms on the outside of its turns, and its gates.
struct Track {
    CentreLine line;
    std::vector<float> outside;  // per line point: how far a berm rises on the right (+) or left (-), 0..1
    float lane = 5, toe = 5.5f, rise = 3, up = 22, down = 14, berm = 2, blend = 10;
    std::vector<float> gates;        // metres along the line: the start/finish line, then the checkpoints
    std::string markers, alternate;  // the bank crests' posts, when any
    float markerEvery = 0;

    // Where a point lies from the line; not found farther out than reach().
    CentreLine::Place offset(const Vec2& p) const { return line.nearestWithin(p); }
    // The ground over the lane's height at a distance from the line, on a side (+ right), along it.
    float bank(float distance, float side, float along) const;
    // Where that side's bank is highest, and where it, and so the track, ends.
    float crest(float side, float along) const { return toe + riseOn(side, along); }
    float foot(float side, float along) const;
    // How far from the line the track shapes the ground, its blend into the land included.
    float reach() const;

private:
    float riseOn(float side, float along) const;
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

    // The height the features give a point, and then the tracks laid over it, before the grid
    // samples it.
    float natural(const Vec2& p) const;
    float shaped(const Vec2& p) const;
    float sample(int c, int r) const { return heights[std::size_t(r) * columns + c]; }
    // On the drawn and colliding surface: the cell's two triangles split from (c+1, r) to (c, r+1).
    float heightAt(const Vec2& p) const;
};

Materials readMaterials(const DataValue& root);
// One of "tracks", its line at the terrain's natural height (its features read already).
Track readTrack(const DataValue& v, const std::string& path, const Terrain& terrain, const Materials& mats);
// The terrain member, its grid sampled from its features and tracks.
Terrain readTerrain(const DataValue& root, const Materials& mats);

}  // namespace dl::mapdata
