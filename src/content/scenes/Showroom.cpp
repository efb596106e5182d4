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

// The options panel of each catalogue row; null for a kind without options.
using PanelField = Ref<Node> optbik::*;
using PickerPanel = Node* GaragePickers::*;
constexpr std::array<std::pair<PanelField, PickerPanel>, 18> kPanels{{
    {&optbik::options, &GaragePickers::options},   {nullptr, nullptr},
    {&optbik::stuntopt, &GaragePickers::stuntopt}, {&optbik::scutopt, &GaragePickers::scutopt},
    {&optbik::quadopt, &GaragePickers::quadopt},   {&optbik::pitbopt, &GaragePickers::pitbopt},
    {&optbik::sporopt, &GaragePickers::sporopt},   {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {&optbik::kartopt, &GaragePickers::kartopt},
}};

}  // namespace

Showroom buildShowroom(Node& parent) {
    Showroom out;
    auto owned = Node::create("Showroom");
    auto* sw = owned->addComponent<menubik>();
    const auto& rows = vehicleCatalogue();
    for (std::size_t i = 0; i < rows.size() && i < std::size(menubikModels); ++i) {
        const VehicleKind& kind = rows[i];
        // The nearest look for a kind without its own: the dirt bike's, all of them being bikes.
        const VehicleLook* look = vehicleLookOf(kind);
        if (!look) look = vehicleLookOf(*findVehicleKind(kinds::smx));
        std::string error;
        std::unique_ptr<Node> model = look ? buildStandingLook(*look, std::string(menubikModels[i].name), error) : nullptr;
        if (!model) {
            if (!error.empty()) log::error(error);
            model = Node::create(std::string(menubikModels[i].name));  // an empty stand keeps the switch whole
        }
        if (look) dressVehicle(*model, *look);
        model->setActive(i == 0);
        sw->*menubikModels[i].field = model.get();
        sw->kindFields.emplace_back(kind.caption, menubikModels[i].field);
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
    const auto& rows = vehicleCatalogue();
    for (std::size_t i = 0; i < rows.size() && i < kPanels.size(); ++i) {
        const auto [field, panel] = kPanels[i];
        if (!field) continue;
        panels.*field = pickers.*panel;
        panels.kindFields.emplace_back(rows[i].caption, field);
    }
}

}  // namespace dl
