/*
 * Puts a vehicle kind's look on its rig and then adds the components that recolour it and its
 * rider. hangKindLook loads the look through a per-file cache, collects the rig's nodes as named
 * anchors and builds the parts on them; dressFromProfile runs later, because the appliers are
 * wired to those parts by name. The dressing code is written once as templates over a family type,
 * so the garage and online appliers get identical wiring. Loaded looks, swap materials and glove
 * materials live in function statics and are shared between vehicles, so a change to one of them
 * shows on everything that uses it.
 */
#include "content/vehicle/VehicleLookHookup.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "content/common/ContentPaths.h"
#include "content/vehicle/LookFit.h"
#include "content/vehicle/RiderAnchors.h"
#include "content/vehicle/VehicleLook.h"
#include "content/vehicle/VehicleTemplates.h"
#include "garage/colores.h"
#include "garage/glovescolor.h"
#include "garage/helmetcol.h"
#include "garage/kartcolor.h"
#include "garage/pitbikecolor.h"
#include "garage/quadcolor.h"
#include "garage/ruedas.h"
#include "garage/scootercolor.h"
#include "garage/sportcolor.h"
#include "garage/stuntcolor.h"
#include "online/coloresonline.h"
#include "online/glovesonline.h"
#include "online/kartcoloronline.h"
#include "online/onlinehelmet.h"
#include "online/onlinesport.h"
#include "online/pitbikeonline.h"
#include "online/quadonline.h"
#include "online/ruedasonline.h"
#include "online/scooteronlinecolor.h"
#include "online/stuntonlinecolor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/MotoController.h"

