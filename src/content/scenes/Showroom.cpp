#include "content/scenes/Showroom.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "content/common/ContentPaths.h"
#include "content/common/Shapes.h"
#include "content/scenes/GaragePickers.h"
#include "content/vehicle/Rider.h"
#include "content/vehicle/VehicleCatalogue.h"
#include "content/vehicle/VehicleLook.h"
#include "content/vehicle/VehicleLookHookup.h"
#include "garage/AppearanceTables.h"
#include "garage/KindTable.h"
#include "garage/PickerCaptions.h"
#include "garage/colores.h"
#include "garage/glovescolor.h"
#include "garage/helmetcol.h"
#include "garage/menubik.h"
#include "garage/optbik.h"
#include "garage/ruedas.h"
#include "garage/stuntcolor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace dl {

namespace {

// Where the garage's pickers keep each options panel the switch shows.
constexpr std::pair<Ref<Node> optbik::*, Node * GaragePickers::*> kPanels[] = {
    {&optbik::options, &GaragePickers::options}, {&optbik::stuntopt, &GaragePickers::stuntopt},
    {&optbik::scutopt, &GaragePickers::scutopt}, {&optbik::quadopt, &GaragePickers::quadopt},
    {&optbik::pitbopt, &GaragePickers::pitbopt}, {&optbik::sporopt, &GaragePickers::sporopt},
    {&optbik::kartopt, &GaragePickers::kartopt},
};

}  // namespace

Showroom buildShowroom(Node& parent) {
    Showroom out;
    auto owned = Node::create("Showroom");
    owned->transform().setLocalPosition(kTurntableCentre);
    owned->transform().setLocalRotation(quatFromEuler(0, kShowroomHeading, 0));
    auto* sw = owned->addComponent<menubik>();
    // The turntable turns with the models; its deck sits a little proud of the floor, the models
    // on it.
    constexpr float deck = 0.04f;
    Node* table = owned->createChild("Turntable");
    shapes::part(*table, "Deck", Mesh::cylinder(kTurntableRadius, deck, 64), {0.07f, 0.075f, 0.085f, 1}, {0, deck / 2, 0}, {0, 0, 0})
        ->getComponent<MeshRenderer>()
        ->material()
        .setFloat("_Glossiness", 0.55f);
    shapes::part(*table, "Rim", Mesh::torus(kTurntableRadius, 0.03f, 64), {0.95f, 0.55f, 0.1f, 1}, {0, deck / 2, 0}, {0, 0, 0});
    shapes::part(*table, "Mark", Mesh::box({0.5f, 0.005f, 0.06f}), {0.95f, 0.55f, 0.1f, 1}, {0, deck, kTurntableRadius - 0.25f}, {0, 90, 0});
    for (std::size_t i = 0; i < kindTable.size(); ++i) {
        const KindRow& row = kindTable[i];
        const std::string name(row.model.name);
        const VehicleKind* kind = findVehicleKind(row.caption);
        // The nearest look for a kind without its own: the dirt bike's, all of them being bikes.
        const VehicleLook* look = kind ? vehicleLookOf(*kind) : nullptr;
        if (!look) look = vehicleLookOf(*findVehicleKind(kinds::smx));
        std::string error;
        std::unique_ptr<Node> model = look ? buildStandingLook(*look, name, error) : nullptr;
        if (!model) {
            if (!error.empty()) log::error(error);
            model = Node::create(name);  // an empty stand keeps the switch whole
        }
        if (look) dressVehicle(*model, *look);
        model->transform().setLocalPosition({0, deck, 0});
        model->setActive(i == 0);
        sw->*row.model.field = model.get();
        owned->addChild(std::move(model));
    }
    // The rider stands on the floor beside the turntable, not on it: the slider turns the vehicle.
    auto rider = buildRiderSkeleton(RiderLook{}, true);
    rider->setName("RiderModel");
    out.rider = rider.get();
    dressRider(*rider);
    out.models = sw;
    parent.addChild(std::move(owned));
    parent.addChild(std::move(rider));
    return out;
}

void buildGarageSet(Node& parent) {
    const std::filesystem::path file = contentPath("garage/showroom.json");
    std::string error;
    std::optional<VehicleLook> set = loadVehicleLook(file, error);
    std::unique_ptr<Node> built = set ? buildStandingLook(*set, "GarageSet", error) : nullptr;
    if (built) {
        parent.addChild(std::move(built));
    } else {
        log::error(error);
        shapes::part(*parent.createChild("GarageSet"), "GarageFloor", Mesh::box({16, 0.1f, 16}),
                     {0.3f, 0.31f, 0.33f, 1}, {0, -0.05f, 1}, {0, 0, 0});
    }
    // Three-point lighting on the turntable: the key (the one light with shadows, soft ones) high
    // at the camera's left, a cool fill from the right, a rim from behind that outlines vehicle and
    // rider against the wall; and the lamp's warm pool from above.
    struct Lamp {
        const char* name;
        Vec3 turn;
        Vec3 color;
        float intensity, range;
        Vec3 at;
    };
    const Lamp lamps[] = {
        {"KeyLight", {50, 35, 0}, {1, 0.95f, 0.86f}, 0.7f, 0, {}},
        {"FillLight", {15, -50, 0}, {0.7f, 0.8f, 1}, 0.16f, 0, {}},
        {"RimLight", {30, 160, 0}, {0.9f, 0.93f, 1}, 0.45f, 0, {}},
        {"LampLight", {90, 0, 0}, {1, 0.85f, 0.62f}, 0.7f, 3.6f, kTurntableCentre + Vec3{0, 2.4f, 0.2f}},
    };
    for (const Lamp& l : lamps) {
        Node* n = parent.createChild(l.name);
        n->transform().setPosition(l.at);
        n->transform().setRotation(quatFromEuler(l.turn));
        auto* light = n->addComponent<Light>();
        light->color = l.color;
        light->intensity = l.intensity;
        light->range = l.range;
        light->shadows = &l == lamps;
    }
}

void wireOptionsSwitch(optbik& panels, const GaragePickers& pickers) {
    for (const auto& [field, panel] : kPanels) panels.*field = pickers.*panel;
}

}  // namespace dl
