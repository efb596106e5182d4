#include "content/vehicle/VehicleLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <stdexcept>

#include "content/common/DataFields.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace dl {

namespace {

using namespace data;
using data::vec3;  // the reader, not the namespace of constant vectors

// --- Shapes -------------------------------------------------------------------------------

struct Param {
    const char* key;
    enum Kind { Length, Count, Size, Pair, Ratio } kind;
    bool required;
    float fallback;
    float min, max;
};

struct ShapeKind {
    const char* name;
    std::vector<Param> params;
    std::function<MeshPtr(const std::map<std::string, Vec3>&)> make;
};

const std::vector<ShapeKind>& shapeKinds() {
    using P = Param;
    auto f = [](const std::map<std::string, Vec3>& p, const char* k) { return p.at(k).x; };
    auto n = [](const std::map<std::string, Vec3>& p, const char* k) { return int(p.at(k).x); };
    static const std::vector<ShapeKind> kinds{
        {"box", {{"size", P::Size, true, 0, 0.001f, 20}}, [](auto& p) { return Mesh::box(p.at("size")); }},
        {"roundedBox",
         {{"size", P::Size, true, 0, 0.001f, 20}, {"bevel", P::Length, true, 0, 0, 10}, {"bevelSegments", P::Count, false, 1, 1, 8}},
         [=](auto& p) { return Mesh::roundedBox(p.at("size"), f(p, "bevel"), n(p, "bevelSegments")); }},
        {"cylinder",
         {{"radius", P::Length, true, 0, 0.0005f, 20}, {"height", P::Length, true, 0, 0.0005f, 20}, {"segments", P::Count, false, 24, 3, 128}},
         [=](auto& p) { return Mesh::cylinder(f(p, "radius"), f(p, "height"), n(p, "segments")); }},
        {"tube",
         {{"radius", P::Length, true, 0, 0.0005f, 20},
          {"topRadius", P::Length, true, 0, 0, 20},
          {"height", P::Length, true, 0, 0.0005f, 20},
          {"segments", P::Count, false, 16, 3, 128}},
         [=](auto& p) { return Mesh::tube(f(p, "radius"), f(p, "topRadius"), f(p, "height"), n(p, "segments")); }},
        {"sphere", {{"radius", P::Length, true, 0, 0.0005f, 20}, {"segments", P::Count, false, 24, 4, 128}},
         [=](auto& p) { return Mesh::sphere(f(p, "radius"), n(p, "segments")); }},
        {"capsule",
         {{"radius", P::Length, true, 0, 0.0005f, 20}, {"height", P::Length, true, 0, 0.0005f, 20}, {"segments", P::Count, false, 16, 4, 128}},
         [=](auto& p) { return Mesh::capsule(f(p, "radius"), f(p, "height"), n(p, "segments")); }},
        {"torus",
         {{"radius", P::Length, true, 0, 0.0005f, 20}, {"thickness", P::Length, true, 0, 0.0005f, 20}, {"segments", P::Count, false, 32, 6, 128}},
         [=](auto& p) { return Mesh::torus(f(p, "radius"), f(p, "thickness"), n(p, "segments")); }},
        {"tyre",
         {{"radius", P::Length, true, 0, 0.01f, 5},
          {"width", P::Length, true, 0, 0.005f, 5},
          {"innerRadius", P::Length, true, 0, 0.005f, 5},
          {"treadDepth", P::Length, false, 0, 0, 1},
          {"knobs", P::Count, false, 0, 0, 200},
          {"segments", P::Count, false, 32, 12, 256}},
         [=](auto& p) {
             return Mesh::tyre(f(p, "radius"), f(p, "width"), f(p, "innerRadius"), f(p, "treadDepth"), n(p, "knobs"), n(p, "segments"));
         }},
        {"rim",
         {{"radius", P::Length, true, 0, 0.01f, 5},
          {"width", P::Length, true, 0, 0.005f, 5},
          {"hubRadius", P::Length, true, 0, 0.002f, 5},
          {"spokes", P::Count, false, 0, 0, 64},
          {"hoopDepth", P::Length, false, 0, 0, 5},
          {"segments", P::Count, false, 32, 8, 256}},
         [=](auto& p) {
             return Mesh::rim(f(p, "radius"), f(p, "width"), f(p, "hubRadius"), n(p, "spokes"), f(p, "hoopDepth"), n(p, "segments"));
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

const std::set<std::string> kPlacement{"position", "rotation", "scale", "from", "to"};

struct Placement {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    float span = 0;  // from "from" to "to"; 0 without them
};

// The shape an object describes, shared with every earlier one of the same kind and parameters so
// the renderer keeps one copy of its triangles.
MeshPtr readShape(const DataValue& obj, const std::string& path, std::map<std::string, MeshPtr>& cache,
                  const std::set<std::string>& otherFields, float span) {
    const std::string name = text(need(obj, path, "shape"), path + ".shape");
    const ShapeKind* kind = nullptr;
    std::vector<std::string> names;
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
        const bool spanned = !v && span > 0 && std::string(p.key) == "height";
        if (!v && p.required && !spanned) throw Invalid(field, "missing (a " + name + " needs it)");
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
                default: value = Vec3(number(*v, field, p.min, p.max)); break;
            }
        }
        values[p.key] = value;
        key += " " + fmt(value.x) + "," + fmt(value.y) + "," + fmt(value.z);
    }
    onlyKnown(obj, path, known);
    auto& mesh = cache[key];
    if (!mesh) mesh = kind->make(values);
    return mesh;
}

Placement readPlacement(const DataValue& obj, const std::string& path) {
    Placement out;
    Vec3& scale = out.scale;
    const DataValue *from = obj.find("from"), *to = obj.find("to");
    if (from || to) {
        if (!from || !to) throw Invalid(path + (from ? ".to" : ".from"), "missing (\"from\" and \"to\" go together)");
        if (obj.find("position") || obj.find("rotation"))
            throw Invalid(path + ".from", "a shape laid from a point to a point has no position or rotation");
        const Vec3 a = vec3(*from, path + ".from", -50, 50), b = vec3(*to, path + ".to", -50, 50);
        out.span = glm::length(b - a);
        if (out.span < 1e-4f) throw Invalid(path + ".to", "must be away from \"from\"");
        out.position = (a + b) * 0.5f;
        out.rotation = glm::rotation(Vec3(0, 1, 0), (b - a) / out.span);
    }
    if (auto* v = obj.find("position")) out.position = vec3(*v, path + ".position", -50, 50);
    if (auto* v = obj.find("rotation")) out.rotation = quatFromEuler(vec3(*v, path + ".rotation", -720, 720));
    if (auto* v = obj.find("scale")) {
        if (v->isNumber()) scale = Vec3(number(*v, path + ".scale", 0.001f, 100));
        else scale = vec3(*v, path + ".scale", -100, 100);
        for (int k = 0; k < 3; ++k)
            if (std::abs(scale[k]) < 0.001f) throw Invalid(path + ".scale", "must not flatten a part to nothing");
    }
    return out;
}

// --- Materials ----------------------------------------------------------------------------

std::shared_ptr<Texture> image(const std::string& name, int size, const std::function<Vec4(int x, int y)>& at) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = size;
    t->rgba.resize(std::size_t(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec4 c = at(x, y);
            for (int k = 0; k < 4; ++k)
                t->rgba[std::size_t((y * size + x) * 4 + k)] = (unsigned char)std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f);
        }
    return t;
}

// A number on a plate, in 3 × 5 block figures with a dark frame.
std::shared_ptr<Texture> plate(int number) {
    static const char* kDigits[10][5] = {
        {"111", "101", "101", "101", "111"}, {"010", "110", "010", "010", "111"}, {"111", "001", "111", "100", "111"},
        {"111", "001", "111", "001", "111"}, {"101", "101", "111", "001", "001"}, {"111", "100", "111", "001", "111"},
        {"111", "100", "111", "101", "111"}, {"111", "001", "010", "010", "010"}, {"111", "101", "111", "101", "111"},
        {"111", "101", "111", "001", "111"}};
    const std::string digits = std::to_string(number);
    const int size = 64, cell = 6, gap = 4;
    const int w = int(digits.size()) * 3 * cell + (int(digits.size()) - 1) * gap;
    const int left = (size - w) / 2, bottom = (size - 5 * cell) / 2;
    return image("plate " + digits, size, [&](int x, int y) {
        const Vec4 paper(1, 1, 1, 1), ink(0.05f, 0.05f, 0.06f, 1);
        if (x < 3 || y < 3 || x >= size - 3 || y >= size - 3) return ink;
        // Box faces run their texture's u to the viewer's left, so the figures are drawn mirrored.
        const int gx = (size - 1 - x) - left, gy = y - bottom;
        if (gx < 0 || gy < 0 || gx >= w || gy >= 5 * cell) return paper;
        const int d = gx / (3 * cell + gap), within = gx % (3 * cell + gap);
        if (within >= 3 * cell) return paper;
        return kDigits[digits[std::size_t(d)] - '0'][4 - gy / cell][within / cell] == '1' ? ink : paper;
    });
}

// A fine speckle, 0..1 per texel, the same every run: vinyl, rubber, cast metal.
float grain(int x, int y) {
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h >> 8) & 0xff) / 255.f;
}

