/*
 * Turns a vehicle's JSON file into a checked VehicleTuning, or into one line of text naming the
 * file, the field and what is wrong with it. loadVehicleTuningFor finds the file under the content
 * folder, loadVehicleTuning parses it, and read walks it section by section through Reader. The
 * first bad value throws Invalid, which loadVehicleTuning turns into an error string and an empty
 * optional, so a caller gets a complete tuning or none. Some checks compare a value with one read
 * earlier, so the order of the sections matters.
 */
#include "content/VehicleTuning.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "content/ContentPaths.h"
#include "platform/engine/DataFile.h"

namespace dl {

namespace {

// Carries "field: reason" from deep inside the checks up to loadVehicleTuning, which puts the file
// name in front. read is called only inside that function's try block, so this type doesn't leave
// the file.
struct Invalid : std::runtime_error {
    Invalid(const std::string& field, const std::string& reason) : std::runtime_error(field + ": " + reason) {}
};

// Typed access to the parsed tree. Each getter takes the object to look in, that object's dotted
// path and the key; the path serves only the error text, so it must match the object passed.
class Reader {
public:
    explicit Reader(const DataValue& root) : root_(root) {}

    // Returns a reference into the tree, valid only as long as the tree is. Every getter goes
    // through here, which makes a missing key an error and not a default.
    const DataValue& need(const DataValue& obj, const std::string& path, const std::string& key) const {
        const DataValue* v = obj.find(key);
        if (!v) throw Invalid(join(path, key), "missing");
        return *v;
    }
    // Top-level keys have an empty path, giving "kind", while nested ones give "wheels.mass".
    static std::string join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

    float number(const DataValue& obj, const std::string& path, const std::string& key, float min, float max) const {
        const DataValue& v = need(obj, path, key);
        return checkNumber(v, join(path, key), min, max);
    }
    static float checkNumber(const DataValue& v, const std::string& field, float min, float max) {
        // NaN has to be caught here: both comparisons below are false for NaN, so it would pass
        // the range check.
        if (!v.isNumber() || !std::isfinite(v.number)) throw Invalid(field, "must be a number");
        // Both bounds are allowed values: a drag of exactly 0 or 10 passes.
        if (v.number < min || v.number > max)
            throw Invalid(field, "must be between " + fmt(min) + " and " + fmt(max) + ", is " + fmt(static_cast<float>(v.number)));
        return static_cast<float>(v.number);
    }
    int integer(const DataValue& obj, const std::string& path, const std::string& key, int min, int max) const {
        // The range check comes first, so the cast to int below only sees values between min and
        // max. 3.0 is accepted as 3, while 3.5 is refused and not rounded.
        const float f = number(obj, path, key, static_cast<float>(min), static_cast<float>(max));
        if (std::floor(f) != f) throw Invalid(join(path, key), "must be a whole number");
        return static_cast<int>(f);
    }
    bool boolean(const DataValue& obj, const std::string& path, const std::string& key) const {
        const DataValue& v = need(obj, path, key);
        if (v.type != DataValue::Type::Bool) throw Invalid(join(path, key), "must be true or false");
        return v.boolean;
    }
    std::string text(const DataValue& obj, const std::string& path, const std::string& key) const {
        const DataValue& v = need(obj, path, key);
        if (v.type != DataValue::Type::String) throw Invalid(join(path, key), "must be a string");
        return v.string;
    }
    template <int N>
    glm::vec<N, float> vec(const DataValue& obj, const std::string& path, const std::string& key, float min, float max) const {
        const DataValue& v = need(obj, path, key);
        const std::string field = join(path, key);
        // The length must match exactly, as the loop below indexes N items. A bad item is reported
        // with its position, such as "color[2]".
        if (!v.isArray() || v.items.size() != N) throw Invalid(field, "must be a list of " + std::to_string(N) + " numbers");
        glm::vec<N, float> out;
        for (int i = 0; i < N; ++i) out[i] = checkNumber(v.items[i], field + "[" + std::to_string(i) + "]", min, max);
        return out;
    }
    // A curve: a list of keys [time, value] or [time, value, inTangent, outTangent], times rising.
    Curve curve(const DataValue& obj, const std::string& path, const std::string& key) const {
        const DataValue& v = need(obj, path, key);
        const std::string field = join(path, key);
        if (!v.isArray() || v.items.empty()) throw Invalid(field, "must be a non-empty list of keys");
        std::vector<Keyframe> keys;
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            const DataValue& k = v.items[i];
            const std::string kf = field + "[" + std::to_string(i) + "]";
            if (!k.isArray() || (k.items.size() != 2 && k.items.size() != 4))
                throw Invalid(kf, "a key is [time, value] or [time, value, inTangent, outTangent]");
            // A two-item key leaves both tangents at their initial values from this line.
            Keyframe key{};
            key.time = checkNumber(k.items[0], kf, -1e6f, 1e6f);
            key.value = checkNumber(k.items[1], kf, -1e6f, 1e6f);
            if (k.items.size() == 4) {
                key.inTangent = checkNumber(k.items[2], kf, -1e6f, 1e6f);
                key.outTangent = checkNumber(k.items[3], kf, -1e6f, 1e6f);
            }
            // Equal times are refused as well as falling ones, so no two keys share a time. The
            // first key has nothing to compare with, and a curve of one key is valid.
            if (!keys.empty() && key.time <= keys.back().time) throw Invalid(kf, "key times must rise");
            keys.push_back(key);
        }
        return Curve(std::move(keys));
    }
    const DataValue& object(const DataValue& obj, const std::string& path, const std::string& key) const {
        const DataValue& v = need(obj, path, key);
        if (!v.isObject()) throw Invalid(join(path, key), "must be an object");
        return v;
    }
    const DataValue& root() const { return root_; }

private:
    // %g keeps bounds short in messages: 0.05 prints as "0.05", where std::to_string would give
    // "0.050000".
    static std::string fmt(float f) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", f);
        return b;
    }
    // Not a copy: the tree must outlive the Reader.
    const DataValue& root_;
};

