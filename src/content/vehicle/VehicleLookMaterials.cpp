// Reading a look's material slots and drawing their textures.
#include "content/vehicle/VehicleLookMaterials.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/common/DataFields.h"

namespace dl::lookfile {

using namespace data;
using data::vec3;  // the reader, not the namespace of constant vectors

namespace {

// Fills a square RGBA image row by row, four bytes per texel: at size 64, texel (1, 2) starts at
// byte (2 * 64 + 1) * 4 = 516. Colours are clamped to 0..1 before rounding, so a value outside
// that range saturates instead of wrapping in the byte.
std::shared_ptr<Texture> image(const std::string& name, int size, const std::function<Vec4(int x, int y)>& at) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = size;
    t->rgba.resize(std::size_t(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec4 c = at(x, y);
            for (int k = 0; k < 4; ++k)
                t->rgba[std::size_t((y * size + x) * 4 + k)] = (unsigned char)std::lround(std::clamp(c[k], 0.f, 1.f) *
                                                                                          255.f);
        }
    return t;
}

// A number on a plate, in 3 × 5 block figures with a dark frame.
std::shared_ptr<Texture> plate(int number) {
    // Each figure's rows run from the top down, while texels are counted from the bottom; the
    // lookup below turns the row round.
    static const char* kDigits[10][5] = {{"111", "101", "101", "101", "111"}, {"010", "110", "010", "010", "111"},
                                         {"111", "001", "111", "100", "111"}, {"111", "001", "111", "001", "111"},
                                         {"101", "101", "111", "001", "001"}, {"111", "100", "111", "001", "111"},
                                         {"111", "100", "111", "101", "111"}, {"111", "001", "010", "010", "010"},
                                         {"111", "101", "111", "101", "111"}, {"111", "101", "111", "001", "111"}};
    // The number must not be negative, since a minus sign would index outside the table. readSlot
    // holds it to 0..999.
    const std::string digits = std::to_string(number);
    const int size = 64, cell = 6, gap = 4;
    // A figure is 18 texels wide with 4 between neighbours. "42" takes 2 * 18 + 4 = 40, so it
    // starts at 12, and its height of 30 leaves 17 below.
    const int w = int(digits.size()) * 3 * cell + (int(digits.size()) - 1) * gap;
    const int left = (size - w) / 2, bottom = (size - 5 * cell) / 2;
    return image("plate " + digits, size, [&](int x, int y) {
        const Vec4 paper(1, 1, 1, 1), ink(0.05f, 0.05f, 0.06f, 1);
        if (x < 3 || y < 3 || x >= size - 3 || y >= size - 3) return ink;
        // Box faces run their texture's u to the viewer's left, so the figures are drawn mirrored.
        const int gx = (size - 1 - x) - left, gy = y - bottom;
        // Tested before the division, because a small negative gx would divide to 0 and be taken
        // for the first figure.
        if (gx < 0 || gy < 0 || gx >= w || gy >= 5 * cell) return paper;
        // Figures repeat every 22 texels: gx 25 gives figure 1, 3 texels in, which is its first
        // cell. A remainder of 18 or more falls in the gap.
        const int d = gx / (3 * cell + gap), within = gx % (3 * cell + gap);
        if (within >= 3 * cell) return paper;
        return kDigits[digits[std::size_t(d)] - '0'][4 - gy / cell][within / cell] == '1' ? ink : paper;
    });
}

// A fine speckle, 0..1 per texel, the same every run: vinyl, rubber, cast metal.
float grain(int x, int y) {
    // Hashes the texel's coordinates with unsigned arithmetic, where overflow wraps by definition,
    // and takes one byte of the result. With no random state, neighbours can be asked for in any
    // order and agree.
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h >> 8) & 0xff) / 255.f;
}

// Turns the speckle into a normal map: the height difference across each texel tilts the normal,
// which is then packed from -1..1 into 0..1. A flat spot gives (0.5, 0.5, 1).
TexturePtr grainNormals() {
    const int size = 64;
    return image("grain normals", size, [&](int x, int y) {
        // Neighbours wrap round the edge so the map tiles without a seam. Adding size - 1 instead
        // of subtracting 1 keeps the remainder from going negative: at x = 0 the left neighbour is
        // 63.
        const float dx = grain((x + 1) % size, y) - grain((x + size - 1) % size, y);
        const float dy = grain(x, (y + 1) % size) - grain(x, (y + size - 1) % size);
        const Vec3 n = glm::normalize(Vec3(-dx * 0.3f, -dy * 0.3f, 1));
        return Vec4(n * 0.5f + 0.5f, 1);
    });
}