TexturePtr grainNormals() {
    const int size = 64;
    return image("grain normals", size, [&](int x, int y) {
        const float dx = grain((x + 1) % size, y) - grain((x + size - 1) % size, y);
        const float dy = grain(x, (y + 1) % size) - grain(x, (y + size - 1) % size);
        const Vec3 n = glm::normalize(Vec3(-dx * 0.3f, -dy * 0.3f, 1));
        return Vec4(n * 0.5f + 0.5f, 1);
    });
}

TexturePtr texture(const std::string& kind, int number, const std::string& field) {
    if (kind == "grain") return image("grain", 64, [](int x, int y) { return Vec4(Vec3(0.88f + 0.12f * grain(x, y)), 1); });
    if (kind == "checker")
        return image("checker", 64, [](int x, int y) { return ((x / 16 + y / 16) % 2) ? Vec4(1) : Vec4(0.1f, 0.1f, 0.1f, 1); });
    if (kind == "stripes")
        return image("stripes", 64, [](int, int y) { return (y / 8) % 4 == 1 ? Vec4(0.1f, 0.1f, 0.12f, 1) : Vec4(1); });
    if (kind == "plate") return plate(number);
    throw Invalid(field, "unknown texture " + inQuotes(kind) + " (one of grain, checker, stripes, plate)");
}

