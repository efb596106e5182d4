#include "content/vehicle/VehicleTuning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "content/common/ContentPaths.h"
#include "content/common/DataFields.h"
#include "platform/engine/DataFile.h"

namespace dl {

namespace {

std::string fmt(double f) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", f);
    return b;
}

using data::Invalid;

class Reader {
public:
    explicit Reader(const DataValue& root) : root_(root) {}

    const DataValue& need(const DataValue& obj, const std::string& path, const std::string& key) const {
        const DataValue* v = obj.find(key);
        if (!v) throw Invalid(join(path, key), "missing");
        return *v;
    }
    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    float number(const DataValue& obj, const std::string& path, const std::string& key, float min, float max) const {
        const DataValue& v = need(obj, path, key);
        return checkNumber(v, join(path, key), min, max);
    }
    static float checkNumber(const DataValue& v, const std::string& field, float min, float max) {
        if (!v.isNumber() || !std::isfinite(v.number)) throw Invalid(field, "must be a number");
        if (v.number < min || v.number > max)
            throw Invalid(field, "must be between " + fmt(min) + " and " + fmt(max) + ", is " + fmt(v.number));
        return static_cast<float>(v.number);
    }
    int integer(const DataValue& obj, const std::string& path, const std::string& key, int min, int max) const {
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
    glm::vec<N, float> vec(const DataValue& obj, const std::string& path, const std::string& key, float min,
                           float max) const {
        const DataValue& v = need(obj, path, key);
        const std::string field = join(path, key);
        if (!v.isArray() || v.items.size() != N)
            throw Invalid(field, "must be a list of " + std::to_string(N) + " numbers");
        glm::vec<N, float> out;
        for (int i = 0; i < N; ++i) out[i] = checkNumber(v.items[i], field + "[" + std::to_string(i) + "]", min, max);
        return out;
    }
    // A curve: a list of keys [time, value] or [time, value, inTangent, outTangent], times rising.
    struct Span {
        float min, max;
    };
    Curve curve(const DataValue& obj, const std::string& path, const std::string& key, Span times, Span values) const {
        const DataValue& v = need(obj, path, key);
        const std::string field = join(path, key);
        if (!v.isArray() || v.items.empty()) throw Invalid(field, "must be a non-empty list of keys");
        std::vector<Keyframe> keys;
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            const DataValue& k = v.items[i];
            const std::string kf = field + "[" + std::to_string(i) + "]";
            if (!k.isArray() || (k.items.size() != 2 && k.items.size() != 4))
                throw Invalid(kf, "a key is [time, value] or [time, value, inTangent, outTangent]");
            Keyframe key{};
            key.time = checkNumber(k.items[0], kf + "[0]", times.min, times.max);
            key.value = checkNumber(k.items[1], kf + "[1]", values.min, values.max);
            if (k.items.size() == 4) {
                // Steep enough for any step a curve of these spans needs.
                key.inTangent = checkNumber(k.items[2], kf + "[2]", -1e4f, 1e4f);
                key.outTangent = checkNumber(k.items[3], kf + "[3]", -1e4f, 1e4f);
            }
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
    const DataValue& root_;
};

// Peak |value| of a curve over [from, to], sampled: Hermite segments can overshoot their keys.
float peak(const Curve& c, float from, float to) {
    float m = 0;
    for (int i = 0; i <= 100; ++i)
        m = std::max(m, std::abs(c.evaluate(from + (to - from) * static_cast<float>(i) / 100)));
    return m;
}

// Every range below is one a real vehicle of this game's sizes could have; a value outside it is
// a typo or a broken file, and refusing it keeps the ride from flying off at absurd speeds.
VehicleTuning read(const DataValue& root, const VehicleKind& kind) {
    if (!root.isObject()) throw Invalid("(file)", "must be a JSON object");
    Reader r(root);
    VehicleTuning t;
    t.kind = r.text(root, "", "kind");
    if (t.kind != kind.caption)
        throw Invalid("kind", "is \"" + t.kind + "\", expected \"" + std::string(kind.caption) + "\"");
    t.layout = kind.layout;
    t.color = r.vec<4>(root, "", "color", 0, 1);  // RGBA

    const DataValue& body = r.object(root, "", "body");
    t.mass = r.number(body, "body", "mass", 10, 1000);         // kg: a pit bike's frame to a loaded quad
    t.drag = r.number(body, "body", "drag", 0, 2);             // linear drag per second
    t.boxSize = r.vec<3>(body, "body", "boxSize", 0.05f, 3);   // m
    t.boxCenter = r.vec<3>(body, "body", "boxCenter", -3, 3);  // m from the root

    const DataValue& w = r.object(root, "", "wheels");
    // The sideways damping only acts within 0.5 of the ground, so a wheel must be smaller.
    t.frontRadius = r.number(w, "wheels", "frontRadius", 0.05f, 0.49f);  // m
    t.rearRadius = r.number(w, "wheels", "rearRadius", 0.05f, 0.49f);    // m
    t.wheelMass = r.number(w, "wheels", "mass", 0.5f, 50);               // kg per wheel
    t.wheelAngularDrag = r.number(w, "wheels", "angularDrag", 0, 10);    // per second
    t.frontZ = r.number(w, "wheels", "frontZ", 0, 3);                    // m ahead of the root
    t.rearZ = r.number(w, "wheels", "rearZ", -3, 0);                     // m behind it
    t.frontTrack = r.number(w, "wheels", "frontTrack", 0, 2.5f);         // m between front wheels
    t.rearTrack = r.number(w, "wheels", "rearTrack", 0, 2.5f);           // m between rear wheels
    if (t.layout != RigLayout::Bike && t.frontTrack <= 2 * t.frontRadius)
        throw Invalid("wheels.frontTrack", "two front wheels need a track wider than a wheel");
    if (t.boxCenter.y - t.boxSize.y / 2 <= 2 * std::max(t.frontRadius, t.rearRadius) - 0.001f &&
        t.layout == RigLayout::Bike)
        throw Invalid("body.boxCenter", "the body's box must sit above the wheels");

    const DataValue& s = r.object(root, "", "suspension");
    t.suspension = r.boolean(s, "suspension", "bodies");
    t.enable = r.boolean(s, "suspension", "enable");
    t.frontSpring = r.number(s, "suspension", "frontSpring", 0, 100000);        // N/m
    t.frontDamper = r.number(s, "suspension", "frontDamper", 0, 10000);         // N s/m
    t.rearSpring = r.number(s, "suspension", "rearSpring", 0, 100000);          // N m/rad
    t.rearDamper = r.number(s, "suspension", "rearDamper", 0, 10000);           // N m s/rad
    t.rearPreload = r.number(s, "suspension", "rearPreload", -20, 20);          // degrees open
    t.rearStop = r.number(s, "suspension", "rearStop", 0, 60);                  // degrees into the stroke
    t.rearStopSpring = r.number(s, "suspension", "rearStopSpring", 0, 200000);  // N m/rad

    const DataValue& e = r.object(root, "", "engine");
    t.numOfGears = r.integer(e, "engine", "numOfGears", 1, 20);  // also each band's width in m/s
    t.currentGear = r.integer(e, "engine", "currentGear", 0, 20);
    t.topSpeed = r.number(e, "engine", "topSpeed", 0, 150);             // m/s
    t.reversingSpeed = r.number(e, "engine", "reversingSpeed", 0, 10);  // m/s
    // Force factor by gear ratio (0..1) and by the drive axis (-1..1 when braking).
    t.accelerationCurve = r.curve(e, "engine", "accelerationCurve", {-1, 1}, {0, 2000});
    t.torquereal = r.number(e, "engine", "torquereal", 0, 1000);  // N m on the rear wheel
    t.topkmh = r.number(e, "engine", "topkmh", 0, 600);           // speed readout (m/s x 4) of the cut
    t.wheelieup = r.integer(e, "engine", "wheelieup", -50, 50);   // wheelie impulse factor
    // The drive and brake forces act on the body alone: more than 5 g on it is no vehicle.
    const float maxForce = 50 * t.mass;
    if (const float f = peak(t.accelerationCurve, 0, 1) * t.torquereal; f > maxForce)
        throw Invalid("engine.torquereal", "drives the " + fmt(t.mass) + " kg body with " + fmt(f) + " N, more than " +
                                               fmt(maxForce) + " (5 g)");
    if (const float f = peak(t.accelerationCurve, -1, 1) * 2; f > maxForce)
        throw Invalid("engine.accelerationCurve", "brakes the " + fmt(t.mass) + " kg body with " + fmt(f) +
                                                      " N, more than " + fmt(maxForce) + " (5 g)");

    const DataValue& f = r.object(root, "", "friction");
    t.fFriction = r.vec<2>(f, "friction", "front", 0, 3);  // static, dynamic
    t.rFriction = r.vec<2>(f, "friction", "rear", 0, 3);
    if (t.fFriction.x + t.fFriction.y <= 0)
        throw Invalid("friction.front", "static plus dynamic friction must be above 0");
    if (t.rFriction.x + t.rFriction.y <= 0)
        throw Invalid("friction.rear", "static plus dynamic friction must be above 0");

    const DataValue& st = r.object(root, "", "steering");
    t.steerAngle = r.curve(st, "steering", "steerAngle", {0, 150}, {0, 70});  // degrees by speed in m/s
    t.leanCurve = r.curve(st, "steering", "leanCurve", {-1, 1}, {-75, 75});   // degrees by lean input
    t.steerControls = r.vec<2>(st, "steering", "steerControls", 0, 50);       // axis rise, return per second
    t.axisAngle = r.number(st, "steering", "axisAngle", -45, 45);             // handlebar roll, degrees
    t.stuntMode = r.boolean(st, "steering", "stuntMode");
    t.groundConformity = r.boolean(st, "steering", "groundConformity");

    if (root.find("look")) {
        const DataValue& l = r.object(root, "", "look");
        static const std::pair<const char*, TunedLook::Style> styles[] = {
            {"dirt", TunedLook::Style::Dirt},       {"electric", TunedLook::Style::Electric},
            {"street", TunedLook::Style::Street},   {"sport", TunedLook::Style::Sport},
            {"scooter", TunedLook::Style::Scooter}, {"mini", TunedLook::Style::Mini}};
        const std::string style = r.text(l, "look", "style");
        auto it = std::find_if(std::begin(styles), std::end(styles), [&](const auto& s) { return style == s.first; });
        if (it == std::end(styles))
            throw Invalid("look.style",
                          "is \"" + style + "\", expected dirt, electric, street, sport, scooter or mini");
        t.look.style = it->second;
        t.look.trim = r.vec<4>(l, "look", "trim", 0, 1);
        t.look.seatHeight = r.number(l, "look", "seatHeight", 0.3f, 1.5f);
        t.look.barHeight = r.number(l, "look", "barHeight", 0.3f, 1.6f);
        const float wheelTop = 2 * std::max(t.frontRadius, t.rearRadius);
        if (t.look.seatHeight <= wheelTop) throw Invalid("look.seatHeight", "the seat must sit above the wheels");
    }
    return t;
}

}  // namespace

std::optional<VehicleTuning> loadVehicleTuning(const std::filesystem::path& file, const VehicleKind& kind,
                                               std::string& error) {
    return data::readFile(file, error, [&](const DataValue& root) { return read(root, kind); });
}

std::optional<VehicleTuning> loadVehicleTuningFor(const VehicleKind& kind, std::string& error) {
    // A room builds a copy of a kind for every player; each file is read once, and again only
    // when it has been written since (a rewritten file has another time or size).
    struct Read {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        std::optional<VehicleTuning> tuning;
        std::string error;
    };
    static std::mutex lock;
    static std::map<std::pair<std::string, std::string>, Read> reads;
    const auto file = contentPath("vehicles/" + std::string(kind.tuningFile));
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(file, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(file, ec);
    if (ec) return loadVehicleTuning(file, kind, error);
    std::lock_guard<std::mutex> guard(lock);
    auto [it, fresh] = reads.try_emplace({file.string(), std::string(kind.caption)});
    Read& r = it->second;
    if (fresh || r.time != time || r.size != size) {
        r.time = time;
        r.size = size;
        r.error.clear();
        r.tuning = loadVehicleTuning(file, kind, r.error);
    }
    if (!r.tuning) error = r.error;
    return r.tuning;
}

}  // namespace dl
