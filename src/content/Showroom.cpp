/*
 * Fills a preview stand with a model for the leading catalogue rows and a rider beside them, and
 * ties the options panels to the same rows. Each model is assembled from a cached look file, then
 * gets the appearance components whose named nodes or material slots it really has. The catalogue,
 * the menubikModels list and the panel table are matched by row index, so their orders must agree.
 * The result holds plain pointers into a tree that the caller's parent node owns, and they last no
 * longer than that tree.
 */
#include "content/Showroom.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "content/ContentPaths.h"
#include "content/GaragePickers.h"
#include "content/Rider.h"
#include "content/VehicleCatalogue.h"
#include "content/VehicleLook.h"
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
// The position is the catalogue row: 0 is smx, 2 stunt, 3 scooter, 4 quad, 5 pit bike, 6 sport and
// 17 the kart. A row inserted in the middle of the catalogue needs an entry inserted here at the
// same place, or the later kinds open the wrong panel.
constexpr std::array<std::pair<PanelField, PickerPanel>, 18> kPanels{{
    {&optbik::options, &GaragePickers::options},   {nullptr, nullptr},
    {&optbik::stuntopt, &GaragePickers::stuntopt}, {&optbik::scutopt, &GaragePickers::scutopt},
    {&optbik::quadopt, &GaragePickers::quadopt},   {&optbik::pitbopt, &GaragePickers::pitbopt},
    {&optbik::sporopt, &GaragePickers::sporopt},   {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {&optbik::kartopt, &GaragePickers::kartopt},
}};

// A kind's look file is its caption in lower case with dashes for spaces ("PIT BIKE": pit-bike).
std::string lookName(std::string_view caption) {
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char may hold.
    std::string s;
    for (char c : caption) s += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Returns the look for a caption, or null when its file is missing or does not load. The pointer
// stays good for the rest of the run, because map nodes do not move and nothing is erased from the
// cache.
const VehicleLook* lookFor(std::string_view caption) {
    static std::map<std::string, std::optional<VehicleLook>> cache;
    const std::string name = lookName(caption);
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::optional<VehicleLook> look;
        // A missing file is a normal case and stays silent; a file that exists but fails to load
        // is logged.
        const auto file = contentPath("looks/" + name + ".json");
        if (std::filesystem::exists(file)) {
            std::string error;
            look = loadVehicleLook(file, error);
            if (!look) log::error(error);
        }
        // An empty result is stored too, so a missing or broken file is looked for once and its
        // error is not logged again for the next caller.
        it = cache.emplace(name, std::move(look)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// The match is exact and in capitals; a caption that is not in the table gives plain white instead
// of an error.
Vec4 colourOf(std::string_view caption) {
    static const std::map<std::string_view, Vec4> colours{
        {"RED", {0.82f, 0.1f, 0.08f, 1}},     {"BLUE", {0.1f, 0.3f, 0.85f, 1}},   {"GREEN", {0.1f, 0.62f, 0.2f, 1}},
        {"YELLOW", {1, 0.8f, 0.05f, 1}},      {"BLACK", {0.06f, 0.06f, 0.07f, 1}}, {"WHITE", {0.93f, 0.93f, 0.92f, 1}},
        {"ORANGE", {0.98f, 0.45f, 0.05f, 1}}, {"PURPLE", {0.45f, 0.15f, 0.7f, 1}}, {"PINK", {1, 0.45f, 0.7f, 1}},
        {"CUSTOM", {1, 1, 1, 1}},
    };
    auto it = colours.find(caption);
    return it == colours.end() ? Vec4{1, 1, 1, 1} : it->second;
}

// Finds a material by its slot name on the node or below it, empty if there is none. The handle is
// shared with the mesh, so a colour set through it shows on whatever else draws with that
// material.
MaterialPtr materialOfSlot(Node& root, const std::string& slot) {
    MaterialPtr found;
    root.visitMutable([&](Node& n) {
        // The inner loop does not break, so if one renderer holds two slots of the same name the
        // later one is taken.
        if (auto* r = n.getComponent<MeshRenderer>())
            for (const MaterialPtr& m : r->sharedMaterials)
                if (m && m->name == slot) found = m;
        return !found;
    });
    return found;
}

// The appliers the model's look has parts for.
void dress(Node& model) {
    // The lookups give null for a part the model lacks, and each group below is skipped unless it
    // is complete. The components therefore never start with half of their parts.
    Node* moto = model.findDescendant("moto");
    Node* motocc = model.findDescendant("motocc");
    Node* face = model.findDescendant("face");
    Node* facecc = model.findDescendant("facecc");
    Node* susp = model.findDescendant("susp");
    if (moto && motocc && face && facecc && susp) {
        auto* c = model.addComponent<colores>();
        c->moto = moto, c->motocc = motocc, c->face = face, c->facecc = facecc, c->susp = susp;
        // The addresses of the seven fields are put in an array so that the index from slotOf can
        // choose the field to fill. It has to lie between 0 and 6.
        MaterialPtr* mats[] = {&c->mat1, &c->mat2, &c->mat3, &c->mat4, &c->mat5, &c->mat6, &c->mat7};
        // The node named moto must carry a MeshRenderer with a material, since that material is
        // the pattern for the paints.
        const MaterialPtr base = moto->getComponent<MeshRenderer>()->sharedMaterial();
        for (std::size_t set = 0; set < captions::paint.size(); ++set) {
            // A copy for each paint, because setting the colour on the shared base would tint the
            // model and the other paints with it.
            auto m = std::make_shared<Material>(*base);
            m->setColor("_Color", colourOf(captions::paint[set]));
            *mats[slotOf(colores::paintSlots, static_cast<int>(set))] = m;
        }
    }
    Node* fmx = model.findDescendant("fmx");
    Node* bmx = model.findDescendant("bmx");
    Node* fsm = model.findDescendant("fsm");
    Node* bsm = model.findDescendant("bsm");
    if (fmx && bmx && fsm && bsm) {
        auto* r = model.addComponent<ruedas>();
        r->fmx = fmx, r->bmx = bmx, r->fsm = fsm, r->bsm = bsm;
    }
    // These are the model's own materials, not copies, so stuntcolor works on what the meshes
    // already show.
    MaterialPtr llanta = materialOfSlot(model, "llanta"), chasis = materialOfSlot(model, "chasis");
    MaterialPtr pt2s = materialOfSlot(model, "pt2s"), pt3s = materialOfSlot(model, "pt3s"), pt4s = materialOfSlot(model, "pt4s");
    if (llanta && chasis && pt2s && pt3s && pt4s) {
        auto* s = model.addComponent<stuntcolor>();
        s->llanta = llanta, s->chasis = chasis, s->pt2s = pt2s, s->pt3s = pt3s, s->pt4s = pt4s;
        Vec4* colours[] = {&s->stuntcolor1, &s->stuntcolor2, &s->stuntcolor3, &s->stuntcolor4,
                           &s->stuntcolor5, &s->stuntcolor6, &s->stuntcolor7, &s->stuntcolor8};
        // The two lists share the eight colours but disagree on the last three; the plastics win,
        // so the first look (black frame, white plastics) is the one both captions name.
        for (std::size_t v = 0; v < captions::stuntFrame.size(); ++v)
            *colours[slotOf(stuntcolor::frameSlots, static_cast<int>(v))] = colourOf(captions::stuntFrame[v]);
        // This loop has to stay after the frame loop: both write into the same eight fields and
        // the later write is the one that remains.
        for (std::size_t v = 0; v < captions::stuntPlastics.size(); ++v)
            *colours[slotOf(stuntcolor::plasticsSlots, static_cast<int>(v))] = colourOf(captions::stuntPlastics[v]);
    }
}

// Gives the rider the helmet and glove components. The lens, the peak and the glove are each
// optional, and one that is missing leaves its fields unset or null.
void dressRider(Node& rider) {
    auto* h = rider.addComponent<helmetcol>();
    h->casco = rider.findDescendant("Helmet");
    if (Node* lens = rider.findDescendant("GoggleLens")) h->glass = lens->getComponent<MeshRenderer>()->sharedMaterial();
    const Vec4 goggles[] = {{0.15f, 0.15f, 0.17f, 1}, {0.2f, 0.45f, 1, 1}, {1, 0.72f, 0.15f, 1}};  // SMOKE, BLUE, GOLD
    h->glasscol1 = goggles[0], h->glasscol2 = goggles[1], h->glasscol3 = goggles[2];
    if (Node* peak = rider.findDescendant("Peak")) {
        h->rendreal = peak->getComponent<MeshRenderer>();
        // The original material is kept as the normal choice and the dark one is a copy, so both
        // remain available to switch between.
        h->matnor = h->rendreal->sharedMaterial();
        h->matfox = std::make_shared<Material>(*h->matnor);
        h->matfox->setColor("_Color", {0.05f, 0.05f, 0.05f, 1});
    }
    auto* g = rider.addComponent<glovescolor>();
    Node* glove = rider.findDescendant("Glove");
    g->riderrender = glove ? glove->getComponent<MeshRenderer>() : nullptr;
    // The black and white gloves are tinted copies; glnone keeps the material the glove was built
    // with.
    if (g->riderrender) {
        g->glnone = g->riderrender->sharedMaterial();
        g->gblack = std::make_shared<Material>(*g->glnone);
        g->gblack->setColor("_Color", colourOf("BLACK"));
        g->gwhite = std::make_shared<Material>(*g->glnone);
        g->gwhite->setColor("_Color", colourOf("WHITE"));
    }
}

}  // namespace

// Builds the whole stand detached from the scene and adds it to the parent at the end, when the
// switch is filled in.
Showroom buildShowroom(Node& parent) {
    Showroom out;
    auto owned = Node::create("Showroom");
    auto* sw = owned->addComponent<menubik>();
    const auto& rows = vehicleCatalogue();
    // Bounded by both lists, so a catalogue row beyond the switch's fields gets no model.
    for (std::size_t i = 0; i < rows.size() && i < std::size(menubikModels); ++i) {
        const VehicleKind& kind = rows[i];
        // The nearest look for a kind without its own: the dirt bike's, all of them being bikes.
        const VehicleLook* look = lookFor(kind.caption);
        if (!look) look = lookFor(kinds::smx);
        std::string error;
        std::unique_ptr<Node> model = look ? buildStandingLook(*look, std::string(menubikModels[i].name), error) : nullptr;
        if (!model) {
            // The error is empty when no look was found at all; lookFor has by then logged a file
            // that failed to load.
            if (!error.empty()) log::error(error);
            model = Node::create(std::string(menubikModels[i].name));  // an empty stand keeps the switch whole
        }
        dress(*model);
        // The first row alone starts visible, so the models do not stand inside one another.
        model->setActive(i == 0);
        // The address is taken before the move below. Moving the unique_ptr hands over ownership
        // but leaves the node where it is.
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

// Copies the picker panels into the switch and records which field belongs to which caption. Row
// 17, for example, sets kartopt and pairs it with the kart's caption. Call it once per switch,
// since kindFields is appended to and not cleared.
void wireOptionsSwitch(optbik& panels, const GaragePickers& pickers) {
    const auto& rows = vehicleCatalogue();
    for (std::size_t i = 0; i < rows.size() && i < kPanels.size(); ++i) {
        const auto [field, panel] = kPanels[i];
        // A kind without options gets no kindFields entry either.
        if (!field) continue;
        panels.*field = pickers.*panel;
        panels.kindFields.emplace_back(rows[i].caption, field);
    }
}

}  // namespace dl
