/*
 * Builds a world of vehicle and rider parts that a test can dress and inspect. Garage's member
 * initialisers create the nodes and attach the appliers in declaration order, then its constructor
 * hands them to the wire functions, which fill in renderers, materials and colour tables. A test
 * writes keys through store(), runs tick() so that the appliers act on them, and reads the outcome
 * with colourOf() or its shortcuts. Storing a key without a tick changes no model.
 */
#pragma once
// A showroom as the garage lays it out: every vehicle model and options panel, a dirt bike with
// paint, overlays and wheels, a rider with helmet, goggles and gloves, and the painted parts of the
// kart, pit bike, quad, scooter, sport and stunt bikes, each applier wired to them. Every colour
// and material is distinct, so a test can tell which one an index selected.
#include <string>

#include "garage/colores.h"
#include "garage/glovescolor.h"
#include "garage/helmetcol.h"
#include "garage/kartcolor.h"
#include "garage/menubik.h"
#include "garage/optbik.h"
#include "garage/pitbikecolor.h"
#include "garage/quadcolor.h"
#include "garage/ruedas.h"
#include "garage/scootercolor.h"
#include "garage/sportcolor.h"
#include "garage/stuntcolor.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

namespace dl::test {

// A colour no table holds: what a part shows before any applier touched it.
inline const Vec4 kUntinted{0.3f, 0.3f, 0.3f, 1.0f};

// The n-th distinct table colour.
inline Vec4 tone(int n) { return {n / 100.0f, 0.5f, 1.0f - n / 100.0f, 1.0f}; }

// Makes a new object per call, so two materials of the same name still differ when compared by
// pointer. It starts at kUntinted, which is how a test recognises a part nobody painted.
inline MaterialPtr material(const std::string& name) { return std::make_shared<Material>(name, kUntinted); }

inline MeshRenderer* renderer(Node* n, MaterialPtr m) { return n->addComponent<MeshRenderer>(nullptr, std::move(m)); }
// The material belongs to this part alone and is named after it, as in "moto material", so
// painting one part does not show on a neighbour.
inline Node* partNode(Node* parent, const char* name) {
    Node* n = parent->createChild(name);
    renderer(n, material(std::string(name) + " material"));
    return n;
}

// Each applier wired to its parts and tables the way the showroom lays them out. An online
// applier derives from its garage twin, so the ride's copies are wired by the same functions.
inline void wireBike(colores* paint, ruedas* tyres, Node* bike) {
    paint->moto = partNode(bike, "moto");
    paint->motocc = partNode(bike, "motocc");
    paint->face = partNode(bike, "face");
    paint->facecc = partNode(bike, "facecc");
    paint->susp = partNode(bike, "susp");
    // Pointers to the fields let the loop fill them in order: i = 0 puts "paint1" into mat1 and i
    // = 6 puts "paint7" into mat7.
    MaterialPtr* paints[] = {&paint->mat1, &paint->mat2, &paint->mat3, &paint->mat4,
                             &paint->mat5, &paint->mat6, &paint->mat7};
    for (int i = 0; i < 7; ++i) *paints[i] = material("paint" + std::to_string(i + 1));
    // The wheels are bare nodes without renderers, because tests of the tyres look only at whether
    // a node is active.
    tyres->fmx = bike->createChild("fmx");
    tyres->bmx = bike->createChild("bmx");
    tyres->fsm = bike->createChild("fsm");
    tyres->bsm = bike->createChild("bsm");
}

// Returns the helmet's shell, whose colour the helmet applier sets.
inline MeshRenderer* wireRider(helmetcol* helmet, glovescolor* gloves, Node* rider) {
    helmet->casco = rider->createChild("casco");
    // The shell sits one level below casco, since the applier is given casco and has to find the
    // renderer beneath it.
    MeshRenderer* shell = renderer(helmet->casco->createChild("shell"), material("helmet"));
    helmet->glass = material("goggles");
    Vec4* helmetColours[] = {&helmet->hcolor1, &helmet->hcolor2, &helmet->hcolor3, &helmet->hcolor4, &helmet->hcolor5,
                             &helmet->hcolor6, &helmet->hcolor7, &helmet->hcolor8, &helmet->hcolor9};
    // Runs from tone(61) for hcolor1 to tone(69) for hcolor9; the goggles take 71 to 73, clear of
    // the other tables.
    for (int i = 0; i < 9; ++i) *helmetColours[i] = tone(60 + i + 1);
    helmet->glasscol1 = tone(71), helmet->glasscol2 = tone(72), helmet->glasscol3 = tone(73);
    // Hangs from the rider and not from casco, so a search below casco cannot pick up the design
    // renderer in place of the shell.
    helmet->rendreal = renderer(rider->createChild("design"), material("helmet design"));
    helmet->matfox = material("fox");
    helmet->matnor = material("plain");
    gloves->riderrender = renderer(rider->createChild("body"), material("rider"));
    // Each material is named after its field, which lets tests compare names to see which one was
    // chosen.
    gloves->glnone = material("glnone"), gloves->gblack = material("gblack"), gloves->gwhite = material("gwhite");
    return shell;
}

// The body starts on "kart" and the choices are "kart1" to "kart4", so an unchanged body can be
// told from a painted one by name.
inline void wireKart(kartcolor* kartBody) {
    kartBody->chasis = renderer(kartBody->node().createChild("chasis"), material("kart"));
    kartBody->mat1 = material("kart1"), kartBody->mat2 = material("kart2");
    kartBody->mat3 = material("kart3"), kartBody->mat4 = material("kart4");
}

// The five parts start from one shared material.
inline void wirePitBike(pitbikecolor* pit, const MaterialPtr& pitPaint) {
    MeshRenderer** pitParts[] = {&pit->depositopb, &pit->pl1pb, &pit->pl2pb, &pit->pl3pb, &pit->nospb};
    // All five renderers receive the same pointer. A tint written straight into it would therefore
    // show up on pitPaint, which a test checks for.
    for (MeshRenderer** r : pitParts) *r = renderer(pit->node().createChild("part"), pitPaint);
    Vec4* pitColours[] = {&pit->pbcolor1, &pit->pbcolor2, &pit->pbcolor3, &pit->pbcolor4, &pit->pbcolor5};
    // Gives tones 11 to 15, so pbcolor1 is tone 11.
    for (int i = 0; i < 5; ++i) *pitColours[i] = tone(10 + i + 1);
}

inline void wireQuad(quadcolor* quad) {
    quad->qucol = renderer(quad->node().createChild("body"), material("quad"));
    Vec4* quadColours[] = {&quad->qadcolor1, &quad->qadcolor2, &quad->qadcolor3, &quad->qadcolor4,
                           &quad->qadcolor5, &quad->qadcolor6, &quad->qadcolor7};
    for (int i = 0; i < 7; ++i) *quadColours[i] = tone(20 + i + 1);
}

inline void wireSport(sportcolor* sport) {
    sport->sporcolren = renderer(sport->node().createChild("body"), material("sport frame"));
    // Has to be appended after the frame material: the applier paints the second slot, and tests
    // read it as index 1.
    sport->sporcolren->sharedMaterials.push_back(material("sport paint"));
    Vec4* sportColours[] = {&sport->sporcolor1, &sport->sporcolor2, &sport->sporcolor3, &sport->sporcolor4,
                            &sport->sporcolor5, &sport->sporcolor6, &sport->sporcolor7};
    for (int i = 0; i < 7; ++i) *sportColours[i] = tone(30 + i + 1);
}

// Only materials are wired, with no renderers, as this applier tints them directly. Its fields
// share the names stuntcolor1 to stuntcolor7 with the stunt applier but hold tones 41 to 47, not
// 51 to 58, so a mix-up shows.
inline void wireScooter(scootercolor* scooter) {
    scooter->plastic3 = material("plastic3"), scooter->plastic5 = material("plastic5");
    scooter->faro = material("faro");
    Vec4* scooterColours[] = {&scooter->stuntcolor1, &scooter->stuntcolor2, &scooter->stuntcolor3,
                              &scooter->stuntcolor4, &scooter->stuntcolor5, &scooter->stuntcolor6,
                              &scooter->stuntcolor7};
    for (int i = 0; i < 7; ++i) *scooterColours[i] = tone(40 + i + 1);
}

inline void wireStunt(stuntcolor* stunt) {
    stunt->llanta = material("llanta"), stunt->chasis = material("chasis");
    stunt->pt2s = material("pt2s"), stunt->pt3s = material("pt3s"), stunt->pt4s = material("pt4s");
    Vec4* stuntColours[] = {&stunt->stuntcolor1, &stunt->stuntcolor2, &stunt->stuntcolor3, &stunt->stuntcolor4,
                            &stunt->stuntcolor5, &stunt->stuntcolor6, &stunt->stuntcolor7, &stunt->stuntcolor8};
    // Eight colours here, one more than the quad, sport and scooter tables: tones 51 to 58.
    for (int i = 0; i < 8; ++i) *stuntColours[i] = tone(50 + i + 1);
}

// The order of members matters: world comes first because root is made from it, and the other
// nodes descend from root. The raw pointers refer to parts of this garage's own world, so two
// garages can stand side by side.
struct Garage {
    World world;
    Node* root = world.createRoot("garage");

