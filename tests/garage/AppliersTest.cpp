// What each stored appearance index puts on the models, and how the appliers treat the materials
// they touch.
#include <gtest/gtest.h>

#include <functional>

#include "garage/GarageFixture.h"
#include "platform/engine/Log.h"
#include "profile/ProfileKeys.h"

namespace dl::test {
namespace {

namespace keys = profile::keys;
using profile::IntKey;

// Each case starts a fresh garage, stores one index, runs one tick and compares materials by
// pointer. The index does not follow the matN order throughout: 0 to 3 give mat1 to mat4, but 4
// gives mat6, 5 gives mat7 and 6 gives mat5. Only 6 shows the overlays.
TEST(Appliers, PaintSetsAndTheFreeColourOverlays) {
    struct Case {
        int paint;
        bool storeFreeColour;
        int material;  // 1-7: matN on moto, face and susp; 0: as laid out
        bool overlays;
        Vec4 overlayTint;
    };
    // Without the rv, gv and bv keys the overlays of paint 6 come out black. With them stored as
    // 1, 0.5 and 0 the tint is that colour with alpha 1.
    const Vec4 black{0, 0, 0, 1}, stored{1, 0.5f, 0, 1};
    const Case cases[] = {
        {0, false, 1, false, {}}, {1, false, 2, false, {}}, {2, false, 3, false, {}},   {3, false, 4, false, {}},
        {4, false, 6, false, {}}, {5, false, 7, false, {}}, {6, false, 5, true, black}, {6, true, 5, true, stored},
        {7, true, 0, false, {}},  {-1, true, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paint " << c.paint << (c.storeFreeColour ? " with" : " without")
                                        << " a stored colour");
        Garage g;
        // Both overlays start shown, so an expected false proves that the applier hid them. That
        // includes 7 and -1, which leave the paint itself as laid out.
        g.paint->motocc->setActive(true);
        g.paint->facecc->setActive(true);
        keys::numcol.set(g.store(), c.paint);
        // Paint 7 and -1 run with a stored colour as well, which shows that the colour alone does
        // not bring the overlays up.
        if (c.storeFreeColour) {
            keys::rv.set(g.store(), stored.x);
            keys::gv.set(g.store(), stored.y);
            keys::bv.set(g.store(), stored.z);
        }
        // Has to be read before the tick, because afterwards the renderer may hold another
        // material. It becomes entry 0 of the list below.
        const MaterialPtr laidOut = g.paint->moto->getComponent<MeshRenderer>()->sharedMaterial();
        g.tick();

        // Indexed by the case's material number, so paint 4 with material 6 expects mats[6], which
        // is mat6.
        const MaterialPtr mats[] = {laidOut,       g.paint->mat1, g.paint->mat2, g.paint->mat3,
                                    g.paint->mat4, g.paint->mat5, g.paint->mat6, g.paint->mat7};
        EXPECT_EQ(g.paint->moto->getComponent<MeshRenderer>()->sharedMaterial(), mats[c.material]);
        // The laid-out material was taken from moto alone, while face and susp start with
        // materials of their own, so entry 0 cannot be compared with them.
        if (c.material != 0) {
            EXPECT_EQ(g.paint->face->getComponent<MeshRenderer>()->sharedMaterial(), mats[c.material]);
            EXPECT_EQ(g.paint->susp->getComponent<MeshRenderer>()->sharedMaterial(), mats[c.material]);
        }
        for (Node* overlay : {g.paint->motocc, g.paint->facecc}) {
            EXPECT_EQ(overlay->activeSelf(), c.overlays) << overlay->name();
            if (c.overlays) {
                EXPECT_EQ(Garage::colourOf(overlay->getComponent<MeshRenderer>()), c.overlayTint);
            }
        }
    }
}

// The two motocross wheels and the two supermoto wheels switch as pairs. A known value shows one
// pair and hides the other; an unknown one such as 2 or -1 must hide neither.
TEST(Appliers, TyreSets) {
    struct Case {
        int tyres;
        bool motocross, supermoto;  // shown after the tick
    };
    // Value 2 is unknown: every wheel stays as laid out (all shown here).
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {-1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tyres);
        Garage g;
        keys::numtire.set(g.store(), c.tyres);
        g.tick();
        EXPECT_EQ(g.tyres->fmx->activeSelf(), c.motocross);
        EXPECT_EQ(g.tyres->bmx->activeSelf(), c.motocross);
        EXPECT_EQ(g.tyres->fsm->activeSelf(), c.supermoto);
        EXPECT_EQ(g.tyres->bsm->activeSelf(), c.supermoto);
    }
}

// Tells the two update rhythms apart by running a frame too short for a physics step, then one
// that is long enough. Moving an applier from one rhythm to the other breaks one half of this
// test.
TEST(Appliers, PaintAndTyresFollowEveryFrameTheOthersEveryPhysicsStep) {
    Garage g;
    keys::numtire.set(g.store(), 1);
    keys::numbie.set(g.store(), "KART");
    g.world.advanceFrame(g.world.time().fixedDeltaTime / 4);  // a frame without a physics step
    // No paint index was stored, yet mat1 is on the model: an absent numcol acts as 0.
    EXPECT_EQ(g.paint->moto->getComponent<MeshRenderer>()->sharedMaterial(), g.paint->mat1);
    EXPECT_TRUE(g.tyres->fsm->activeSelf());
    EXPECT_FALSE(g.tyres->fmx->activeSelf());
    // From here to the end of the block the parts must still look as laid out, although the paint
    // and tyres above have already changed in the same frame.
    EXPECT_EQ(g.helmetColour(), kUntinted);
    EXPECT_EQ(g.gloves->riderrender->sharedMaterial()->name, "rider");
    EXPECT_EQ(g.kartBody->chasis->sharedMaterial()->name, "kart");
    EXPECT_EQ(g.pitColour(0), kUntinted);
    EXPECT_EQ(g.stunt->chasis->color(), kUntinted);
    EXPECT_TRUE(g.showroom->smxbik->activeSelf() && g.panels->options->activeSelf());

    // This frame is as long as a whole physics step, so the remaining appliers get their turn. The
    // helmet takes hcolor1 for its absent key, and the stored KART swaps the model and the options
    // panel.
    g.world.advanceFrame(g.world.time().fixedDeltaTime);
    EXPECT_EQ(g.helmetColour(), g.helmet->hcolor1);
    EXPECT_TRUE(g.showroom->kart->activeSelf() && g.panels->kartopt->activeSelf());
    // The negated "or" requires both the dirt bike and its panel to be hidden; either one left
    // showing fails the test.
    EXPECT_FALSE(g.showroom->smxbik->activeSelf() || g.panels->options->activeSelf());
}

// Helmet 0 to 8 picks hcolor1 to hcolor9, and 9 picks the free colour along with matfox. Goggles
// follow their own index, so helmet 10 keeps its laid-out colour, and goggles 3 do the same.
TEST(Appliers, HelmetDesignColourAndGoggles) {
    struct Case {
        int helmet, goggles;
        int colour;  // 1-9: hcolorN; 10: the free helmet colour; 0: as laid out
        bool fox;
        int goggleColour;  // 1-3: glasscolN; 0: as laid out
    };
    const Case cases[] = {
        {0, 0, 1, false, 1}, {3, 1, 4, false, 2},  {8, 2, 9, false, 3},
        {9, 0, 10, true, 1}, {10, 3, 0, false, 0}, {-1, -1, 0, false, 0},
    };
    const Vec4 free{0.2f, 0.4f, 0.6f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "helmet " << c.helmet << ", goggles " << c.goggles);
        Garage g;
        keys::hnumcol.set(g.store(), c.helmet);
        keys::hnumcolgss.set(g.store(), c.goggles);
        // The free colour is stored in each case, not just for helmet 9, so the other rows also
        // show that it is ignored there.
        keys::rvh.set(g.store(), free.x);
        keys::gvh.set(g.store(), free.y);
        keys::bvh.set(g.store(), free.z);
        g.tick();

        const helmetcol& h = *g.helmet;
        // Position 0 is the untouched colour and position 10 the free one. Helmet 3 has colour 4
        // in its row and so expects hcolor4.
        const Vec4 colours[] = {kUntinted, h.hcolor1, h.hcolor2, h.hcolor3, h.hcolor4, h.hcolor5,
                                h.hcolor6, h.hcolor7, h.hcolor8, h.hcolor9, free};
        const Vec4 goggles[] = {kUntinted, h.glasscol1, h.glasscol2, h.glasscol3};
        EXPECT_EQ(g.helmetColour(), colours[c.colour]);
        // The design renderer starts on a third material, so the unknown helmets 10 and -1 are
        // still expected to receive matnor even though their colour stays untouched.
        EXPECT_EQ(h.rendreal->sharedMaterial(), c.fox ? h.matfox : h.matnor);
        EXPECT_EQ(h.glass->color(), goggles[c.goggleColour]);
    }
}