// Draws a new texture on each call. The field is passed in only so that the error can name it.
TexturePtr texture(const std::string& kind, int number, const std::string& field) {
    if (kind == "grain")
        return image("grain", 64, [](int x, int y) { return Vec4(Vec3(0.88f + 0.12f * grain(x, y)), 1); });
    // Squares of 16 texels: (20, 5) gives 1 + 0, odd, so white; (5, 5) gives 0, so dark.
    if (kind == "checker")
        return image("checker", 64,
                     [](int x, int y) { return ((x / 16 + y / 16) % 2) ? Vec4(1) : Vec4(0.1f, 0.1f, 0.1f, 1); });
    // Bands of 8 rows, the second of every four dark: rows 8 to 15, then 40 to 47.
    if (kind == "stripes")
        return image("stripes", 64, [](int, int y) { return (y / 8) % 4 == 1 ? Vec4(0.1f, 0.1f, 0.12f, 1) : Vec4(1); });
    if (kind == "plate") return plate(number);
    throw Invalid(field, "unknown texture " + inQuotes(kind) + " (one of grain, checker, stripes, plate)");
}

}  // namespace

LookSlot readSlot(const std::string& name, const DataValue& v, const std::string& path) {
    if (!v.isObject()) throw Invalid(path, "must be an object");
    // Unknown fields are refused before anything is read, so a misspelt optional one is reported
    // instead of quietly ignored.
    onlyKnown(v, path, {"color", "gloss", "metallic", "emission", "texture", "number", "bumpMap", "share"});
    auto c = numbers(need(v, path, "color"), path + ".color", {3, 4}, 0, 1);
    LookSlot slot;
    // The material takes the slot's name, which is how an applier that tints a shared material
    // finds it. Three numbers give an opaque colour.
    slot.material = std::make_shared<Material>(name, Vec4(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.f));
    Material& m = *slot.material;
    // An absent gloss or metallic leaves the Material's own default in place.
    if (auto* g = v.find("gloss")) m.setFloat("_Glossiness", number(*g, path + ".gloss", 0, 1));
    if (auto* g = v.find("metallic")) m.setFloat("_Metallic", number(*g, path + ".metallic", 0, 1));
    if (auto* e = v.find("emission")) {
        // Emission may go up to 10 per channel, beyond the 0..1 of a plain colour.
        Vec3 glow = vec3(*e, path + ".emission", 0, 10);
        m.setColor("_EmissionColor", Vec4(glow, 1));
    }
    // From here on this pointer hides the number() reader, so fields read with number() must stay
    // above it.
    const DataValue* number = v.find("number");
    if (auto* t = v.find("texture")) {
        const std::string kind = text(*t, path + ".texture");
        if (number && kind != "plate") throw Invalid(path + ".number", "only a plate carries a number");
        // A plate without a number shows 1. For the other kinds the value is passed but not used.
        m.setMainTexture(texture(kind, number ? whole(*number, path + ".number", 0, 999) : 1, path + ".texture"));
    } else if (number) {
        throw Invalid(path + ".number", "only a plate carries a number");
    }
    // Only the one map exists, so any other name is an error rather than a slot without bumps.
    if (auto* b = v.find("bumpMap")) {
        if (text(*b, path + ".bumpMap") != "grain")
            throw Invalid(path + ".bumpMap", "unknown normal map (grain is the one)");
        m.setTexture("_BumpMap", grainNormals());
    }
    // Without the field the slot keeps Share::Part; "part" is accepted as the spelled-out default.
    if (auto* s = v.find("share")) {
        const std::string how = text(*s, path + ".share");
        if (how == "vehicle") slot.share = LookSlot::Share::Vehicle;
        else if (how == "all") slot.share = LookSlot::Share::All;
        else if (how != "part") throw Invalid(path + ".share", "must be \"part\", \"vehicle\" or \"all\"");
    }
    return slot;
}

}  // namespace dl::lookfile