    menubik* showroom = root->addComponent<menubik>();
    optbik* panels = root->addComponent<optbik>();

    Node* bike = root->createChild("bike");
    colores* paint = bike->addComponent<colores>();
    ruedas* tyres = bike->addComponent<ruedas>();

    Node* rider = root->createChild("rider");
    helmetcol* helmet = rider->addComponent<helmetcol>();
    glovescolor* gloves = rider->addComponent<glovescolor>();

    kartcolor* kartBody = root->createChild("kart body")->addComponent<kartcolor>();
    pitbikecolor* pit = root->createChild("pit bike")->addComponent<pitbikecolor>();
    quadcolor* quad = root->createChild("quad")->addComponent<quadcolor>();
    scootercolor* scooter = root->createChild("scooter")->addComponent<scootercolor>();
    sportcolor* sport = root->createChild("sport")->addComponent<sportcolor>();
    stuntcolor* stunt = root->createChild("stunt")->addComponent<stuntcolor>();

    Garage() {
        // Walks a list of pointers to members, giving each model field a separate node although
        // they share the name "model".
        for (Ref<Node> menubik::*m : models()) showroom->*m = root->createChild("model");
        for (Ref<Node> optbik::*p : panelFields()) panels->*p = root->createChild("panel");

        // Wiring has to be finished before the first tick, or the appliers would find references
        // unset, log them and stop.
        wireBike(paint, tyres, bike);
        helmetShell = wireRider(helmet, gloves, rider);
        wireKart(kartBody);
        wirePitBike(pit, pitPaint);
        wireQuad(quad);
        wireSport(sport);
        wireScooter(scooter);
        wireStunt(stunt);
    }