// Replaces casco between two ticks. A renderer remembered from the first tick would leave the new
// shell unpainted and recolour the old one.
TEST(Appliers, TheHelmetRendererIsLookedUpUnderCascoEveryStep) {
    Garage g;
    g.tick();
    // Another helmet, hidden, its renderer two levels down.
    Node* other = g.rider->createChild("other helmet");
    // The renderer sits on a grandchild, so a search of casco and its direct children alone would
    // miss it.
    Node* deep = other->createChild("visor mount")->createChild("shell");
    auto* shell = deep->addComponent<MeshRenderer>(nullptr, material("other helmet"));
    // Hidden on purpose: the search has to find renderers below an inactive node too.
    other->setActive(false);
    g.helmet->casco = other;
    keys::hnumcol.set(g.store(), 4);
    g.tick();
    // Stored helmet 4 means hcolor5 on the new shell. The old one keeps hcolor1 from the first
    // tick, when no index was stored.
    EXPECT_EQ(Garage::colourOf(shell), g.helmet->hcolor5);
    EXPECT_EQ(g.helmetColour(), g.helmet->hcolor1);  // the first helmet is no longer dressed
}

// Reads the defaults of a bare helmetcol, because the fixture overwrites those fields with test
// tones. This ties the applier's built-in colours to the table behind the captions.
TEST(Appliers, HelmetColoursFollowTheHelmetCaptions) {
    helmetcol h;
    const Vec4 fields[] = {h.hcolor1, h.hcolor2, h.hcolor3, h.hcolor4, h.hcolor5,
                           h.hcolor6, h.hcolor7, h.hcolor8, h.hcolor9};
    const char* captions[] = {"YELLOW", "BLUE", "GREEN", "RED", "WHITE", "BLACK", "ORANGE", "PINK", "PURPLE"};
    // The bound comes from helmetColours, so that table may not grow past the nine fields and nine
    // captions listed here without extending both lists.
    for (std::size_t i = 0; i < helmetColours.size(); ++i) {
        EXPECT_EQ(helmetColours[i].caption, captions[i]);
        EXPECT_EQ(fields[i], helmetColours[i].rgba()) << captions[i];
    }
}