namespace dl {

namespace {

// The two families of appliers: the garage's read the profile, their online twins the owner's
// record; each twin derives from its garage applier, so one wiring serves both.
struct FromProfile {
    using Paint = colores;
    using Tyres = ruedas;
    using Kart = kartcolor;
    using PitBike = pitbikecolor;
    using Quad = quadcolor;
    using Sport = sportcolor;
    using Scooter = scootercolor;
    using Stunt = stuntcolor;
    using Helmet = helmetcol;
    using Gloves = glovescolor;
};
// The alias names must match those of FromProfile one for one, since the templates below reach the
// appliers only as F::Paint, F::Tyres and so on. A new applier needs an alias in both structs.
struct FromOwnerRecord {
    using Paint = coloresonline;
    using Tyres = ruedasonline;
    using Kart = kartcoloronline;
    using PitBike = pitbikeonline;
    using Quad = quadonline;
    using Sport = onlinesport;
    using Scooter = scooteronlinecolor;
    using Stunt = stuntonlinecolor;
    using Helmet = onlinehelmet;
    using Gloves = glovesonline;
};

// Option i of a picker fills the colour field its slot table names for i.
template <std::size_t N, std::size_t M>
void fillColours(const std::array<NamedColour, N>& options, const std::array<int, M>& slots,
                 std::initializer_list<Vec4*> fields) {
    // The position in the list is the slot number: with slots {2, 0, 1}, option 0 lands in the
    // third field, option 1 in the first and option 2 in the second. The shorter array ends the
    // loop, and a field no slot names keeps its value. Every slot used must be below the number of
    // fields listed, as nothing checks it here.
    for (std::size_t i = 0; i < N && i < M; ++i) *fields.begin()[slots[i]] = options[i].rgba();
}

// Copies the base, so recolouring the result leaves the part's own material as it was. With no
// base it starts from a default Material, and the caller still gets a usable one.
MaterialPtr paintLike(const MaterialPtr& base, const std::string& name, const Vec4& colour) {
    auto m = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
    m->name = name;
    m->setColor(colour);
    return m;
}

// Lets a null node through as a null renderer, so a findDescendant that found nothing can be
// passed straight in.
MeshRenderer* rendererOf(Node* n) { return n ? n->getComponent<MeshRenderer>() : nullptr; }

// A material one vehicle's parts share, found by its slot's name.
MaterialPtr vehicleMaterial(Node& root, const std::string& name) {
    // Returns the very pointer a renderer holds, so tinting it recolours the parts that share it.
    // The first match is enough because a slot shared per vehicle is one material for all its
    // parts. The parts must already be built when this runs.
    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>(true))
        for (const MaterialPtr& m : r->sharedMaterials)
            if (m && m->name == name) return m;
    // No renderer under this root draws with a material of that name.
    return nullptr;
}

// Whole materials an applier swaps in, made once per look from the part's own material (so they
// keep its gloss) and shared by every vehicle of that look. Option i fills the material its slot
// table names for i, named "mat<n>" after it.
template <std::size_t N, std::size_t M>
const std::vector<MaterialPtr>& swapSet(const VehicleLook& look, const char* part,
                                        const std::array<NamedColour, N>& options, const std::array<int, M>& slots,
                                        std::size_t count) {
    // These statics exist once per pair of array sizes, and both applier families reach the same
    // ones because F is not a template parameter here. The key holds the look's address, so a look
    // must stay where it is for as long as its set may be asked for; vehicleLookOf keeps its looks
    // that way.
    static std::mutex lock;
    static std::map<std::pair<const VehicleLook*, std::string>, std::vector<MaterialPtr>> made;
    std::lock_guard<std::mutex> guard(lock);
    // Inserting an empty entry first tells in one lookup whether the set has to be made.
    auto [it, fresh] = made.try_emplace({&look, part});
    if (fresh) {
        // The base is the part's first slot, so the part must name at least one and it must be in
        // the look's table, or at() throws. A look without the part gets colours on a default
        // material.
        MaterialPtr base;
        if (const LookPart* p = look.part(part)) base = look.slots.at(p->materials.front()).material;
        it->second.resize(count);
        for (std::size_t i = 0; i < N && i < M; ++i) {
            // Slots count from 0 and names from 1: an option with slot 2 fills it->second[2] and
            // is called "mat3". Each slot must be below count, and an entry no option names stays
            // null.
            const auto slot = std::size_t(slots[i]);
            it->second[slot] = paintLike(base, "mat" + std::to_string(slot + 1), options[i].rgba());
        }
    }
    // The reference stays good after the lock is released, because map entries do not move and a
    // finished set is not changed again.
    return it->second;
}

// Wires the paint applier to whole nodes rather than renderers, and gives it the materials it can
// swap in. The slot table is the garage applier's for both families, so the same option means the
// same colour offline and online.
template <class F>
void addColores(Node& root, const VehicleLook& look) {
    auto* c = root.addComponent<typename F::Paint>();
    c->moto = root.findDescendant("moto");
    c->motocc = root.findDescendant("motocc");
    c->face = root.findDescendant("face");
    c->facecc = root.findDescendant("facecc");
    c->susp = root.findDescendant("susp");
    // The 7 has to cover the highest index read on the next line, m[6].
    const auto& m = swapSet(look, "moto", paintColours, colores::paintSlots, 7);
    c->mat1 = m[0], c->mat2 = m[1], c->mat3 = m[2], c->mat4 = m[3], c->mat5 = m[4], c->mat6 = m[5], c->mat7 = m[6];
}

// Hands over both tyre sets as nodes, front and rear of each; hidden ones must be in the tree
// already to be found by name.
template <class F>
void addRuedas(Node& root) {
    auto* r = root.addComponent<typename F::Tyres>();
    r->fmx = root.findDescendant("fmx");
    r->bmx = root.findDescendant("bmx");
    r->fsm = root.findDescendant("fsm");
    r->bsm = root.findDescendant("bsm");
}

template <class F>
void addKartColour(Node& root, const VehicleLook& look) {
    auto* k = root.addComponent<typename F::Kart>();
    k->chasis = rendererOf(root.findDescendant("chasis"));
    // Four materials, matching mat1 to mat4; the set is cached under "chasis", apart from a set
    // made for another part.
    const auto& m = swapSet(look, "chasis", kartColours, kartcolor::bodySlots, 4);
    k->mat1 = m[0], k->mat2 = m[1], k->mat3 = m[2], k->mat4 = m[3];
}

template <class F>
void addPitBikeColour(Node& root) {
    auto* p = root.addComponent<typename F::PitBike>();
    p->depositopb = rendererOf(root.findDescendant("depositopb"));
    p->pl1pb = rendererOf(root.findDescendant("pl1pb"));
    p->pl2pb = rendererOf(root.findDescendant("pl2pb"));
    p->pl3pb = rendererOf(root.findDescendant("pl3pb"));
    p->nospb = rendererOf(root.findDescendant("nospb"));
    // The list order is the slot order: slot 0 is pbcolor1 and slot 4 is pbcolor5. Reordering it
    // would silently change which colour an option gives.
    fillColours(pitBikeColours, pitbikecolor::colourSlots,
                {&p->pbcolor1, &p->pbcolor2, &p->pbcolor3, &p->pbcolor4, &p->pbcolor5});
}

template <class F>
void addQuadColour(Node& root) {
    auto* q = root.addComponent<typename F::Quad>();
    q->qucol = rendererOf(root.findDescendant("qucol"));
    fillColours(
        quadColours, quadcolor::colourSlots,
        {&q->qadcolor1, &q->qadcolor2, &q->qadcolor3, &q->qadcolor4, &q->qadcolor5, &q->qadcolor6, &q->qadcolor7});
}

template <class F>
void addSportColour(Node& root) {
    auto* s = root.addComponent<typename F::Sport>();
    s->sporcolren = rendererOf(root.findDescendant("sporcolren"));
    fillColours(sportColours, sportcolor::colourSlots,
                {&s->sporcolor1, &s->sporcolor2, &s->sporcolor3, &s->sporcolor4, &s->sporcolor5, &s->sporcolor6,
                 &s->sporcolor7});
}

template <class F>
void addScooterColour(Node& root) {
    auto* s = root.addComponent<typename F::Scooter>();
    // The scooter is tinted by material and not by part, so these names are looked up among the
    // slots' materials, and several parts may change together.
    s->plastic3 = vehicleMaterial(root, "plastic3");
    s->plastic5 = vehicleMaterial(root, "plastic5");
    s->faro = vehicleMaterial(root, "faro");
    fillColours(scooterColours, scootercolor::colourSlots,
                {&s->stuntcolor1, &s->stuntcolor2, &s->stuntcolor3, &s->stuntcolor4, &s->stuntcolor5, &s->stuntcolor6,
                 &s->stuntcolor7});
}

template <class F>
void addStuntColour(Node& root) {
    auto* s = root.addComponent<typename F::Stunt>();
    s->llanta = vehicleMaterial(root, "llanta");
    s->chasis = vehicleMaterial(root, "chasis");
    s->pt2s = vehicleMaterial(root, "pt2s");
    s->pt3s = vehicleMaterial(root, "pt3s");
    s->pt4s = vehicleMaterial(root, "pt4s");
    fillColours(stuntColours, stuntcolor::frameSlots,
                {&s->stuntcolor1, &s->stuntcolor2, &s->stuntcolor3, &s->stuntcolor4, &s->stuntcolor5, &s->stuntcolor6,
                 &s->stuntcolor7, &s->stuntcolor8});
}

// True only when the look has every name; one missing part keeps the whole applier off, so it is
// not left with half its targets.
bool hasParts(const VehicleLook& look, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (!look.part(n)) return false;
    return true;
}

// The same test on the material table, for appliers that tint a shared material. A slot counts
// even if no part uses it.
bool hasSlots(const VehicleLook& look, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (!look.slots.count(n)) return false;
    return true;
}

MaterialPtr sharedMaterial(std::string name, const Vec4& colour) {
    return std::make_shared<Material>(std::move(name), colour);
}

template <class F>
void dressRiderWith(Node& riderRoot) {
    // Looked up by node name in the rider's skeleton; a missing node leaves the matching fields
    // null.
    Node* helmet = riderRoot.findDescendant("Helmet");
    // The peak is part of the shell and takes the helmet colour; the design is the stripe over it.
    Node* design = riderRoot.findDescendant("HelmetStripe");
    auto* h = riderRoot.addComponent<typename F::Helmet>();
    h->casco = helmet;
    h->rendreal = rendererOf(design);
    // The stripe's present material is kept as matnor, and matfox is a green copy of it, so both
    // have the same finish. Without a stripe renderer there is nothing to copy and both stay
    // unset.
    if (h->rendreal) {
        h->matnor = h->rendreal->sharedMaterial();
        h->matfox = paintLike(h->matnor, "RiderHelmetRox", {0.1f, 0.9f, 0.25f, 1});
    }
    if (MeshRenderer* lens = rendererOf(riderRoot.findDescendant("GoggleLens"))) h->glass = lens->sharedMaterial();
    fillColours(gogglesColours, helmetcol::gogglesSlots, {&h->glasscol1, &h->glasscol2, &h->glasscol3});

    // Whole materials, shared by every rider.
    static const std::array<MaterialPtr, 3> gloves{sharedMaterial("RiderGlovesNone", glovesColours[0].rgba()),
                                                   sharedMaterial("RiderGlovesBlack", glovesColours[1].rgba()),
                                                   sharedMaterial("RiderGlovesWhite", glovesColours[2].rgba())};
    // Adds one applier per node named "Glove", each bound to its own renderer but all sitting on
    // the rider's root. Adding components to the root does not alter the tree being walked.
    riderRoot.visitMutable([&](Node& n) {
        if (n.name() != "Glove") return true;
        auto* g = riderRoot.addComponent<typename F::Gloves>();
        g->riderrender = rendererOf(&n);
        // Each table entry is an index into the three gloves above, so it must be 0 to 2.
        g->glnone = gloves[std::size_t(glovescolor::glovesSlots[0])];
        g->gblack = gloves[std::size_t(glovescolor::glovesSlots[1])];
        g->gwhite = gloves[std::size_t(glovescolor::glovesSlots[2])];
        return true;
    });
}

template <class F>
void dressVehicleWith(Node& root, const VehicleLook& look) {
    // The tests are independent except for the stunt and kart pair, so a look that has the names
    // for several appliers gets each of them.
    if (hasParts(look, {"moto", "motocc", "face", "facecc", "susp"})) addColores<F>(root, look);
    if (hasParts(look, {"fmx", "bmx", "fsm", "bsm"})) addRuedas<F>(root);
    // "chasis" is a slot name for the stunt bike and a part name for the kart. The stunt test goes
    // first, so a stunt look that also has a part of that name does not get the kart's applier.
    if (hasSlots(look, {"llanta", "chasis", "pt2s", "pt3s", "pt4s"})) addStuntColour<F>(root);
    else if (hasParts(look, {"chasis"})) addKartColour<F>(root, look);
    if (hasSlots(look, {"plastic3", "plastic5", "faro"})) addScooterColour<F>(root);
    if (hasParts(look, {"depositopb", "pl1pb", "pl2pb", "pl3pb", "nospb"})) addPitBikeColour<F>(root);
    if (hasParts(look, {"sporcolren"})) addSportColour<F>(root);
    if (hasParts(look, {"qucol"})) addQuadColour<F>(root);
}

}  // namespace

