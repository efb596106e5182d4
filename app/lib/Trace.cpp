#include "Trace.h"

#include "Json.h"

#include "RideWatch.h"
#include "online/Chat.h"
#include "online/NetIdentity.h"
#include "platform/ads/HouseAds.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Particles.h"
#include "platform/ui/widgets/PrizeWheel.h"
#include "profile/ProfileKeys.h"
#include "ride/LapTimer.h"
#include "ride/WheelEffects.h"
#include "vehicle/MotoController.h"
#include "vehicle/Velocimetro.h"

namespace dl::app {

using json::num;
using json::str;
using json::vec;

namespace {
// {"owner":ACTOR,"name":NICK,"kind":K,"pos":[...],"euler":[...]}: the kind is the template the
// room service created the object from, or the copy's own name when the service has no record.
void copyObject(std::string& o, const NetIdentity& copy) {
    o += "{\"owner\":" + std::to_string(copy.owner()) + ",\"name\":";
    // An owner without a player record gives an empty name, so the key is still written.
    const net::Player* owner = copy.ownerPlayer();
    str(o, owner ? owner->nickname : std::string());
    o += ",\"kind\":";
    // Two lookups can fail here, the service and its record of this id; either one leads to the
    // node's name on the next line.
    const net::NetObject* object = copy.service() ? copy.service()->object(copy.id()) : nullptr;
    str(o, object ? object->templateName : copy.node().name());
    o += ",\"pos\":";
    vec(o, copy.transform().position());
    o += ",\"euler\":";
    vec(o, copy.transform().eulerAngles());
    o += '}';
}

// Every player's copy in the scene (scene objects such as the chat belong to no player): the
// others' in "copies", the local player's as "mine"; then the chat window's text.
std::string roomFields(World& world) {
    std::string o = ",\"copies\":[";
    const NetIdentity* mine = nullptr;
    bool first = true;
    for (const NetIdentity* copy : world.objectsOfType<NetIdentity>()) {
        // This test comes before isMine, so a scene object can't be taken for the local player's
        // copy.
        if (copy->owner() == 0) continue;
        if (copy->isMine()) {
            // The first own copy is kept. A further one is dropped from both outputs.
            if (!mine) mine = copy;
            continue;
        }
        // The comma depends on what has been written, not on the loop position, since skipped
        // copies would otherwise leave a stray one.
        if (!first) o += ',';
        first = false;
        copyObject(o, *copy);
    }
    o += ']';
    // Without an own copy the "mine" key is left out, whereas "copies" is then still an array,
    // possibly empty.
    if (mine) {
        o += ",\"mine\":";
        copyObject(o, *mine);
    }
    o += ",\"chat\":";
    const Chat* chat = world.findObjectOfType<Chat>();
    str(o, chat && chat->chatcontent ? chat->chatcontent->text : std::string());
    return o;
}

// Online, or in an online scene: the scene, the connection state, the room and its players.
std::string onlineFields(World& world) {
    auto* rooms = world.service<net::RoomService>();
    const std::string& scene = world.sceneName();
    const bool onlineScene = scene == "Loading" || scene == "Rooms" || scene == "Online";
    // An online scene is reported even while disconnected, so the trace also shows a lost or not
    // yet made connection. In other scenes a disconnected service adds nothing to the line.
    if (!rooms || (!onlineScene && rooms->state() == net::ConnectionState::Disconnected)) return {};
    std::string o = ",\"scene\":";
    str(o, scene);
    o += ",\"online\":";
    str(o, net::connectionStateName(rooms->state()));
    o += ",\"room\":";
    str(o, rooms->room().name);
    o += ",\"players\":" + std::to_string(rooms->players().size());
    return o + roomFields(world);
}

// On a circuit: laps completed, the lap under way and the best stored for this map and kind.
std::string lapFields(World& world) {
    const LapTimer* laps = world.findObjectOfType<LapTimer>();
    if (!laps) return {};
    std::string o = ",\"lap\":" + std::to_string(laps->laps()) + ",\"lapTime\":";
    num(o, laps->lapTime());
    o += ",\"bestLap\":";
    if (laps->best() > 0) num(o, laps->best());
    else o += "null";
    return o;
}

// What the ridden vehicle's rear wheel leaves: its quads in flight, its marks showing, the hard
// landings that raised a puff, and the ground it touches.
std::string effectFields(World& world) {
    const WheelEffects* fx = world.findObjectOfType<WheelEffects>();
    if (!fx || !fx->skids) return {};
    static constexpr const char* kSurfaces[] = {"soft", "dirt", "hard", "snow"};
    std::string o = ",\"particles\":" + std::to_string(fx->particles());
    o += ",\"skidMarks\":" + std::to_string(fx->skids->visible());
    o += ",\"landings\":" + std::to_string(fx->landings);
    o += ",\"surface\":";
    str(o, fx->rearGrounded ? kSurfaces[int(fx->rearSurface.kind)] : "air");
    return o;
}

// While a prize wheel shows or an ad is on screen: the unscaled clock and time scale (an ad holds
// scaled time still), the ad's countdown, the wheel's phase and chosen slice, and the balance.
std::string rewardFields(World& world) {
    auto* ads = AdsService::of(world);
    const bool adShown = ads && ads->adOnScreen();
    auto* wheel = world.findObjectOfType<PrizeWheel>();
    if (!adShown && !wheel) return {};
    std::string o = ",\"ut\":";
    num(o, world.time().unscaledTime);
    o += ",\"timeScale\":";
    num(o, world.time().timeScale);
    o += ",\"ad\":";
    if (!adShown) {
        o += "null";
    } else {
        auto* house = world.service<HouseAds>();
        const float left = house && house == ads ? house->secondsLeft() : 0.0f;
        o += "{\"secondsLeft\":";
        num(o, left);
        o += ",\"closable\":";
        o += world.find("adclose") ? "true" : "false";
        o += '}';
    }
    o += ",\"wheel\":";
    if (!wheel) {
        o += "null";
    } else {
        o += "{\"state\":";
        str(o, wheel->spinning() ? "spinning" : wheel->slowing() ? "slowing" : "idle");
        o += ",\"slice\":" + std::to_string(wheel->winningIndex()) + ",\"angle\":";
        num(o, wheel->angle());
        o += '}';
    }
    o += ",\"numgem\":" + std::to_string(profile::keys::numgem.get(world.profile()));
    return o;
}
}  // namespace

std::string traceLine(World& world, long frame) {
    std::string o = "{\"frame\":" + std::to_string(frame) + ",\"t\":";
    num(o, world.time().time);
    o += ",\"kind\":";
    str(o, profile::keys::numbie.get(world.profile()));
    RideWatch* watch = RideWatch::of(world);
    auto* mc = riddenVehicle(world);
    const std::string seed = onlineFields(world) + rewardFields(world) +
                             ",\"seed\":" + std::to_string(world.random().seed()) + "}";
    if (!mc) {
        o += ",\"vehicle\":null" + seed;
        return o;
    }
    Transform& t = mc->transform();
    o += ",\"pos\":";
    vec(o, t.position());
    o += ",\"euler\":";
    vec(o, t.eulerAngles());
    o += ",\"speed\":";
    num(o, mc->rb ? glm::length(mc->rb->velocity()) : 0.0f);
    o += ",\"gear\":";
    str(o, mc->geartxt ? mc->geartxt->text : std::string());
    o += ",\"currentGear\":" + std::to_string(mc->engineSettings.currentGear);
    o += ",\"gearRatio\":";
    num(o, mc->engineSettings.gearRatio);
    o += ",\"speedometer\":";
    auto* v = watch ? watch->speedometer(world) : mc->node().getComponentInChildren<Velocimetro>(true);
    str(o, v && v->Speedvelociti ? v->Speedvelociti->text : std::string());
    o += ",\"steer\":";
    num(o, mc->customSteerAxis);
    o += ",\"lean\":";
    num(o, mc->customLeanAxis);
    o += ",\"drive\":";
    num(o, mc->customAccelerationAxis);
    o += ",\"rawDrive\":";
    num(o, mc->rawCustomAccelerationAxis);
    o += ",\"airborne\":";
    o += mc->isAirborne ? "true" : "false";
    const RideTraceFields ride = rideTraceFields(world);
    o += ",\"dislodged\":";
    o += ride.dislodged ? "true" : "false";
    o += ",\"crashes\":" + std::to_string(ride.crashes);
    o += ",\"ragdoll\":";
    o += ride.ragdoll ? "true" : "false";
    o += ",\"trick\":" + std::to_string(ride.trick);
    o += ",\"score\":" + std::to_string(ride.score);
    o += ",\"combo\":";
    num(o, ride.combo);
    o += ",\"lastMove\":";
    str(o, ride.lastMove);
    o += ",\"camera\":";
    if (ride.hasCamera) vec(o, ride.camera);
    else o += "null";
    o += lapFields(world);
    o += effectFields(world);
    o += seed;
    return o;
}

std::string profileLine(World& world) {
    std::string o = "{\"profile\":{";
    bool first = true;
    for (const auto& [key, value] : world.profile().values()) {
        if (!first) o += ',';
        first = false;
        str(o, key);
        o += ':';
        // The value's held type picks the format. The last branch assumes a string, and std::get
        // throws on anything else, so a new value type needs its own branch before it.
        if (auto* i = std::get_if<int>(&value)) o += std::to_string(*i);
        else if (auto* f = std::get_if<float>(&value)) json::floatValue(o, *f);
        else str(o, std::get<std::string>(value));
    }
    o += "}}";
    return o;
}

}  // namespace dl::app