// These two appliers swap the whole material instead of tinting it, so the check is on the
// material's name.
TEST(Appliers, WholeMaterialsOfGlovesAndKartBody) {
    struct Case {
        const char* what;
        IntKey key;
        int value;
        const char* material;  // the material's name after the tick
    };
    // "rider" and "kart" are the names the parts are laid out with, so the rows that expect them
    // are the unknown values that must change nothing. Known kart values count from 0, so 3 gives
    // kart4.
    const Case cases[] = {
        {"gloves", keys::glovnum, 0, "glnone"}, {"gloves", keys::glovnum, 1, "gblack"},
        {"gloves", keys::glovnum, 2, "gwhite"}, {"gloves", keys::glovnum, 3, "rider"},
        {"kart", keys::kartcolor, 0, "kart1"},  {"kart", keys::kartcolor, 3, "kart4"},
        {"kart", keys::kartcolor, 4, "kart"},   {"kart", keys::kartcolor, -1, "kart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.value);
        Garage g;
        c.key.set(g.store(), c.value);
        g.tick();
        // The table mixes two appliers, and the key's name decides which renderer to look at.
        MeshRenderer* r = c.key.name == keys::glovnum.name ? g.gloves->riderrender : g.kartBody->chasis;
        EXPECT_EQ(r->sharedMaterial()->name, c.material);
    }
}

// Checks which table colour an index selects, since several tables are not read in order. Pit bike
// 0 expects tone 12, which is pbcolor2, and 1 expects tone 11, pbcolor1; the quad swaps its first
// two likewise. Stunt frame 0 expects tone 55, the fifth colour, and plastics 0 expect tone 58,
// the eighth.
TEST(Appliers, ColourIndexTables) {
    using Shown = std::function<Vec4(Garage&)>;
    // One part stands for the whole vehicle here; the test of multi-part looks covers the rest.
    const Shown pitTank = [](Garage& g) { return g.pitColour(0); };
    const Shown quadBody = [](Garage& g) { return Garage::colourOf(g.quad->qucol); };
    // Slot 1 is the painted one; slot 0 holds the frame material.
    const Shown sportPaint = [](Garage& g) { return Garage::colourOf(g.sport->sporcolren, 1); };
    const Shown scooterPlastic = [](Garage& g) { return g.scooter->plastic5->color(); };
    const Shown stuntFrame = [](Garage& g) { return g.stunt->chasis->color(); };
    const Shown stuntPlastics = [](Garage& g) { return g.stunt->pt4s->color(); };
    struct Case {
        const char* what;
        IntKey key;
        int value;
        // Refers to one of the functions declared above, which must therefore live as long as the
        // table.
        const Shown& shown;
        int tone;  // the tone() of the expected table colour; 0: as laid out
    };
    // Tables start at tone 11 (pit bike), 21 (quad), 31 (sport), 41 (scooter), 51 (stunt).
    const Case cases[] = {
        {"pit bike", keys::pbnum, 0, pitTank, 12},
        {"pit bike", keys::pbnum, 1, pitTank, 11},
        {"pit bike", keys::pbnum, 2, pitTank, 13},
        {"pit bike", keys::pbnum, 4, pitTank, 15},
        {"pit bike", keys::pbnum, 5, pitTank, 0},
        {"quad", keys::quanum, 0, quadBody, 22},
        {"quad", keys::quanum, 1, quadBody, 21},
        {"quad", keys::quanum, 2, quadBody, 23},
        {"quad", keys::quanum, 6, quadBody, 27},
        {"quad", keys::quanum, 7, quadBody, 0},
        {"sport", keys::sportnum, 0, sportPaint, 31},
        {"sport", keys::sportnum, 6, sportPaint, 37},
        {"sport", keys::sportnum, 7, sportPaint, 0},
        {"scooter", keys::scutcnu, 0, scooterPlastic, 41},
        {"scooter", keys::scutcnu, 6, scooterPlastic, 47},
        {"scooter", keys::scutcnu, -1, scooterPlastic, 0},
        {"stunt frame", keys::stconum, 0, stuntFrame, 55},
        {"stunt frame", keys::stconum, 1, stuntFrame, 51},
        {"stunt frame", keys::stconum, 4, stuntFrame, 54},
        {"stunt frame", keys::stconum, 5, stuntFrame, 56},
        {"stunt frame", keys::stconum, 7, stuntFrame, 58},
        {"stunt frame", keys::stconum, 8, stuntFrame, 0},
        {"stunt plastics", keys::stconumpl, 0, stuntPlastics, 58},
        {"stunt plastics", keys::stconumpl, 1, stuntPlastics, 51},
        {"stunt plastics", keys::stconumpl, 7, stuntPlastics, 57},
        {"stunt plastics", keys::stconumpl, 8, stuntPlastics, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.value);
        Garage g;
        c.key.set(g.store(), c.value);
        g.tick();
        // Tone 0 marks an index outside the table, where the part must still have its starting
        // colour.
        EXPECT_EQ(c.shown(g), c.tone ? tone(c.tone) : kUntinted);
    }
}

// The indices resolve differently per vehicle: pit bike 3 gives pbcolor4 and scooter 2 gives
// stuntcolor3, while stunt frame 2 gives stuntcolor2 and stunt plastics 3 give stuntcolor3.
TEST(Appliers, EachPartOfAMultiPartLookGetsTheColour) {
    Garage g;
    keys::pbnum.set(g.store(), 3);
    keys::scutcnu.set(g.store(), 2);
    keys::stconum.set(g.store(), 2);
    keys::stconumpl.set(g.store(), 3);
    g.tick();
    for (std::size_t part = 0; part < 5; ++part) EXPECT_EQ(g.pitColour(part), g.pit->pbcolor4) << part;
    for (const MaterialPtr& m : {g.scooter->plastic3, g.scooter->plastic5, g.scooter->faro})
        EXPECT_EQ(m->color(), g.scooter->stuntcolor3) << m->name;
    // The frame colour covers llanta and chasis, and the plastics colour covers the three pt
    // parts, so one stunt bike carries two independent colours.
    for (const MaterialPtr& m : {g.stunt->llanta, g.stunt->chasis})
        EXPECT_EQ(m->color(), g.stunt->stuntcolor2) << m->name;
    for (const MaterialPtr& m : {g.stunt->pt2s, g.stunt->pt3s, g.stunt->pt4s})
        EXPECT_EQ(m->color(), g.stunt->stuntcolor3) << m->name;
    EXPECT_EQ(Garage::colourOf(g.sport->sporcolren, 0), kUntinted);  // only the second material is paint
}

// The frame and plastics indices are judged separately. Leaving the applier early on frame index
// 8, one past its last entry, would lose the valid plastics colour 3.
TEST(Appliers, AnUnknownFrameColourStillPaintsThePlastics) {
    Garage g;
    keys::stconum.set(g.store(), 8);
    keys::stconumpl.set(g.store(), 3);
    g.tick();
    EXPECT_EQ(g.stunt->chasis->color(), kUntinted);
    EXPECT_EQ(g.stunt->llanta->color(), kUntinted);
    EXPECT_EQ(g.stunt->pt3s->color(), g.stunt->stuntcolor3);
}

// These three appliers write into the material objects they are given, so whatever else uses the
// same material changes with them. Giving them private copies would leave the other renderers
// unpainted.
TEST(Appliers, GogglesScooterAndStuntTintTheSharedMaterialsThemselves) {
    Garage g;
    // Other objects drawn with the same materials.
    Node* other = g.root->createChild("other");
    // The new renderers receive the same material pointers as the appliers, not copies, which is
    // what lets them reveal a tint.
    auto* visor = other->addComponent<MeshRenderer>(nullptr, g.helmet->glass);
    auto* scooterPart = other->addComponent<MeshRenderer>(nullptr, g.scooter->faro);
    auto* stuntPart = other->addComponent<MeshRenderer>(nullptr, g.stunt->pt2s);
    keys::hnumcolgss.set(g.store(), 2);
    keys::scutcnu.set(g.store(), 4);
    keys::stconumpl.set(g.store(), 5);
    g.tick();
    EXPECT_EQ(Garage::colourOf(visor), g.helmet->glasscol3);
    EXPECT_EQ(Garage::colourOf(scooterPart), g.scooter->stuntcolor5);
    EXPECT_EQ(Garage::colourOf(stuntPart), g.stunt->stuntcolor5);

    // Every tick paints again, so a colour changed behind the applier's back does not stay.
    g.scooter->faro->setColor(kUntinted);
    // The stored index has not changed since the last tick, so an applier that painted only on a
    // change would fail here.
    g.tick();
    EXPECT_EQ(Garage::colourOf(scooterPart), g.scooter->stuntcolor5);
}

// The opposite rule to the goggles, scooter and stunt: a tint must stay on the one copy, because
// two riders' models can start from the same materials.
TEST(Appliers, QuadPitSportAndHelmetTintTheirOwnInstances) {
    // Two copies built from one look, dressed with different values as two riders online would be.
    Garage a, b;
    // Each garage builds materials of its own, so b is pointed at a's here. Without that sharing
    // the test would pass even if the appliers tinted the shared material.
    b.pitPaint = a.pitPaint;
    for (MeshRenderer* r : {b.pit->depositopb, b.pit->pl1pb, b.pit->pl2pb, b.pit->pl3pb, b.pit->nospb})
        r->setSharedMaterial(a.pitPaint);
    b.quad->qucol->setSharedMaterial(a.quad->qucol->sharedMaterial());
    b.sport->sporcolren->sharedMaterials = a.sport->sporcolren->sharedMaterials;
    b.helmetShell->setSharedMaterial(a.helmetShell->sharedMaterial());
    // The pointers are kept before anything is applied, since afterwards the renderers may hold
    // instances instead. The closing loop checks that these originals kept their starting colour.
    const MaterialPtr quadLook = a.quad->qucol->sharedMaterial();
    const MaterialPtr sportLook = a.sport->sporcolren->sharedMaterials[1];
    const MaterialPtr helmetLook = a.helmetShell->sharedMaterial();

    // Calls apply directly with an index, so neither the profile nor a tick takes part. Pit bike 1
    // and 2 mean pbcolor1 and pbcolor3.
    a.pit->apply(1), b.pit->apply(2);
    a.quad->apply(1), b.quad->apply(3);
    a.sport->apply(0), b.sport->apply(5);
    // The arguments are helmet, goggles and free colour. Helmet 2 selects hcolor3 and ignores the
    // third argument; 9 uses it as it is.
    a.helmet->apply(2, 0, {}), b.helmet->apply(9, 0, {0.1f, 0.2f, 0.3f, 1});

    EXPECT_EQ(a.pitColour(0), a.pit->pbcolor1);
    EXPECT_EQ(a.pitColour(4), a.pit->pbcolor1);
    EXPECT_EQ(b.pitColour(2), b.pit->pbcolor3);
    EXPECT_EQ(Garage::colourOf(a.quad->qucol), a.quad->qadcolor1);
    EXPECT_EQ(Garage::colourOf(b.quad->qucol), b.quad->qadcolor4);
    EXPECT_EQ(Garage::colourOf(a.sport->sporcolren, 1), a.sport->sporcolor1);
    EXPECT_EQ(Garage::colourOf(b.sport->sporcolren, 1), b.sport->sporcolor6);
    EXPECT_EQ(a.helmetColour(), a.helmet->hcolor3);
    EXPECT_EQ(b.helmetColour(), Vec4(0.1f, 0.2f, 0.3f, 1));
    for (const MaterialPtr& look : {a.pitPaint, quadLook, sportLook, helmetLook})
        EXPECT_EQ(look->color(), kUntinted) << look->name;
}

// An applier must check its references before it changes anything, so that a gap leaves the model
// wholly as laid out and not half painted. It reports the gap once, not on each tick.
TEST(Appliers, AMissingReferenceStopsThatApplierAndIsLoggedOncePerField) {
    struct Case {
        const char* line;
        std::function<void(Garage&)> clear;
        std::function<bool(Garage&)> untouched;  // what the stopped applier would have changed
    };
    // Each expected line gives the node, the applier and the field. Where the cleared renderer was
    // itself the thing painted, as with the kart body and quad, nothing is left to inspect and the
    // last function returns true. The helmet case moves the shell out from under casco, so that
    // the search finds no renderer.
    const Case cases[] = {
        {"bike/colores: susp is not set", [](Garage& g) { g.paint->susp = nullptr; },
         [](Garage& g) { return g.paint->moto->getComponent<MeshRenderer>()->sharedMaterial() != g.paint->mat1; }},
        {"bike/colores: mat1 is not set", [](Garage& g) { g.paint->mat1 = nullptr; },
         [](Garage& g) { return g.paint->motocc->activeSelf(); }},
        {"bike/ruedas: bsm is not set", [](Garage& g) { g.tyres->bsm = nullptr; },
         [](Garage& g) { return g.tyres->fsm->activeSelf(); }},
        {"rider/helmetcol: casco's MeshRenderer is not set", [](Garage& g) { g.helmetShell->node().setParent(g.root); },
         [](Garage& g) { return g.helmet->glass->color() == kUntinted; }},
        {"rider/helmetcol: matnor is not set", [](Garage& g) { g.helmet->matnor = nullptr; },
         [](Garage& g) { return g.helmetColour() == kUntinted; }},
        {"rider/glovescolor: glnone is not set", [](Garage& g) { g.gloves->glnone = nullptr; },
         [](Garage& g) { return g.gloves->riderrender->sharedMaterial()->name == "rider"; }},
        {"kart body/kartcolor: chasis is not set", [](Garage& g) { g.kartBody->chasis = nullptr; },
         [](Garage&) { return true; }},
        {"pit bike/pitbikecolor: pl2pb is not set", [](Garage& g) { g.pit->pl2pb = nullptr; },
         [](Garage& g) { return g.pitColour(0) == kUntinted; }},
        {"quad/quadcolor: qucol is not set", [](Garage& g) { g.quad->qucol = nullptr; }, [](Garage&) { return true; }},
        {"sport/sportcolor: sporcolren's second material is not set",
         [](Garage& g) { g.sport->sporcolren->sharedMaterials.resize(1); },
         [](Garage& g) { return g.sport->sporcolren->sharedMaterials.size() == 1; }},
        {"scooter/scootercolor: faro is not set", [](Garage& g) { g.scooter->faro = nullptr; },
         [](Garage& g) { return g.scooter->plastic3->color() == kUntinted; }},
        {"stunt/stuntcolor: pt4s is not set", [](Garage& g) { g.stunt->pt4s = nullptr; },
         [](Garage& g) { return g.stunt->chasis->color() == kUntinted; }},
        {"garage/optbik: kartopt is not set", [](Garage& g) { g.panels->kartopt = nullptr; },
         [](Garage& g) { return g.panels->stuntopt->activeSelf(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Garage g;
        c.clear(g);
        // Capturing starts after the reference is cleared, so only what the ticks write is
        // counted.
        log::Capture log;
        for (int i = 0; i < 3; ++i) g.tick();
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        // Three ticks with exactly one line show both that the message is not repeated and that no
        // other applier complained.
        EXPECT_EQ(log.lines(), 1) << log.text();
        EXPECT_TRUE(c.untouched(g));
        // The other appliers go on.
        if (std::string_view(c.line).starts_with("stunt/")) {
            // The stunt applier is the one stopped in this case, so the quad serves as witness.
            // Its absent key counts as 0, which selects qadcolor2.
            EXPECT_EQ(Garage::colourOf(g.quad->qucol), g.quad->qadcolor2);
        } else {
            // The absent frame key counts as 0, and frame index 0 selects stuntcolor5.
            EXPECT_EQ(g.stunt->chasis->color(), g.stunt->stuntcolor5);
        }
    }
}

}  // namespace
}  // namespace dl::test