const VehicleLook* vehicleLookOf(const VehicleKind& kind) {
    if (kind.look.empty()) return nullptr;
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<VehicleLook>> looks;
    const auto file = contentPath("looks/" + std::string(kind.look) + ".json");
    // Held while the file is read, so two threads asking for the same look cannot both load it.
    std::lock_guard<std::mutex> guard(lock);
    auto [it, fresh] = looks.try_emplace(file.string());
    // The entry starts as null and stays null when the file is refused. Later calls find it there
    // and return null without reading or logging again.
    if (fresh) {
        std::string error;
        if (auto look = loadVehicleLook(file, error)) it->second = std::make_unique<VehicleLook>(std::move(*look));
        else log::error(error);
    }
    // The look sits behind a unique_ptr in a map nothing is erased from, so callers may keep this
    // pointer, and swapSet may use it as a key.
    return it->second.get();
}

bool hangKindLook(VehicleParts& parts) {
    const VehicleLook* look = parts.kind ? vehicleLookOf(*parts.kind) : nullptr;
    if (!look || !parts.controller) return false;
    MotoController& mc = *parts.controller;
    LookAnchors anchors;
    // Leaves a missing node out of the map instead of storing null, so buildVehicleLook sees the
    // anchor as absent and can refuse a look that needs it.
    auto put = [&](const char* name, Node* n) {
        if (n) anchors[name] = n;
    };
    put("chassis", parts.visuals);
    put("fork", mc.frontSuspensionMesh);
    put("handlebar", mc.motoGeometry.handles);
    put("frontWheel", mc.motoGeometry.fVisualWheel);
    // A bike has no second front wheel; the check keeps findChild from being called through null.
    if (mc.motoGeometry.secondaryFPhysicsWheel)
        put("frontWheelRight", mc.motoGeometry.secondaryFPhysicsWheel->findChild("FrontVisualWheelRight"));
    put("rearWheel", mc.motoGeometry.rPhysicsWheel);
    put("swingArm", mc.rSuspension);
    put("shock", mc.spring);
    put("seat", parts.seat);
    // Fitting comes before building, so the parts are hung on anchors that are already matched to
    // the look.
    fitLookToRig(parts, *look, anchors);
    std::string error;
    if (!buildVehicleLook(*look, anchors, error)) {
        log::error(error);
        return false;
    }
    // Reached only once the look is built; after a refusal the rider's anchors are left alone.
    fitRiderAnchors(parts);
    return true;
}

