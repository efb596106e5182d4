/*
 * Turns the map catalogue into the cards of the maps panel. setMapCards puts a template into the
 * list field that each catalogue entry points to, and the template builds its card when it is run,
 * reading the best score from the profile at that moment. The card's button carries a
 * selectormapas with the map's number and name, so a press needs nothing more from the catalogue.
 * Placement is separate: a behaviour on the container positions the cards that are active.
 */
#include "content/scenes/MapCards.h"

#include <algorithm>
#include <string>

#include "content/common/ContentPaths.h"
#include "content/common/UiBuild.h"
#include "flow/selectormapas.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

namespace {

constexpr Vec2 kCard{320, 270};
constexpr Vec2 kGap{25, 40};
constexpr int kPerRow = 5;

// The best stunt score of the chosen kind on this map, once there is one.
void addBest(Node& card, World& world, const MapEntry& m) {
    const ProfileStore& p = world.profile();
    const profile::FamilyIntKey key = profile::bestScore(m.number, profile::keys::numbie.get(p));
    // A map and kind without a score key count as 0, so they get no pill, just like a map not yet
    // scored on.
    const int best = key ? key.get(p) : 0;
    if (best <= 0) return;
    Image* pill = uib::panel(card, "best", {{1, 0}, {1, 0}, {-18, 18}, {190, 46}}, {0.05f, 0.05f, 0.07f, 0.8f});
    pill->cornerRadius = 23;
    Text* text = uib::label(pill->node(), "bestscore", "BEST " + std::to_string(best),
                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {190, 46}}, 28);
    text->bold = true;
    text->richText = false;
    text->color = {1, 0.62f, 0.15f, 1};
}

std::unique_ptr<Node> buildCard(World& world, const MapEntry& m) {
    auto card = Node::create(std::string(m.cardName));
    auto* b = card->addComponent<Button>();
    uib::place(*b, {{0, 0}, {0, 0}, {0, 0}, kCard});
    b->label = std::string(m.name);  // what the dump and a screen reader name it by; the children draw it
    b->normalColor = {0.09f, 0.1f, 0.13f, 0.94f};
    b->pressedColor = {0.95f, 0.55f, 0.1f, 0.9f};
    b->cornerRadius = 20;
    auto* pick = card->addComponent<selectormapas>();
    pick->NumeroMapa = m.number;
    pick->NameMapa = std::string(m.name);
    Ref<selectormapas> ref = pick;
    b->onClick.add([ref] {
        if (ref) ref->LoadMapa();
    });

    // 16:9, as the map pictures are taken.
    Image* picture = uib::panel(*card, "picture", {{0.5f, 0}, {0.5f, 0}, {0, 10}, {300, 169}}, {1, 1, 1, 1});
    picture->picture = contentPath("maps/" + std::string(m.picture)).string();
    picture->cornerRadius = 14;
    Image* badge = uib::panel(*card, "badge", {{0, 0}, {0, 0}, {18, 18}, {62, 62}}, {0.95f, 0.55f, 0.1f, 0.95f});
    badge->cornerRadius = 31;
    Text* number = uib::label(badge->node(), "number", std::to_string(m.number),
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {62, 62}}, 38);
    number->bold = true;
    Text* name = uib::label(*card, "name", std::string(m.name), {{0.5f, 1}, {0.5f, 1}, {0, -12}, {300, 74}}, 40);
    name->bold = true;
    name->richText = false;
    addBest(*card, world, m);
    return card;
}

void arrange(Node& content) {
    const auto* box = content.getComponent<Widget>();
    const float width = box ? box->size.x : 0;
    int count = 0;
    for (const auto& c : content.children())
        if (c->activeSelf() && c->getComponent<Widget>()) ++count;
    int i = 0;
    for (const auto& c : content.children()) {
        auto* w = c->activeSelf() ? c->getComponent<Widget>() : nullptr;
        if (!w) continue;
        const int row = i / kPerRow, column = i % kPerRow;
        // With 7 active cards in a 1700 wide box, row 1 holds min(5, 7 - 5) = 2 cards and is 2 *
        // 320 + 25 = 665 wide, so its cards start at x 517.5 and 862.5, at y 310. Inactive cards
        // are neither counted nor placed, so they leave no gap.
        const int inRow = std::min(kPerRow, count - row * kPerRow);
        const float rowWidth = float(inRow) * kCard.x + float(inRow - 1) * kGap.x;
        w->anchor = {0, 0};
        w->pivot = {0, 0};
        w->offset = {(width - rowWidth) * 0.5f + float(column) * (kCard.x + kGap.x), float(row) * (kCard.y + kGap.y)};
        ++i;
    }
}

}  // namespace

// Keeps the cards in rows as the list changes.
class MapCardRows : public Behaviour {
public:
    // Overwrites anchor, pivot and offset on each late tick, so a position set elsewhere on an
    // active card does not last.
    void lateFrameTick() override { arrange(node()); }
};

// The entry is captured by copy, because the template may run long after the caller's reference
// has gone.
Template mapCard(const MapEntry& map) {
    return Template{std::string(map.cardName), [map](World& world) { return buildCard(world, map); }};
}

void setMapCards(mapsvisual& list) {
    // The entry's member pointer picks the field, so two entries naming the same field would leave
    // just the later card.
    for (const MapEntry& m : mapCatalogue()) list.*m.card = mapCard(m);
}

void keepMapCardsInRows(Node& content) { content.addComponent<MapCardRows>(); }

}  // namespace dl
