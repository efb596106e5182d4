/*
 * Adds the lap timer with its two lines, and the way back with its button and fade, to a world
 * that already holds a vehicle. The vehicle's root node and the world's circuit are looked up once
 * and shared by both components. It has to run after the map is in the world and while the vehicle
 * still stands at its start, because that pose is recorded here.
 */
#include "content/maps/CircuitRide.h"

#include <span>

#include "content/common/UiBuild.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"
#include "ride/Circuit.h"
#include "ride/LapTimer.h"
#include "ride/WayBack.h"
#include "vehicle/MotoController.h"

namespace dl {

namespace {
Text* hudLine(Node& canvas, const char* name, float y, float size) {
    Text* t = uib::label(canvas, name, "", {{0.5f, 0}, {0.5f, 0}, {0, y}, {620, 70}}, size);
    t->bold = true;
    return t;
}
}  // namespace

void addCircuitRide(World& world, int mapNumber, int groundLayers) {
    auto* mc = world.findObjectOfType<MotoController>();
    // Without a vehicle nothing is added, not even the canvases.
    if (!mc) return;
    Node& vehicle = *mc->node().root();
    Circuit* circuit = Circuit::of(world);
    const bool laps = circuit && !circuit->gates.empty();

    // Under the ride's HUD canvases' pause panel, over everything the ride draws.
    Node* hud = uib::canvas(world, "CircuitHud", 2);
    if (laps) {
        auto* timer = hud->addComponent<LapTimer>();
        timer->circuit = circuit;
        timer->vehicle = &vehicle;
        timer->mapNumber = mapNumber;
        timer->kind = profile::keys::numbie.get(world.profile());
        timer->lapText = hudLine(*hud, "laptime", 205, 48);
        timer->bestText = hudLine(*hud, "bestlap", 262, 36);
        timer->bestText->color = {1, 0.85f, 0.3f, 1};
    }

    Node* fadeCanvas = uib::canvas(world, "WayBackFade", 9);
    auto* back = fadeCanvas->addComponent<WayBack>();
    back->vehicle = &vehicle;
    back->circuit = circuit;
    // Taken by value now, before the ride moves the vehicle.
    back->spawnPosition = vehicle.transform().position();
    back->spawnRotation = vehicle.transform().rotation();
    back->groundLayers = groundLayers;
    Image* fade = uib::panel(*fadeCanvas, "Fade", {}, {0, 0, 0, 0});
    fade->fillParent = true;
    fade->cornerRadius = 0;
    // The fade covers the whole canvas and must not catch touches meant for the buttons under it.
    fade->raycastTarget = false;
    fade->node().setActive(false);
    back->fade = fade;
    // Top left, beside the pause and settings buttons.
    Button* button = uib::button(*hud, "wayback", laps ? "TO TRACK" : "TO START",
                                 {{0, 0}, {0, 0}, {470, 60}, {260, 90}});
    button->fontSize = 36;
    button->onClick.add(uib::call(back, &WayBack::ToTrack));
    // Upright, under the settings button, and the lap lines under it, clear of both.
    const uib::Upright upright[] = {{"wayback", {{0, 0}, {0, 0}, {190, 170}, {260, 90}}},
                                    {"laptime", {{0.5f, 0}, {0.5f, 0}, {0, 300}, {620, 70}}},
                                    {"bestlap", {{0.5f, 0}, {0.5f, 0}, {0, 357}, {620, 70}}}};
    // Without laps the two lap lines were not made, so just the first entry is passed; "wayback"
    // has to stay first in the list.
    uib::layOutUpright(*hud, std::span(upright, laps ? 3 : 1));
}

}  // namespace dl