void dressFromProfile(World&, VehicleParts& parts) {
    if (!parts.root) return;
    Node& root = *parts.root;
    const DressFrom from = parts.networked ? DressFrom::OwnerRecord : DressFrom::Profile;
    if (Node* rider = root.findChild("Rider")) dressRider(*rider, from);
    // The thrown body is built when the rider falls; it wears the same. A room's copy carries the
    // online crash status, which never throws its rider.
    if (Node* holder = root.findChild("RagdollTemplate"); holder && holder->sourceTemplate() && !parts.networked) {
        // The template is copied before the holder's is replaced, and the lambda keeps that copy,
        // so the new build calls the old one and then dresses its result. A build that returns
        // nothing is passed on undressed. The default source, the profile, is right here because
        // networked vehicles were excluded above.
        Template thrown = *holder->sourceTemplate();
        holder->setSourceTemplate(Template{thrown.name, [thrown](World& w) {
                                               auto body = thrown.build(w);
                                               if (body) dressRider(*body);
                                               return body;
                                           }});
    }

    // This is the same cached look hangKindLook used, so its part names match the nodes on the
    // rig.
    const VehicleLook* look = parts.kind ? vehicleLookOf(*parts.kind) : nullptr;
    // Only on the look's own parts: a rig drawing its own shapes has none of them.
    if (!look || !root.findDescendant(look->parts.front().name)) return;
    dressVehicle(root, *look, from);
}

// Turns the run-time choice into a template argument; this and dressRider are where a family is
// picked.
void dressVehicle(Node& root, const VehicleLook& look, DressFrom from) {
    if (from == DressFrom::OwnerRecord) dressVehicleWith<FromOwnerRecord>(root, look);
    else dressVehicleWith<FromProfile>(root, look);
}

void dressRider(Node& riderRoot, DressFrom from) {
    if (from == DressFrom::OwnerRecord) dressRiderWith<FromOwnerRecord>(riderRoot);
    else dressRiderWith<FromProfile>(riderRoot);
}

}  // namespace dl