LookSlot readSlot(const std::string& name, const DataValue& v, const std::string& path) {
    if (!v.isObject()) throw Invalid(path, "must be an object");
    onlyKnown(v, path, {"color", "gloss", "metallic", "emission", "texture", "number", "bumpMap", "share"});
    auto c = numbers(need(v, path, "color"), path + ".color", {3, 4}, 0, 1);
    LookSlot slot;
    slot.material = std::make_shared<Material>(name, Vec4(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.f));
    Material& m = *slot.material;
    if (auto* g = v.find("gloss")) m.setFloat("_Glossiness", number(*g, path + ".gloss", 0, 1));
    if (auto* g = v.find("metallic")) m.setFloat("_Metallic", number(*g, path + ".metallic", 0, 1));
    if (auto* e = v.find("emission")) {
        Vec3 glow = vec3(*e, path + ".emission", 0, 10);
        m.setColor("_EmissionColor", Vec4(glow, 1));
    }
    const DataValue* number = v.find("number");
    if (auto* t = v.find("texture")) {
        const std::string kind = text(*t, path + ".texture");
        if (number && kind != "plate") throw Invalid(path + ".number", "only a plate carries a number");
        m.setMainTexture(texture(kind, number ? whole(*number, path + ".number", 0, 999) : 1, path + ".texture"));
    } else if (number) {
        throw Invalid(path + ".number", "only a plate carries a number");
    }
    if (auto* b = v.find("bumpMap")) {
        if (text(*b, path + ".bumpMap") != "grain") throw Invalid(path + ".bumpMap", "unknown normal map (grain is the one)");
        m.setTexture("_BumpMap", grainNormals());
    }
    if (auto* s = v.find("share")) {
        const std::string how = text(*s, path + ".share");
        if (how == "vehicle") slot.share = LookSlot::Share::Vehicle;
        else if (how == "all") slot.share = LookSlot::Share::All;
        else if (how != "part") throw Invalid(path + ".share", "must be \"part\", \"vehicle\" or \"all\"");
    }
    return slot;
}

