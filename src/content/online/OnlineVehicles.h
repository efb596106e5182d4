#pragma once
// Every player's vehicle in the online ride. The local player's comes from the spawner; each
// copy the room service reports (this player's, and those of the others, also the ones a late
// joiner is sent) is built here from the same kind's template, bound to its networked object
// before it activates, so its parts can tell at activation whose copy they are.
#include <map>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/net/RoomService.h"

namespace dl {

class SpawnPlayers;
class World;
struct VehicleKind;

// A kind's template as a room's networked object: the vehicle with the online crash status and
// the online appliers, its identity, the two interpolators its state stream carries (the root's
// pose, then the handlebar's angles), the name label, and the owner-only parts, all off until the
// owner's copy switches them on: the controls canvas with the two respawn buttons, the ride
// views (chase camera, HUD) and the spawn point.
Template networkedVehicleTemplate(const VehicleKind& kind);

// Builds object `o` from `t`, binds it, parks it when it is another player's, places it where the
// object was created and adds it to the World. Null when the template builds nothing.
Node* placeNetworkedVehicle(World& world, net::RoomService& service, const net::NetObject& o, const Template& t);

// A full room's other players without a room: `count` copies (at most kMaxParkedCopies), every kind
// in turn from the catalogue's second, built and parked as the online ride parks another player's
// (actors 2, 3, ...), in six lanes beside a lane at `origin`'s x (three each side, 5 m apart) and
// rows 10 m apart from 8 m ahead of it along +z. For pictures and measures of a full room.
inline constexpr int kMaxParkedCopies = 48;
std::vector<Node*> placeParkedCopies(World& world, net::RoomService& service, const Vec3& origin, int count);

// The copies of a room's vehicles in one World, as the service creates and removes them.
class RoomVehicles : public Behaviour, public net::RoomListener {
public:
    Ref<SpawnPlayers> spawner;  // whose templates the copies are built from

    void awake() override;
    void onDestroy() override;
    void onObjectCreated(const net::NetObject& o) override;
    void onObjectDestroyed(const net::NetObject& o) override;

    // The copy of an object, null when none is here.
    Node* copyOf(net::ObjectId id) const;
    const std::map<net::ObjectId, Ref<Node>>& copies() const { return copies_; }

private:
    net::RoomService* service_ = nullptr;
    std::map<net::ObjectId, Ref<Node>> copies_;
};

// What brings the players' vehicles into "Online": the copies' builder, then the
// spawner, with one template per kind, and the player count on the scene's HUD.
void addPlayerSpawner(World& world, Node& scene);

}  // namespace dl
