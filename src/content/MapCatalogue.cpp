/*
 * Holds the table of maps and turns a map number into a template that builds that map from its
 * JSON file. Looking up a number only scans the table; the file is read when the template is run.
 */
#include "content/MapCatalogue.h"

#include "content/ContentPaths.h"
#include "content/MapBuilder.h"
#include "platform/engine/Log.h"

namespace dl {

const std::vector<MapEntry>& mapCatalogue() {
    // Built on the first call and never changed after, so the pointers findMap hands out stay
    // valid.
    static const std::vector<MapEntry> maps{
        {1, &seloflinemap::mapaisla, "mapaisla", "island.json", "Island", true},
        {2, &seloflinemap::mapacity, "mapacity", "city.json", "City", true},
        {3, &seloflinemap::mapapuer, "mapapuer", "port.json", "Port", true},
        {4, &seloflinemap::mapahigh, "mapahigh", "highland.json", "Highland", true},
        {5, &seloflinemap::track1, "track1", "track1.json", "Track 1", false},
        {6, &seloflinemap::track2, "track2", "track2.json", "Track 2", false},
        {7, &seloflinemap::track3, "track3", "track3.json", "Track 3", false},
        {8, &seloflinemap::track4, "track4", "track4.json", "Track 4", false},
        {9, &seloflinemap::track5, "track5", "track5.json", "Track 5", false},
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
    // Captures its own strings, as it runs after this function has returned. A map that fails to
    // build is logged and gives null.
    return Template{name, [name, file](World&) -> std::unique_ptr<Node> {
                        std::string error;
                        auto map = buildMap(contentPath("maps/" + file), name, error);
                        if (!map) log::error(error);
                        return map;
                    }};
}

}  // namespace dl