// --- The file -----------------------------------------------------------------------------

bool isAnchor(const std::string& name) {
    const auto& names = lookAnchorNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

Mat4 placement(const LookPart& p) {
    return glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) * glm::scale(Mat4(1.0f), p.scale);
}

// Every part on the anchor it hangs from, through the parts between. A part built hidden (an
// option's, as the supermoto wheels), and what hangs on it, stays out: it would cost every
// vehicle of the look its vertices while none shows it, and draws on its own where one does.
void mergeLook(VehicleLook& look) {
    look.modelBones = look.anchorsUsed();
    std::map<std::string, std::pair<int, Mat4>> onBone;  // part name: bone, placement on it
    std::set<std::string> optional;
    std::vector<ModelPart> parts;
    for (const LookPart& p : look.parts) {
        ModelPart m;
        if (p.hidden || optional.count(p.parent)) optional.insert(p.name);
        if (isAnchor(p.parent)) {
            m.bone = int(std::find(look.modelBones.begin(), look.modelBones.end(), p.parent) - look.modelBones.begin());
            m.fromBone = placement(p);
        } else {
            const auto& [bone, parent] = onBone.at(p.parent);
            m.bone = bone;
            m.fromBone = parent * placement(p);
        }
        onBone[p.name] = {m.bone, m.fromBone};
        if (!optional.count(p.name)) m.mesh = p.mesh;
        for (const std::string& slot : p.materials) m.materials.push_back(look.slots.at(slot).material);
        parts.push_back(std::move(m));
    }
    look.model = MergedModel::build(look.file, int(look.modelBones.size()), std::move(parts), 0.08f);
}