VehicleTuning read(const DataValue& root, const VehicleKind& kind) {
    if (!root.isObject()) throw Invalid("(file)", "must be a JSON object");
    Reader r(root);
    VehicleTuning t;
    t.kind = r.text(root, "", "kind");
    // Checked before the other fields, so a file meant for another vehicle fails with this message
    // and not with some odd range error further down.
    if (t.kind != kind.caption) throw Invalid("kind", "is \"" + t.kind + "\", expected \"" + std::string(kind.caption) + "\"");
    // The layout comes from the kind, not the file, and decides which of the wheel and box checks
    // below apply.
    t.layout = kind.layout;
    t.color = r.vec<4>(root, "", "color", 0, 1);

    const DataValue& body = r.object(root, "", "body");
    t.mass = r.number(body, "body", "mass", 1, 10000);
    t.drag = r.number(body, "body", "drag", 0, 10);
    t.boxSize = r.vec<3>(body, "body", "boxSize", 0.05f, 10);
    t.boxCenter = r.vec<3>(body, "body", "boxCenter", -10, 10);

    const DataValue& w = r.object(root, "", "wheels");
    // The sideways damping only acts within 0.5 of the ground, so a wheel must be smaller.
    t.frontRadius = r.number(w, "wheels", "frontRadius", 0.05f, 0.49f);
    t.rearRadius = r.number(w, "wheels", "rearRadius", 0.05f, 0.49f);
    t.wheelMass = r.number(w, "wheels", "mass", 0.1f, 1000);
    t.wheelAngularDrag = r.number(w, "wheels", "angularDrag", 0, 100);
    // The two ranges meet at 0, so the front axle can't end up behind the rear one.
    t.frontZ = r.number(w, "wheels", "frontZ", 0, 10);
    t.rearZ = r.number(w, "wheels", "rearZ", -10, 0);
    t.frontTrack = r.number(w, "wheels", "frontTrack", 0, 5);
    t.rearTrack = r.number(w, "wheels", "rearTrack", 0, 5);
    // With a radius of 0.3 each wheel is 0.6 across, so the track must be more than 0.6.
    if (t.layout != RigLayout::Bike && t.frontTrack <= 2 * t.frontRadius)
        throw Invalid("wheels.frontTrack", "two front wheels need a track wider than a wheel");
    // Heights count from the bottom of the wheels, so a wheel's top is at twice its radius. With a
    // larger radius of 0.3 the box's underside must be above 0.599: a box 0.4 high centred at 0.8
    // reaches down to 0.6 and passes, one centred at 0.75 reaches 0.55 and fails. The 0.001 lets a
    // box that just touches the wheel tops through despite float rounding.
    if (t.boxCenter.y - t.boxSize.y / 2 <= 2 * std::max(t.frontRadius, t.rearRadius) - 0.001f && t.layout == RigLayout::Bike)
        throw Invalid("body.boxCenter", "the body's box must sit above the wheels");

    const DataValue& s = r.object(root, "", "suspension");
    t.suspension = r.boolean(s, "suspension", "bodies");
    t.enable = r.boolean(s, "suspension", "enable");
    t.frontSpring = r.number(s, "suspension", "frontSpring", 0, 1e7f);
    t.frontDamper = r.number(s, "suspension", "frontDamper", 0, 1e7f);
    t.rearSpring = r.number(s, "suspension", "rearSpring", 0, 1e7f);
    t.rearDamper = r.number(s, "suspension", "rearDamper", 0, 1e7f);

    const DataValue& e = r.object(root, "", "engine");
    t.numOfGears = r.integer(e, "engine", "numOfGears", 1, 20);
    t.currentGear = r.integer(e, "engine", "currentGear", 0, 20);
    t.topSpeed = r.number(e, "engine", "topSpeed", 0, 1000);
    t.reversingSpeed = r.number(e, "engine", "reversingSpeed", 0, 100);
    t.accelerationCurve = r.curve(e, "engine", "accelerationCurve");
    t.torquereal = r.number(e, "engine", "torquereal", 0, 1e6f);
    t.topkmh = r.number(e, "engine", "topkmh", 0, 10000);
    t.wheelieup = r.integer(e, "engine", "wheelieup", -1000, 1000);

    const DataValue& f = r.object(root, "", "friction");
    t.fFriction = r.vec<2>(f, "friction", "front", 0, 10);
    t.rFriction = r.vec<2>(f, "friction", "rear", 0, 10);
    // Either part may be 0 alone; as neither can be negative, only a pair of zeros fails.
    if (t.fFriction.x + t.fFriction.y <= 0) throw Invalid("friction.front", "static plus dynamic friction must be above 0");
    if (t.rFriction.x + t.rFriction.y <= 0) throw Invalid("friction.rear", "static plus dynamic friction must be above 0");

    const DataValue& st = r.object(root, "", "steering");
    t.steerAngle = r.curve(st, "steering", "steerAngle");
    t.leanCurve = r.curve(st, "steering", "leanCurve");
    t.steerControls = r.vec<2>(st, "steering", "steerControls", 0, 100);
    t.axisAngle = r.number(st, "steering", "axisAngle", -90, 90);
    t.stuntMode = r.boolean(st, "steering", "stuntMode");
    t.groundConformity = r.boolean(st, "steering", "groundConformity");

    // The one optional section. Without it t.look stays as VehicleTuning initialises it; once
    // present, all four of its fields are required.
    if (root.find("look")) {
        const DataValue& l = r.object(root, "", "look");
        static const std::pair<const char*, VehicleLook::Style> styles[] = {
            {"dirt", VehicleLook::Style::Dirt},   {"electric", VehicleLook::Style::Electric},
            {"street", VehicleLook::Style::Street}, {"sport", VehicleLook::Style::Sport},
            {"scooter", VehicleLook::Style::Scooter}, {"mini", VehicleLook::Style::Mini}};
        const std::string style = r.text(l, "look", "style");
        // The match is exact, including case, so "Dirt" is refused. A new style needs a row in the
        // table and a mention in the message below.
        auto it = std::find_if(std::begin(styles), std::end(styles), [&](const auto& s) { return style == s.first; });
        if (it == std::end(styles))
            throw Invalid("look.style", "is \"" + style + "\", expected dirt, electric, street, sport, scooter or mini");
        t.look.style = it->second;
        t.look.trim = r.vec<4>(l, "look", "trim", 0, 1);
        t.look.seatHeight = r.number(l, "look", "seatHeight", 0.3f, 1.5f);
        t.look.barHeight = r.number(l, "look", "barHeight", 0.3f, 1.6f);
        // Uses the radii from the wheels section, which must therefore be read before this one. A
        // larger radius of 0.35 puts the wheel top at 0.7, so a seatHeight of 0.65 fails here
        // though it is within its own range.
        const float wheelTop = 2 * std::max(t.frontRadius, t.rearRadius);
        if (t.look.seatHeight <= wheelTop) throw Invalid("look.seatHeight", "the seat must sit above the wheels");
    }
    return t;
}

}  // namespace

std::optional<VehicleTuning> loadVehicleTuning(const std::filesystem::path& file, const VehicleKind& kind,
                                               std::string& error) {
    DataValue root;
    std::string why;
    // A file that can't be loaded has no field to blame, so "(file)" stands in its place, as it
    // does in read when the root isn't an object.
    if (!loadDataFile(file, root, why)) {
        error = file.string() + ": (file): " + why;
        return std::nullopt;
    }
    try {
        return read(root, kind);
    } catch (const Invalid& e) {
        error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<VehicleTuning> loadVehicleTuningFor(const VehicleKind& kind, std::string& error) {
    return loadVehicleTuning(contentPath("vehicles/" + std::string(kind.tuningFile)), kind, error);
}

}  // namespace dl
