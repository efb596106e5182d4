#pragma once
// The maps panel's cards, one per map of the catalogue: the map's picture, number and name on a
// button whose press records the map (selectormapas), and the chosen kind's best stunt score on
// an open map once it has one; laid out in centred rows in "Content".
#include "content/maps/MapCatalogue.h"

namespace dl {

class Node;

// The card of a map, a button named after its card field ("Map05").
Template mapCard(const MapEntry& map);
// Sets every card field of the list from the catalogue.
void setMapCards(mapsvisual& list);
// Lays the cards `content` holds out in rows of five, each row centred, top down, every frame.
void keepMapCardsInRows(Node& content);

}  // namespace dl
