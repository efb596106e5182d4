#include "content/scenes/Showroom.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "content/common/ContentPaths.h"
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
    auto* sw = owned->addComponent<menubik>();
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
        model->setActive(i == 0);
        sw->*row.model.field = model.get();
        owned->addChild(std::move(model));
    }
    // The rider stands beside the vehicle, facing the camera's side.
    auto rider = buildRiderSkeleton(RiderLook{}, true);
    rider->setName("RiderModel");
    out.rider = rider.get();
    dressRider(*rider);
    owned->addChild(std::move(rider));
    out.models = sw;
    parent.addChild(std::move(owned));
    return out;
}

void wireOptionsSwitch(optbik& panels, const GaragePickers& pickers) {
    for (const auto& [field, panel] : kPanels) panels.*field = pickers.*panel;
}

}  // namespace dl