VehicleLook read(const DataValue& root, const std::string& file) {
    if (!root.isObject()) throw Invalid("(file)", "must be a JSON object");
    onlyKnown(root, "(file)", {"materials", "parts", "stand"});
    VehicleLook look;
    look.file = file;

    const DataValue& materials = need(root, "(file)", "materials");
    if (!materials.isObject() || materials.members.empty()) throw Invalid("materials", "must be an object of material slots");
    for (const auto& [name, v] : materials.members) look.slots[name] = readSlot(name, v, "materials." + name);

    if (const DataValue* stand = root.find("stand")) {
        if (!stand->isObject()) throw Invalid("stand", "must be an object of anchor positions");
        for (const auto& [name, v] : stand->members) {
            const std::string path = "stand." + name;
            if (!isAnchor(name)) throw Invalid(path, "not an anchor (one of " + listed(lookAnchorNames()) + ")");
            AnchorPose pose;
            if (v.isObject()) {
                onlyKnown(v, path, {"position", "rotation"});
                pose.position = vec3(need(v, path, "position"), path + ".position", -50, 50);
                if (auto* r = v.find("rotation")) pose.rotation = vec3(*r, path + ".rotation", -720, 720);
            } else {
                pose.position = vec3(v, path, -50, 50);
            }
            look.stand[name] = pose;
        }
    }

    const DataValue& parts = need(root, "(file)", "parts");
    if (!parts.isArray() || parts.items.empty()) throw Invalid("parts", "must be a non-empty list of parts");
    std::map<std::string, MeshPtr> meshes;
    std::set<std::string> partNames;
    for (std::size_t i = 0; i < parts.items.size(); ++i) {
        const DataValue& p = parts.items[i];
        const std::string path = "parts[" + std::to_string(i) + "]";
        if (!p.isObject()) throw Invalid(path, "must be an object");
        LookPart part;
        part.name = text(need(p, path, "name"), path + ".name");
        if (partNames.count(part.name) || isAnchor(part.name))
            throw Invalid(path + ".name", inQuotes(part.name) + " is already " + (isAnchor(part.name) ? "an anchor" : "a part"));
        part.parent = text(need(p, path, "parent"), path + ".parent");
        if (!isAnchor(part.parent) && !partNames.count(part.parent))
            throw Invalid(path + ".parent", inQuotes(part.parent) + " is neither an anchor (" + listed(lookAnchorNames()) +
                                                ") nor an earlier part");

        const DataValue& mat = need(p, path, "material");
        if (mat.isArray()) {
            for (std::size_t k = 0; k < mat.items.size(); ++k) part.materials.push_back(text(mat.items[k], path + ".material"));
            if (part.materials.empty()) throw Invalid(path + ".material", "must name at least one slot");
        } else {
            part.materials.push_back(text(mat, path + ".material"));
        }
        for (const auto& slot : part.materials)
            if (!look.slots.count(slot)) throw Invalid(path + ".material", "no material slot " + inQuotes(slot));
        const Placement placed = readPlacement(p, path);
        part.position = placed.position;
        part.rotation = placed.rotation;
        part.scale = placed.scale;
        if (auto* h = p.find("hidden")) part.hidden = flag(*h, path + ".hidden");

        std::set<std::string> partFields = kPlacement;
        partFields.insert({"name", "parent", "material", "hidden"});
        if (const DataValue* pieces = p.find("pieces")) {
            if (p.find("shape")) throw Invalid(path + ".shape", "a part has a shape or pieces, not both");
            if (!pieces->isArray() || pieces->items.empty()) throw Invalid(path + ".pieces", "must be a non-empty list of shapes");
            onlyKnown(p, path, [&] {
                auto f = partFields;
                f.insert("pieces");
                return f;
            }());
            std::vector<MeshPiece> merged;
            for (std::size_t k = 0; k < pieces->items.size(); ++k) {
                const DataValue& piece = pieces->items[k];
                const std::string pp = path + ".pieces[" + std::to_string(k) + "]";
                if (!piece.isObject()) throw Invalid(pp, "must be an object");
                std::set<std::string> pieceFields = kPlacement;
                pieceFields.insert("material");
                MeshPiece m;
                const Placement at = readPlacement(piece, pp);
                m.mesh = readShape(piece, pp, meshes, pieceFields, at.span);
                m.transform = glm::translate(Mat4(1.0f), at.position) * glm::mat4_cast(at.rotation) * glm::scale(Mat4(1.0f), at.scale);
                if (auto* slot = piece.find("material")) {
                    const std::string s = text(*slot, pp + ".material");
                    auto at = std::find(part.materials.begin(), part.materials.end(), s);
                    if (at == part.materials.end()) throw Invalid(pp + ".material", inQuotes(s) + " is not one of the part's materials");
                    m.subMesh = int(at - part.materials.begin());
                }
                merged.push_back(m);
            }
            part.mesh = mergeMeshes(merged, part.name);
        } else {
            part.mesh = readShape(p, path, meshes, partFields, placed.span);
            if (part.materials.size() > 1) throw Invalid(path + ".material", "one shape takes one material; several need pieces");
        }
        partNames.insert(part.name);
        look.parts.push_back(std::move(part));
    }
    mergeLook(look);
    return look;
}

}  // namespace

