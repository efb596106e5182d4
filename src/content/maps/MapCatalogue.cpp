/*
 * Keeps the table of maps and turns a map's number into a template that can build it. findMap
 * walks the table for the row, and mapTemplate wraps that row's file in a callable, so asking for
 * a template reads no map file; the reading happens when the callable runs. An unknown number
 * passes through as a null row and comes out as an empty template.
 */
#include "content/maps/MapCatalogue.h"

#include "content/common/ContentPaths.h"
#include "content/maps/MapBuilder.h"
#include "platform/engine/Log.h"

namespace dl {

const std::vector<MapEntry>& mapCatalogue() {
    // Built on the first call and kept until the program ends, so the row pointers findMap hands
    // out stay valid.
    static const std::vector<MapEntry> maps{
        {1, &seloflinemap::mapaisla, "mapaisla", "island.json", "island.png", &mapsvisual::Map01, "Map01", "Island",
         true},
        {2, &seloflinemap::mapacity, "mapacity", "city.json", "city.png", &mapsvisual::Map02, "Map02", "City", true},
        {3, &seloflinemap::mapapuer, "mapapuer", "port.json", "port.png", &mapsvisual::Map03, "Map03", "Port", true},
        {4, &seloflinemap::mapahigh, "mapahigh", "highland.json", "highland.png", &mapsvisual::Map04, "Map04",
         "Highland", true},
        {5, &seloflinemap::track1, "track1", "track1.json", "track1.png", &mapsvisual::Map05, "Map05", "Track 1",
         false},
        {6, &seloflinemap::track2, "track2", "track2.json", "track2.png", &mapsvisual::Map06, "Map06", "Track 2",
         false},
        {7, &seloflinemap::track3, "track3", "track3.json", "track3.png", &mapsvisual::Map07, "Map07", "Track 3",
         false},
        {8, &seloflinemap::track4, "track4", "track4.json", "track4.png", &mapsvisual::Map08, "Map08", "Track 4",
         false},
        {9, &seloflinemap::track5, "track5", "track5.json", "track5.png", &mapsvisual::Map09, "Map09", "Track 5",
         false},
    };
    return maps;
}

const MapEntry* findMap(int number) {
    for (const MapEntry& m : mapCatalogue())
        if (m.number == number) return &m;
    return nullptr;
}

Template mapTemplate(int number) {
    const MapEntry* m = findMap(number);
    if (!m) return Template{};
    const std::string name(m->templateName), file(m->file);
    // The callable runs after this function has returned, so it captures its own copies of both
    // strings.
    return Template{name, [name, file](World&) -> std::unique_ptr<Node> {
                        std::string error;
                        auto map = buildMap(contentPath("maps/" + file), name, error);
                        if (!map) log::error(error);
                        return map;
                    }};
}

}  // namespace dl
