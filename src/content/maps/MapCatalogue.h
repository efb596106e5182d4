#pragma once
// The nine maps, one row each: the number stored under "mapacode", the offline ride's template
// field, the data file and the card's picture under contentPath("maps"), the maps panel's card
// field and the map's name (stored under "onlinemap", the online matchmaking pool). Nothing else
// in the game spells a map number.
#include <string_view>
#include <vector>

#include "flow/mapsvisual.h"
#include "flow/seloflinemap.h"

namespace dl {

struct MapEntry {
    int number;
    Template seloflinemap::*field;
    std::string_view templateName;  // the field's own name
    std::string_view file;
    std::string_view picture;
    Template mapsvisual::*card;
    std::string_view cardName;  // the card field's own name
    std::string_view name;
    bool online;  // ridden online too, where players spawn anywhere in x -10..10, z -8..8
};

const std::vector<MapEntry>& mapCatalogue();
// The row of a map number; null for a number that names no map.
const MapEntry* findMap(int number);
// The template that builds a map from its file, logging the file's fault and building nothing
// when it is bad; empty for a number with no map.
Template mapTemplate(int number);

}  // namespace dl
