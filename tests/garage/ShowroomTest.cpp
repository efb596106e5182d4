// The showroom and options switches, and the look of a garage on a fresh profile.
#include <gtest/gtest.h>

#include "garage/GarageFixture.h"
#include "platform/engine/Log.h"
#include "profile/ProfileKeys.h"

namespace dl::test {
namespace {

namespace keys = profile::keys;

// Index of the only visible model, -1 when none or several are.
int shownModel(Garage& g) {
    // The last match wins in shown, so count is what tells one visible model from several: with
    // models 0 and 4 both active, shown ends as 4, count as 2, and the result is -1.
    int shown = -1, count = 0;
    const auto models = Garage::models();
    for (std::size_t i = 0; i < models.size(); ++i)
        if ((g.showroom->*models[i])->activeSelf()) shown = static_cast<int>(i), ++count;
    return count == 1 ? shown : -1;
}

// Index of the only visible panel; -1 when none is, -2 when several are.
int shownPanel(Garage& g) {
    int shown = -1, count = 0;
    const auto panels = Garage::panelFields();
    for (std::size_t i = 0; i < panels.size(); ++i)
        if ((g.panels->*panels[i])->activeSelf()) shown = static_cast<int>(i), ++count;
    // Several visible panels get their own value, because -1 is a valid expectation for kinds
    // without a panel and an overlap must not pass for it.
    return count > 1 ? -2 : shown;
}

TEST(Showroom, FirstStartShowsTheSmxInItsFirstLook) {
    Garage g;
    g.tick();

    EXPECT_EQ(shownModel(g), 0);  // smxbik
    EXPECT_EQ(shownPanel(g), 0);  // options
    for (Node* part : {g.paint->moto, g.paint->face, g.paint->susp})
        EXPECT_EQ(part->getComponent<MeshRenderer>()->sharedMaterial(), g.paint->mat1) << part->name();
    EXPECT_FALSE(g.paint->motocc->activeSelf());
    EXPECT_FALSE(g.paint->facecc->activeSelf());
    EXPECT_TRUE(g.tyres->fmx->activeSelf() && g.tyres->bmx->activeSelf());
    EXPECT_FALSE(g.tyres->fsm->activeSelf() || g.tyres->bsm->activeSelf());
    EXPECT_EQ(g.helmetColour(), g.helmet->hcolor1);
    EXPECT_EQ(g.helmet->glass->color(), g.helmet->glasscol1);
    EXPECT_EQ(g.helmet->rendreal->sharedMaterial(), g.helmet->matnor);
    EXPECT_EQ(g.gloves->riderrender->sharedMaterial(), g.gloves->glnone);
    EXPECT_EQ(g.kartBody->chasis->sharedMaterial(), g.kartBody->mat1);
    // The first look is not everywhere the colour numbered 1: pit bike and quad start on their
    // colour 2, and the stunt chassis and plastics on 5 and 8.
    EXPECT_EQ(g.pitColour(0), g.pit->pbcolor2);
    EXPECT_EQ(Garage::colourOf(g.quad->qucol), g.quad->qadcolor2);
    EXPECT_EQ(Garage::colourOf(g.sport->sporcolren, 1), g.sport->sporcolor1);
    EXPECT_EQ(g.scooter->plastic3->color(), g.scooter->stuntcolor1);
    EXPECT_EQ(g.stunt->chasis->color(), g.stunt->stuntcolor5);
    EXPECT_EQ(g.stunt->pt2s->color(), g.stunt->stuntcolor8);
}

TEST(Showroom, EveryKindShowsItsModelAndOnlyTheSevenPanelledKindsAPanel) {
    struct Case {
        const char* kind;
        int model;  // position in Garage::models()
        int panel;  // position in Garage::panelFields(); -1 none
    };
    const Case cases[] = {
        {"SMX", 0, 0},      {"TRAIL", 1, -1},   {"STUNT", 2, 1},    {"SCOOTER", 3, 2},  {"QUAD", 4, 3},
        {"PIT BIKE", 5, 4}, {"SPORT", 6, 5},    {"BRAZIL", 7, -1},  {"DAX", 8, -1},     {"E-BIKE", 9, -1},
        {"SM", 10, -1},     {"MXE-01", 11, -1}, {"MXE-02", 12, -1}, {"MXE-03", 13, -1}, {"MXE-04", 14, -1},
        {"MXE-05", 15, -1}, {"MXE-06", 16, -1}, {"KART", 17, 6},
    };
    Garage g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        keys::numbie.set(g.store(), c.kind);
        g.tick();
        EXPECT_EQ(shownModel(g), c.model);
        EXPECT_EQ(shownPanel(g), c.panel);
    }
}

// Kinds are matched exactly: the wrong case in "quad" or the trailing space in "QUAD " is enough
// to make a kind unknown.
TEST(Showroom, AnUnknownKindLeavesTheModelsAndHidesEveryPanel) {
    for (const char* kind : {"BMX", "quad", "QUAD ", "MXE-07", ""}) {
        SCOPED_TRACE(kind);
        Garage g;
        // Starting from QUAD puts model 4 and panel 3 on show first. A model that was kept can
        // then be told from the default model 0, and the panel has something to hide.
        keys::numbie.set(g.store(), "QUAD");
        g.tick();
        keys::numbie.set(g.store(), kind);
        g.tick();
        EXPECT_EQ(shownModel(g), 4);  // still quabik
        EXPECT_EQ(shownPanel(g), -1);
    }
}

TEST(Showroom, AMissingModelIsReportedOnceAndSwitchesNothing) {
    Garage g;
    g.showroom->monkeybik = nullptr;
    keys::numbie.set(g.store(), "SPORT");
    log::Capture log;
    for (int i = 0; i < 3; ++i) g.tick();
    EXPECT_TRUE(log.contains("garage/menubik: monkeybik is not set")) << log.text();
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE((g.showroom->smxbik)->activeSelf());  // as laid out: nothing switched
    EXPECT_EQ(shownPanel(g), 5);                      // the options switch goes on
}

}  // namespace
}  // namespace dl::test
