// The appearance record customizer publishes and what each online applier makes of it, through the
// garage's own index tables.
#include <gtest/gtest.h>

#include "online/OnlineRideFixture.h"

namespace dl::test {
namespace {

namespace keys = profile::keys;

constexpr net::ActorId kOwner = 2;
// The id lies in the block that starts at kOwner times kObjectsPerActor, which is what makes the
// copy kOwner's, whoever the local actor is.
constexpr net::ObjectId kCopy = kOwner * net::kObjectsPerActor + 1;

// A copy of kOwner's vehicle on another player's client, dressed from this record.
struct Dressed {
    ScriptedRoom room;  // outlives the copies bound to it
    // Members are destroyed in reverse order of declaration: first copy, then world, then room.
    // Keep this order when adding fields.
    World world;
    VehicleCopy copy;
    explicit Dressed(const net::PropertyTable& record) {
        // The local actor differs from kOwner, so the copy is a remote player's. The people and
        // their records must be in the room before buildCopy, since a copy is dressed only once,
        // at activation.
        room.setLocalActor(1);
        room.people = {{1, "me", recordOf(), true}, {kOwner, "owner", record, false}};
        copy = buildCopy(world, room, kCopy);
        world.advanceFrame(world.time().fixedDeltaTime);
    }
    Vec4 helmetColour() const { return Garage::colourOf(copy.helmetShell); }
};

TEST(Appearance, AFreshProfilePublishesEighteenTypedZeros) {
    const net::PropertyTable record = recordOf();
    // The size check catches surplus keys, which the loop over customizer::record would not
    // notice.
    ASSERT_EQ(record.size(), 18u);
    for (const customizer::RecordKey& k : customizer::record) {
        SCOPED_TRACE(k.key);
        const auto it = record.find(k.key);
        ASSERT_NE(it, record.end());
        // A net::Value compares by type as well as by number, so an int32 zero and a float zero
        // are different results. The type matters because an applier stops at a key of the wrong
        // type.
        if (std::holds_alternative<profile::IntKey>(k.source)) EXPECT_EQ(it->second, net::Value(std::int32_t{0}));
        else EXPECT_EQ(it->second, net::Value(0.0f));
    }
}

TEST(Appearance, TheRecordCarriesTheStoredChoicesUnderTheirKeys) {
    const net::PropertyTable record = recordOf([](ProfileStore& s) {
        keys::numcol.set(s, 6);
        keys::gv.set(s, 0.5f);
        keys::hnumcolgss.set(s, 2);
        keys::stconumpl.set(s, 7);
        keys::kartcolor.set(s, 3);
        keys::bvh.set(s, 0.25f);
    });
    const std::pair<const char*, net::Value> expected[] = {
        {"Material", std::int32_t{6}}, {"Gv", 0.5f},   {"Gafas", std::int32_t{2}}, {"Plastic", std::int32_t{7}},
        {"Kart", std::int32_t{3}},     {"Bvh", 0.25f}, {"Casco", std::int32_t{0}}, {"Rv", 0.0f},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(record.at(key), value) << key;
}

// These are the same first looks the garage shows on a fresh profile, so a change to the defaults
// has to be made in both places and in both tests.
TEST(Appearance, AFreshRecordGivesEveryFirstLook) {
    Dressed d(recordOf());
    const VehicleCopy& c = d.copy;
    EXPECT_EQ(c.paint->moto->getComponent<MeshRenderer>()->sharedMaterial(), c.paint->mat1);
    EXPECT_EQ(c.paint->susp->getComponent<MeshRenderer>()->sharedMaterial(), c.paint->mat1);
    EXPECT_FALSE(c.paint->motocc->activeSelf() || c.paint->facecc->activeSelf());
    EXPECT_TRUE(c.tyres->fmx->activeSelf() && c.tyres->bmx->activeSelf());
    EXPECT_FALSE(c.tyres->fsm->activeSelf() || c.tyres->bsm->activeSelf());
    EXPECT_EQ(d.helmetColour(), c.helmet->hcolor1);
    EXPECT_EQ(c.helmet->glass->color(), c.helmet->glasscol1);
    EXPECT_EQ(c.helmet->rendreal->sharedMaterial(), c.helmet->matnor);
    EXPECT_EQ(c.gloves->riderrender->sharedMaterial(), c.gloves->glnone);
    EXPECT_EQ(c.kart->chasis->sharedMaterial(), c.kart->mat1);
    EXPECT_EQ(Garage::colourOf(c.pit->depositopb), c.pit->pbcolor2);
    EXPECT_EQ(Garage::colourOf(c.pit->nospb), c.pit->pbcolor2);
    EXPECT_EQ(Garage::colourOf(c.quad->qucol), c.quad->qadcolor2);
    EXPECT_EQ(Garage::colourOf(c.sport->sporcolren, 1), c.sport->sporcolor1);
    EXPECT_EQ(c.scooter->plastic3->color(), c.scooter->stuntcolor1);
    EXPECT_EQ(c.stunt->chasis->color(), c.stunt->stuntcolor5);
    EXPECT_EQ(c.stunt->pt2s->color(), c.stunt->stuntcolor8);
}

TEST(Appearance, PaintSixShowsTheFreeColourOverlays) {
    Dressed d(recordOf([](ProfileStore& s) {
        keys::numcol.set(s, 6);
        keys::rv.set(s, 1);
        keys::gv.set(s, 0.5f);
        keys::bv.set(s, 0);
    }));
    // Paint index 6 gives the three base parts mat5, while the free colour goes on the two
    // overlays, which stay hidden on a fresh record. The stored channels 1, 0.5 and 0 become (1,
    // 0.5, 0, 1): alpha is 1 without being set here.
    const coloresonline& p = *d.copy.paint;
    for (Node* part : {p.moto, p.face, p.susp}) EXPECT_EQ(part->getComponent<MeshRenderer>()->sharedMaterial(), p.mat5);
    for (Node* overlay : {p.motocc, p.facecc}) {
        EXPECT_TRUE(overlay->activeSelf());
        EXPECT_EQ(Garage::colourOf(overlay->getComponent<MeshRenderer>()), Vec4(1, 0.5f, 0, 1));
    }
}

TEST(Appearance, HelmetNineIsTheFreeColourInTheDesignMaterial) {
    struct Case {
        int helmet;
        bool free;   // the free helmet colour rather than a table colour
        int colour;  // 1-9: hcolorN
        bool fox;
    };
    const Case cases[] = {{9, true, 0, true}, {3, false, 4, false}, {0, false, 1, false}, {12, false, 0, false}};
    const Vec4 free{0.2f, 0.4f, 0.6f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helmet);
        Dressed d(recordOf([&](ProfileStore& s) {
            keys::hnumcol.set(s, c.helmet);
            keys::hnumcolgss.set(s, 1);
            keys::rvh.set(s, free.x);
            keys::gvh.set(s, free.y);
            keys::bvh.set(s, free.z);
        }));
        const onlinehelmet& h = *d.copy.helmet;
        const Vec4 colours[] = {kUntinted, h.hcolor1, h.hcolor2, h.hcolor3, h.hcolor4,
                                h.hcolor5, h.hcolor6, h.hcolor7, h.hcolor8, h.hcolor9};
        EXPECT_EQ(d.helmetColour(), c.free ? free : colours[c.colour]);
        EXPECT_EQ(h.rendreal->sharedMaterial(), c.fox ? h.matfox : h.matnor);
        EXPECT_EQ(h.glass->color(), h.glasscol2);  // goggles whatever the helmet
    }
}

TEST(Appearance, UnknownIndexesLeaveThePartsAsBuilt) {
    // The tyre, scooter and stunt chassis indexes match no entry. With tyre index 2 no set is
    // hidden, so all four wheels stay active, whereas index 0 hides fsm and bsm.
    Dressed d(recordOf([](ProfileStore& s) {
        keys::numtire.set(s, 2);
        keys::scutcnu.set(s, -1);
        keys::stconum.set(s, 8);
        keys::stconumpl.set(s, 3);
    }));
    const VehicleCopy& c = d.copy;
    for (Node* wheel : {c.tyres->fmx, c.tyres->bmx, c.tyres->fsm, c.tyres->bsm}) EXPECT_TRUE(wheel->activeSelf());
    EXPECT_EQ(c.scooter->plastic3->color(), kUntinted);
    EXPECT_EQ(c.stunt->chasis->color(), kUntinted);
    EXPECT_EQ(c.stunt->pt3s->color(), c.stunt->stuntcolor3);  // the plastics are their own choice
}

TEST(Appearance, AMissingOrMistypedKeyStopsThatApplierOnly) {
    struct Case {
        const char* key;
        std::optional<net::Value> value;  // none: the key is missing
    };
    const Case cases[] = {{"Casco", std::nullopt},
                          {"Bvh", std::nullopt},
                          {"Kart", net::Value(3.0f)},
                          {"Material", net::Value(std::int16_t{1})},
                          {"Rv", net::Value(std::int32_t{1})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        net::PropertyTable record = recordOf([](ProfileStore& s) {
            keys::hnumcol.set(s, 2);
            keys::kartcolor.set(s, 2);
            keys::numcol.set(s, 1);
            keys::glovnum.set(s, 1);
        });
        if (c.value) record[c.key] = *c.value;
        else record.erase(c.key);
        Dressed d(record);
        const VehicleCopy& v = d.copy;
        const bool helmet = std::string_view(c.key) == "Casco" || std::string_view(c.key) == "Bvh";
        const bool kart = std::string_view(c.key) == "Kart";
        const bool paint = std::string_view(c.key) == "Material" || std::string_view(c.key) == "Rv";
        EXPECT_EQ(d.helmetColour(), helmet ? kUntinted : v.helmet->hcolor3);
        EXPECT_EQ(v.helmet->glass->color(), helmet ? kUntinted : v.helmet->glasscol1);
        EXPECT_EQ(v.kart->chasis->sharedMaterial()->name, kart ? "kart" : "kart3");
        EXPECT_EQ(v.paint->moto->getComponent<MeshRenderer>()->sharedMaterial()->name,
                  paint ? "moto material" : "paint2");
        EXPECT_EQ(v.gloves->riderrender->sharedMaterial(), v.gloves->gblack);  // the others dress as ever
    }
}

TEST(Appearance, ACopyIsDressedOnceAtActivation) {
    Dressed d(recordOf());
    // Entry 1 is the owner, entry 0 the local player. Index 4 would turn the shell to hcolor5 if
    // the copy read the record again; after five more frames it must still be hcolor1.
    d.room.people[1].properties["Casco"] = std::int32_t{4};
    for (int i = 0; i < 5; ++i) d.world.advanceFrame(d.world.time().fixedDeltaTime);
    EXPECT_EQ(d.helmetColour(), d.copy.helmet->hcolor1);
}

TEST(Appearance, TheOwnersOwnCopyIsDressedFromItsOwnRecord) {
    ScriptedRoom room;  // outlives the copies bound to it
    World world;
    room.setLocalActor(kOwner);
    // Here the owner is the local player and the only one in the room, so the gloves can come from
    // no other record. Glove index 2 is a non-default choice, which tells a dressed copy from a
    // first look.
    room.people = {{kOwner, "me", recordOf([](ProfileStore& s) { keys::glovnum.set(s, 2); }), true}};
    VehicleCopy mine = buildCopy(world, room, kCopy);
    // A frame of zero length is enough: dressing does not depend on time passing.
    world.advanceFrame(0);
    EXPECT_EQ(mine.gloves->riderrender->sharedMaterial(), mine.gloves->gwhite);
}

}  // namespace
}  // namespace dl::test