const LookPart* VehicleLook::part(const std::string& name) const {
    for (const auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<std::string> VehicleLook::anchorsUsed() const {
    std::vector<std::string> used;
    for (const auto& a : lookAnchorNames())
        if (std::any_of(parts.begin(), parts.end(), [&](const LookPart& p) { return p.parent == a; })) used.push_back(a);
    return used;
}

std::optional<VehicleLook> loadVehicleLook(const std::filesystem::path& file, std::string& error) {
    DataValue root;
    std::string why;
    if (!loadDataFile(file, root, why)) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    try {
        return read(root, file.string());
    } catch (const Invalid& e) {
        error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

bool buildVehicleLook(const VehicleLook& look, const LookAnchors& anchors, std::string& error) {
    for (std::size_t i = 0; i < look.parts.size(); ++i) {
        const std::string& parent = look.parts[i].parent;
        if (isAnchor(parent) && (!anchors.count(parent) || !anchors.at(parent))) {
            error = look.file + ": parts[" + std::to_string(i) + "].parent: anchor " + inQuotes(parent) + " is not on this vehicle";
            return false;
        }
    }
    std::map<std::string, Node*> built;
    std::map<std::string, MaterialPtr> vehicleMaterials;
    std::vector<MeshRenderer*> renderers;
    for (const LookPart& p : look.parts) {
        Node* parent = isAnchor(p.parent) ? anchors.at(p.parent) : built.at(p.parent);
        Node* n = parent->createChild(p.name);
        n->transform().setLocalPosition(p.position);
        n->transform().setLocalRotation(p.rotation);
        n->transform().setLocalScale(p.scale);
        if (p.hidden) n->setActive(false);
        auto* r = n->addComponent<MeshRenderer>();
        renderers.push_back(r);
        r->mesh = p.mesh;
        for (const auto& slotName : p.materials) {
            const LookSlot& slot = look.slots.at(slotName);
            MaterialPtr m;
            switch (slot.share) {
                case LookSlot::Share::All: m = slot.material; break;
                case LookSlot::Share::Vehicle:
                    m = vehicleMaterials[slotName];
                    if (!m) m = vehicleMaterials[slotName] = std::make_shared<Material>(*slot.material);
                    break;
                case LookSlot::Share::Part: m = std::make_shared<Material>(*slot.material); break;
            }
            r->sharedMaterials.push_back(std::move(m));
        }
        built[p.name] = n;
    }
    if (look.model) {
        std::vector<Node*> bones;
        for (const std::string& a : look.modelBones) bones.push_back(anchors.at(a));
        Node* holder = anchors.count("chassis") ? anchors.at("chassis") : bones.front();
        holder->addComponent<MergedRenderer>()->bind(look.model, bones, renderers);
    }
    return true;
}

std::unique_ptr<Node> buildStandingLook(const VehicleLook& look, const std::string& name, std::string& error) {
    auto root = Node::create(name);
    LookAnchors anchors;
    for (const std::string& a : look.anchorsUsed()) {
        auto pose = look.stand.find(a);
        if (pose == look.stand.end() && a != "chassis") {
            error = look.file + ": stand." + a + ": missing (the parts hang on it)";
            return nullptr;
        }
        Node* n = a == "chassis" ? root.get() : root->createChild(a);
        if (pose != look.stand.end()) {
            n->transform().setLocalPosition(pose->second.position);
            n->transform().setLocalRotation(quatFromEuler(pose->second.rotation));
        }
        anchors[a] = n;
    }
    if (!buildVehicleLook(look, anchors, error)) return nullptr;
    return root;
}

}  // namespace dl
