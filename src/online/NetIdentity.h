#pragma once
// A copy's networked-object identity: which object of the room service it is, who owns it, and
// the components that write and read its state stream, in the object's observed order. Whoever
// makes the copy binds it right after building it, before its behaviours start, so every
// behaviour of the copy can ask at activation whose copy it is.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/net/RoomService.h"

namespace dl {

// One component of an object's state stream. A reader that meets a value of another type stops
// there (the Reader's first failure sticks) and the rest of that state is not applied.
class StreamComponent {
public:
    virtual ~StreamComponent() = default;
    virtual void writeState(net::Writer& w) = 0;
    // sentTime: the server's clock when the owner's state was relayed, in seconds.
    virtual void readState(net::Reader& r, double sentTime) = 0;
};

class NetIdentity : public Behaviour {
public:
    using CallHandler = std::function<void(net::Reader& args, net::ActorId sender)>;

    RemoteRole remoteRole() const override { return RemoteRole::Kept; }  // its stream moves the copy

    // Template data: the components the stream carries, each in turn.
    std::vector<StreamComponent*> observed;

    // Makes this copy the given object of the service and attaches its traffic.
    void bind(net::RoomService& service, net::ObjectId id);
    // Remote calls on this object by method name.
    void onCall(std::string_view method, CallHandler handler);

    net::ObjectId id() const { return id_; }
    net::ActorId owner() const { return net::ownerOf(id_); }
    net::RoomService* service() const { return service_; }
    // The local player's copy (a scene object, owned by no player, belongs to no one).
    bool isMine() const;
    // The owner as the local client knows them; null when unknown.
    const net::Player* ownerPlayer() const;

    void onDestroy() override;

private:
    net::RoomService* service_ = nullptr;
    net::ObjectId id_ = 0;
    std::map<std::string, CallHandler, std::less<>> calls_;
};

}  // namespace dl
