/*
 * Rebuilds the map cards from scratch on each refresh: those held in the slots are hidden and
 * destroyed, then the ones the profile's two unlocks allow are instantiated under "Content" and
 * kept in the slots for the next refresh.
 */
#include "flow/mapsvisual.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void mapsvisual::onEnable() { RefrescarMaps(); }

void mapsvisual::RefrescarMaps() {
    for (Ref<Node>* slot : {&mp1, &mp2, &mp3, &mp4, &mp5, &mp6, &mp7, &mp8, &mp9}) {
        if (*slot) {
            // Gone from the list at once, so the new cards take their places this frame.
            (*slot)->setActive(false);
            world().destroy(slot->get());
        }
        *slot = nullptr;
    }
    list(Map01, mp1, "Map01");
    list(Map02, mp2, "Map02");
    list(Map03, mp3, "Map03");
    const ProfileStore& p = world().profile();
    // Only a stored 1 counts as owned, and the two unlocks are independent: map2 alone lists cards
    // 1 to 3 and 5 to 9, without 4.
    const bool first = profile::keys::map1.get(p) == 1, second = profile::keys::map2.get(p) == 1;
    if (first) list(Map04, mp4, "Map04");
    if (second) {
        list(Map05, mp5, "Map05");
        list(Map06, mp6, "Map06");
        list(Map07, mp7, "Map07");
        list(Map08, mp8, "Map08");
        list(Map09, mp9, "Map09");
    }
    // Hiding is one-way here: while either unlock is absent the prompt keeps its state.
    if (first && second) {
        if (moremaps) moremaps->setActive(false);
        else missing_.report(*this, "moremaps");
    }
}

void mapsvisual::Amai() {
    if (!estemenu) return missing_.report(*this, "estemenu");
    if (estemenu->activeInHierarchy()) RefrescarMaps();
}

void mapsvisual::list(Template& card, Ref<Node>& slot, const char* field) {
    if (!card) return missing_.report(*this, field);
    // Looked up anew for each card; on failure the slot stays null, as RefrescarMaps left it.
    Node* content = world().find("Content");
    if (!missing_.check(content != nullptr, *this, "no active \"Content\" object for the map cards")) return;
    slot = world().instantiate(card, {0, 0, 0}, Quat{1, 0, 0, 0}, content);
}

}  // namespace dl