    // One frame holding exactly one physics step.
    void tick() { world.advanceFrame(world.time().fixedDeltaTime); }
    ProfileStore& store() { return world.profile(); }

    // Reads whatever material the slot holds now, including an instance an applier put there. A
    // slot that does not exist throws from at().
    static Vec4 colourOf(MeshRenderer* r, std::size_t i = 0) { return r->sharedMaterials.at(i)->color(); }
    Vec4 helmetColour() const { return colourOf(helmetShell); }
    // Part runs from 0 for depositopb to 4 for nospb and is not checked.
    Vec4 pitColour(std::size_t part) const {
        MeshRenderer* parts[] = {pit->depositopb, pit->pl1pb, pit->pl2pb, pit->pl3pb, pit->nospb};
        return colourOf(parts[part]);
    }

    // The size must match the list. With fewer entries than 18 the rest would be null member
    // pointers, which the constructor would then use. A model left out of the list keeps an unset
    // reference.
    static std::array<Ref<Node> menubik::*, 18> models() {
        return {&menubik::smxbik,    &menubik::advbik,   &menubik::nkdbik,   &menubik::sctbik,    &menubik::quabik,
                &menubik::pitbik,    &menubik::sprbik,   &menubik::brabik,   &menubik::monkeybik, &menubik::surronbik,
                &menubik::supermbik, &menubik::mxebike1, &menubik::mxebike2, &menubik::mxebike3,  &menubik::mxebike4,
                &menubik::mxebike5,  &menubik::mxebike6, &menubik::kart};
    }
    // The same rule holds for the panels: seven entries for a size of 7.
    static std::array<Ref<Node> optbik::*, 7> panelFields() {
        return {&optbik::options, &optbik::stuntopt, &optbik::scutopt, &optbik::quadopt,
                &optbik::pitbopt, &optbik::sporopt,  &optbik::kartopt};
    }

    MeshRenderer* helmetShell = nullptr;
    // Declared last but initialised before the constructor body runs, so wirePitBike can already
    // use it.
    MaterialPtr pitPaint = material("pit bike");  // the five parts start from one shared material
};

}  // namespace dl::test
