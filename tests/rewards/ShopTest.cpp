/*
 * Exercises the ticket shop inside a real World: a balance is put in the profile, purchase methods
 * are called directly on the component, and the balance, offer flags and log are read back.
 * Purchases change the profile at once, while the ticket label and the offer buttons catch up only
 * when a frame is advanced. The profile is the state the shop, label and button hider share, so
 * tests that look at the screen must step first.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "rewards/buybytickets.h"
#include "rewards/desb.h"
#include "rewards/ticketsmanager.h"

namespace dl {
namespace {

namespace k = profile::keys;

struct Shop {
    World world;
    buybytickets* buy = nullptr;
    ticketsmanager* tickets = nullptr;
    desb* hider = nullptr;
    Node* buttons = nullptr;

    explicit Shop(int balance) {
        // Stored before the components exist, so the first frame already shows this balance.
        k::numgem.set(world.profile(), balance);
        Node* root = world.createRoot("Shop");
        buy = root->addComponent<buybytickets>();
        tickets = root->addComponent<ticketsmanager>();
        tickets->txttik = root->createChild("txttik")->addComponent<Text>();
        hider = root->addComponent<desb>();
        buttons = root->createChild("Offers");
        // The first entry spells out std::pair to fix the element type; the bare braces after it
        // convert to that. Each pair joins a member pointer to the child name the tests look up.
        for (auto [field, name] : {std::pair{&desb::jrtick, "jrtick"},
                                   {&desb::bttick, "bttick"},
                                   {&desb::bttick2, "bttick2"},
                                   {&desb::bttick3, "bttick3"},
                                   {&desb::bttick4, "bttick4"},
                                   {&desb::bttick5, "bttick5"},
                                   {&desb::bttick6, "bttick6"},
                                   {&desb::matick, "matick"}})
            hider->*field = buttons->createChild(name);
        // Lets the label and the hider run once, so a test can read them straight after
        // construction.
        world.advanceFrame(0.02f);
    }
    int balance() { return k::numgem.get(world.profile()); }
    bool shown(const char* button) { return buttons->findChild(button)->activeSelf(); }
    void step() { world.advanceFrame(0.02f); }  // exactly one physics step
};

struct Offer {
    void (buybytickets::*op)();
    // A reference, so the key must outlive the table.
    const profile::IntKey& flag;
    const char* button;
    int price;
    const char* line;
};
// The order matters to the tests that try every offer on one balance, since an earlier purchase
// lowers what later ones can spend.
const Offer kOffers[] = {
    {&buybytickets::Comprar10, k::newmods, "bttick", 10, "New mods"},
    {&buybytickets::Comprar5, k::rr, "jrtick", 5, "Join Random"},
    {&buybytickets::Comprarmapa, k::map1, "matick", 10, "Mapa1"},
    {&buybytickets::Comprarmods2, k::newmods2, "bttick2", 10, "Mods 2"},
    {&buybytickets::Comprarhelmet, k::helmetmod, "bttick3", 10, "Helmet"},
    {&buybytickets::Comprartricks, k::alltricks, "bttick4", 10, "Tricks"},
    {&buybytickets::ComprarKart, k::kart, "bttick5", 20, "Kart"},
    {&buybytickets::ComprarMap2, k::map2, "bttick6", 15, "map2"},
};

TEST(Shop, BalanceNineBuysOnlyTheRandomRoom) {
    Shop s(9);
    log::Capture log;
    for (const Offer& o : kOffers) (s.buy->*o.op)();
    // With 9 tickets the first offer, at 10, is refused; the second takes 5 and leaves 4, too few
    // for the rest.
    EXPECT_EQ(s.balance(), 4);
    for (const Offer& o : kOffers) EXPECT_EQ(o.flag.get(s.world.profile()), o.flag.name == "rr" ? 1 : 0) << o.line;
    EXPECT_EQ(log.lines(), 1);
    EXPECT_TRUE(log.contains("Join Random"));
}

TEST(Shop, EachOfferAtExactlyItsPriceLeavesZeroAndSaysItsLine) {
    for (const Offer& o : kOffers) {
        // A new shop for each offer, so no balance or flag carries over from the one before.
        Shop s(o.price);
        log::Capture log;
        (s.buy->*o.op)();
        EXPECT_EQ(s.balance(), 0) << o.line;
        EXPECT_EQ(o.flag.get(s.world.profile()), 1) << o.line;
        // Comparing the whole text also proves that nothing else was logged.
        EXPECT_EQ(log.text(), std::string(o.line) + "\n") << o.line;
    }
}

TEST(Shop, NineteenBuysTheSecondMapsButNotTheKart) {
    Shop s(19);
    s.buy->ComprarKart();
    EXPECT_EQ(s.balance(), 19);
    EXPECT_EQ(k::kart.get(s.world.profile()), 0);
    // 19 is one short of the Kart's 20 but covers 15, leaving 4.
    s.buy->ComprarMap2();
    EXPECT_EQ(s.balance(), 4);
    EXPECT_EQ(k::map2.get(s.world.profile()), 1);
}

TEST(Shop, TooFewTicketsChangesNothingAndSaysNothing) {
    Shop s(0);
    log::Capture log;
    for (const Offer& o : kOffers) (s.buy->*o.op)();
    EXPECT_EQ(s.balance(), 0);
    EXPECT_EQ(log.lines(), 0);
}

TEST(Shop, ABoughtOffersButtonGoesAndTheLabelFollowsWithinOnePhysicsStep) {
    Shop s(25);
    EXPECT_EQ(s.tickets->txttik->text, "25");
    for (const Offer& o : kOffers) EXPECT_TRUE(s.shown(o.button));
    s.buy->ComprarKart();
    s.step();
    EXPECT_EQ(s.tickets->txttik->text, "5");
    // The std::string makes this compare characters; two const char pointers would compare
    // addresses.
    for (const Offer& o : kOffers) EXPECT_EQ(s.shown(o.button), o.button != std::string("bttick5")) << o.button;
}

TEST(Shop, AStoredFlagHidesItsButtonForGoodAndAMissingButtonHidesNothingElse) {
    Shop s(0);
    s.hider->bttick3 = nullptr;
    k::map1.set(s.world.profile(), 1);
    k::helmetmod.set(s.world.profile(), 1);
    s.step();
    EXPECT_FALSE(s.shown("matick"));
    EXPECT_TRUE(s.shown("bttick3"));  // no longer the hider's
    // Clearing the flag does not bring the button back: the hider switches buttons off and does
    // not switch them on again.
    k::map1.set(s.world.profile(), 0);
    s.step();
    EXPECT_FALSE(s.shown("matick"));
}

TEST(Shop, TheLabelWithoutItsTextSaysSoOnce) {
    Shop s(3);
    log::Capture log;
    s.tickets->txttik = nullptr;
    // Two steps, because one could not tell a single message from one in each frame.
    s.step();
    s.step();
    EXPECT_EQ(log.lines(), 1);
    EXPECT_TRUE(log.contains("txttik"));
}

}  // namespace
}  // namespace dl
