// The shape kinds a look may use, each with its parameters' ranges and its mesh builder.
#include "content/vehicle/VehicleLookShapes.h"

#include <cmath>
#include <functional>
#include <vector>

#include "content/common/DataFields.h"

namespace dl::lookfile {

using namespace data;
using data::vec3;  // the reader, not the namespace of constant vectors

namespace {

// One field a shape accepts, with the limits its numbers are checked against. The fallback stands
// in when an optional field is absent and is not itself checked, so it has to be a value the mesh
// builder accepts.
struct Param {
    const char* key;
    // Decides how the field is read: Count as a whole number, Size as three numbers, Pair as two,
    // Length and Ratio as a single one.
    enum Kind { Length, Count, Size, Pair, Ratio } kind;
    bool required;
    float fallback;
    float min, max;
};

// The builder looks its values up by key with at(), which throws on an unknown one, so every key
// it uses must also be in params.
struct ShapeKind {
    const char* name;
    std::vector<Param> params;
    std::function<MeshPtr(const std::map<std::string, Vec3>&)> make;
};

// The table of shapes, built on the first call and kept. To add a shape, add an entry here;
// readShape takes its checks and error texts from it.
const std::vector<ShapeKind>& shapeKinds() {
    using P = Param;
    // Values of every kind are stored as a Vec3, so a single number is read back from x. The
    // builders capture these two helpers by copy, since the table outlives this call.
    auto f = [](const std::map<std::string, Vec3>& p, const char* k) { return p.at(k).x; };
    auto n = [](const std::map<std::string, Vec3>& p, const char* k) { return int(p.at(k).x); };
    static const std::vector<ShapeKind> kinds{
        {"box", {{"size", P::Size, true, 0, 0.001f, 20}}, [](auto& p) { return Mesh::box(p.at("size")); }},
        {"roundedBox",
         {{"size", P::Size, true, 0, 0.001f, 20},
          {"bevel", P::Length, true, 0, 0, 10},
          {"bevelSegments", P::Count, false, 1, 1, 8}},
         [=](auto& p) { return Mesh::roundedBox(p.at("size"), f(p, "bevel"), n(p, "bevelSegments")); }},
        {"cylinder",
         {{"radius", P::Length, true, 0, 0.0005f, 20},
          {"height", P::Length, true, 0, 0.0005f, 20},
          {"segments", P::Count, false, 24, 3, 128}},
         [=](auto& p) { return Mesh::cylinder(f(p, "radius"), f(p, "height"), n(p, "segments")); }},
        {"tube",
         {{"radius", P::Length, true, 0, 0.0005f, 20},
          {"topRadius", P::Length, true, 0, 0, 20},
          {"height", P::Length, true, 0, 0.0005f, 20},
          {"segments", P::Count, false, 16, 3, 128}},
         [=](auto& p) { return Mesh::tube(f(p, "radius"), f(p, "topRadius"), f(p, "height"), n(p, "segments")); }},
        {"sphere",
         {{"radius", P::Length, true, 0, 0.0005f, 20}, {"segments", P::Count, false, 24, 4, 128}},
         [=](auto& p) { return Mesh::sphere(f(p, "radius"), n(p, "segments")); }},
        {"capsule",
         {{"radius", P::Length, true, 0, 0.0005f, 20},
          {"height", P::Length, true, 0, 0.0005f, 20},
          {"segments", P::Count, false, 16, 4, 128}},
         [=](auto& p) { return Mesh::capsule(f(p, "radius"), f(p, "height"), n(p, "segments")); }},
        {"torus",
         {{"radius", P::Length, true, 0, 0.0005f, 20},
          {"thickness", P::Length, true, 0, 0.0005f, 20},
          {"segments", P::Count, false, 32, 6, 128}},
         [=](auto& p) { return Mesh::torus(f(p, "radius"), f(p, "thickness"), n(p, "segments")); }},
        {"tyre",
         {{"radius", P::Length, true, 0, 0.01f, 5},
          {"width", P::Length, true, 0, 0.005f, 5},
          {"innerRadius", P::Length, true, 0, 0.005f, 5},
          {"treadDepth", P::Length, false, 0, 0, 1},
          {"knobs", P::Count, false, 0, 0, 200},
          {"segments", P::Count, false, 32, 12, 256}},
         [=](auto& p) {
             return Mesh::tyre(f(p, "radius"), f(p, "width"), f(p, "innerRadius"), f(p, "treadDepth"), n(p, "knobs"),
                               n(p, "segments"));
         }},
        {"rim",
         {{"radius", P::Length, true, 0, 0.01f, 5},
          {"width", P::Length, true, 0, 0.005f, 5},
          {"hubRadius", P::Length, true, 0, 0.002f, 5},
          {"spokes", P::Count, false, 0, 0, 64},
          {"hoopDepth", P::Length, false, 0, 0, 5},
          {"segments", P::Count, false, 32, 8, 256}},
         [=](auto& p) {
             return Mesh::rim(f(p, "radius"), f(p, "width"), f(p, "hubRadius"), n(p, "spokes"), f(p, "hoopDepth"),
                              n(p, "segments"));
         }},
        {"shell",
         {{"size", P::Size, true, 0, 0.001f, 20},
          {"roundness", P::Pair, false, 1, 0.05f, 4},
          {"taper", P::Ratio, false, 0, -0.95f, 0.95f},
          {"segments", P::Count, false, 16, 8, 128}},
         [=](auto& p) { return Mesh::shell(p.at("size"), Vec2(p.at("roundness")), f(p, "taper"), n(p, "segments")); }},
    };
    return kinds;
}

}  // namespace

// Reads one shape and returns its mesh, sharing it through the cache with equal shapes.
// otherFields are the keys the caller reads itself, so they are not refused here; a span above 0
// is the distance between "from" and "to".
MeshPtr readShape(const DataValue& obj, const std::string& path, std::map<std::string, MeshPtr>& cache,
                  const std::set<std::string>& otherFields, float span) {
    const std::string name = text(need(obj, path, "shape"), path + ".shape");
    const ShapeKind* kind = nullptr;
    std::vector<std::string> names;
    // Runs to the end even after a match, because the error lists every name.
    for (const ShapeKind& k : shapeKinds()) {
        names.push_back(k.name);
        if (name == k.name) kind = &k;
    }
    if (!kind) throw Invalid(path + ".shape", "unknown shape " + inQuotes(name) + " (one of " + listed(names) + ")");
    std::set<std::string> known = otherFields;
    known.insert("shape");
    std::map<std::string, Vec3> values;
    std::string key = name;
    for (const Param& p : kind->params) {
        known.insert(p.key);
        const DataValue* v = obj.find(p.key);
        const std::string field = path + "." + p.key;
        // The span stands in for a missing "height" only; a height in the file wins. A cylinder
        // laid from (0, 0, 0) to (0, 0.3, 0.4) without one becomes 0.5 long.
        const bool spanned = !v && span > 0 && std::string(p.key) == "height";
        if (!v && p.required && !spanned) throw Invalid(field, "missing (a " + name + " needs it)");
        // Fills all three components, so an absent "roundness" with fallback 1 reads as the pair
        // (1, 1).
        Vec3 value(spanned ? span : p.fallback);
        if (v) {
            switch (p.kind) {
                case Param::Count: value = Vec3(float(whole(*v, field, int(p.min), int(p.max)))); break;
                case Param::Size: value = vec3(*v, field, p.min, p.max); break;
                case Param::Pair: {
                    auto two = numbers(*v, field, {2}, p.min, p.max);
                    value = {two[0], two[1], 0};
                    break;
                }
                // Length and Ratio: the number goes into all three components, and the builders
                // read x.
                default: value = Vec3(number(*v, field, p.min, p.max)); break;
            }
        }
        values[p.key] = value;
        // The key is made from the final values in the table's order, so field order in the file
        // does not matter, and writing out a default gives the same key as leaving it out.
        key.append(" ").append(fmt(value.x)).append(",").append(fmt(value.y)).append(",").append(fmt(value.z));
    }
    // Has to wait until the loop has added all of this shape's keys; earlier, valid parameters
    // would be refused as unknown.
    onlyKnown(obj, path, known);
    // Equal keys return the same mesh object, so a caller must not alter it for one part alone.
    auto& mesh = cache[key];
    if (!mesh) mesh = kind->make(values);
    return mesh;
}

// Reads where a part or piece sits, either from position and rotation or from two points. The span
// it returns is what readShape takes as a height; absent fields keep Placement's defaults.
Placement readPlacement(const DataValue& obj, const std::string& path) {
    Placement out;
    Vec3& scale = out.scale;
    const DataValue *from = obj.find("from"), *to = obj.find("to");
    if (from || to) {
        // The error names whichever of the two is missing.
        if (!from || !to) throw Invalid(path + (from ? ".to" : ".from"), "missing (\"from\" and \"to\" go together)");
        if (obj.find("position") || obj.find("rotation"))
            throw Invalid(path + ".from", "a shape laid from a point to a point has no position or rotation");
        const Vec3 a = vec3(*from, path + ".from", -50, 50), b = vec3(*to, path + ".to", -50, 50);
        // For (0, 0, 0) to (0, 0.3, 0.4) the span is 0.5, the position the midpoint (0, 0.15, 0.2)
        // and the direction (0, 0.6, 0.8).
        out.span = glm::length(b - a);
        // Must come before the division below, which needs a length to make the direction a unit
        // vector.
        if (out.span < 1e-4f) throw Invalid(path + ".to", "must be away from \"from\"");
        out.position = (a + b) * 0.5f;
        // Turns the y axis onto the direction by the shortest arc, so the roll about that axis
        // cannot be chosen in the file.
        out.rotation = glm::rotation(Vec3(0, 1, 0), (b - a) / out.span);
    }
    // Cannot overwrite a placement made from two points, as that combination was refused above.
    if (auto* v = obj.find("position")) out.position = vec3(*v, path + ".position", -50, 50);
    if (auto* v = obj.find("rotation")) out.rotation = quatFromEuler(vec3(*v, path + ".rotation", -720, 720));
    if (auto* v = obj.find("scale")) {
        // A single number scales evenly and must be positive; three may be negative, which mirrors
        // the part along that axis.
        if (v->isNumber()) scale = Vec3(number(*v, path + ".scale", 0.001f, 100));
        else scale = vec3(*v, path + ".scale", -100, 100);
        // The range -100 to 100 includes zero, so each axis is checked again by size: -1 passes,
        // 0.0005 is refused.
        for (int k = 0; k < 3; ++k)
            if (std::abs(scale[k]) < 0.001f) throw Invalid(path + ".scale", "must not flatten a part to nothing");
    }
    return out;
}

}  // namespace dl::lookfile
