/*
 * Turns a catalogue row into a vehicle's node tree: the kind's tuning is loaded, the rig is built
 * from it, and the World's hooks then run on the parts. A template puts off that work until it is
 * called with a World. Hooks run once, during the build, so one added later does not reach
 * vehicles that already exist.
 */
#include "content/vehicle/VehicleTemplates.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace dl {

VehicleHooks& vehicleHooks(World& world) {
    if (auto* h = world.service<VehicleHooks>()) return *h;
    return *world.ownService(std::make_unique<VehicleHooks>());
}

const std::vector<std::string>& vehicleKinds() {
    static const std::vector<std::string> built = [] {
        std::vector<std::string> out;
        for (const VehicleKind& k : vehicleCatalogue())
            if (k.buildable()) out.emplace_back(k.caption);
        return out;
    }();
    return built;
}

namespace {

std::unique_ptr<Node> build(World& world, const VehicleKind& kind, bool networked) {
    std::string error;
    auto tuning = loadVehicleTuningFor(kind, error);
    if (!tuning) {
        log::error("vehicle \"" + std::string(kind.caption) + "\" not built: " + error);
        return nullptr;
    }
    VehicleParts parts;
    parts.kind = &kind;
    parts.networked = networked;
    auto root = buildVehicleRig(world, *tuning, parts);
    // `tuning` is a local, so a hook may read it here but must not keep a pointer to it.
    vehicleHooks(world).run(world, parts);
    return root;
}

}  // namespace

std::unique_ptr<Node> buildVehicle(World& world, const VehicleKind& kind) { return build(world, kind, false); }

std::unique_ptr<Node> buildNetworkedVehicle(World& world, const VehicleKind& kind) { return build(world, kind, true); }

Template vehicleTemplate(const VehicleKind& kind) {
    if (!kind.buildable()) return Template{std::string(kind.caption), {}};
    // The row is captured by reference and must outlive the template.
    return Template{std::string(kind.caption), [&kind](World& w) { return kind.build(w, kind); }};
}

Template vehicleTemplate(const std::string& caption) {
    if (const VehicleKind* k = findVehicleKind(caption)) return vehicleTemplate(*k);
    return Template{caption, {}};
}

}  // namespace dl
