/*
 * Routes a networked object's traffic between the room service and its copy: state goes through
 * the observed components in order, calls go to handlers by name. Handlers are looked up when a
 * call arrives, so onCall works before or after bind.
 */
#include "online/NetIdentity.h"

namespace dl {

void NetIdentity::bind(net::RoomService& service, net::ObjectId id) {
    // Binding again first releases the old object, while id_ still names it.
    if (service_) service_->detach(id_);
    service_ = &service;
    id_ = id;
    net::ObjectHandlers h;
    h.writeStream = [this](net::Writer& w) {
        for (StreamComponent* c : observed) c->writeState(w);
    };
    h.readStream = [this](net::Reader& r, std::uint32_t sentMs) {
        const double sent = sentMs / 1000.0;
        for (StreamComponent* c : observed) {
            if (!r.ok()) break;
            c->readState(r, sent);
        }
    };
    h.call = [this](std::string_view method, net::Reader& args, net::ActorId sender) {
        auto it = calls_.find(method);
        if (it == calls_.end()) return;
        auto handler = it->second;  // the call may destroy its own object
        handler(args, sender);
    };
    service.attach(id, std::move(h));
}

void NetIdentity::onCall(std::string_view method, CallHandler handler) {
    // A second handler for the same name replaces the first.
    calls_.insert_or_assign(std::string(method), std::move(handler));
}

// Owner 0 is excluded first, so a scene object never matches a local actor number of 0.
bool NetIdentity::isMine() const { return service_ && owner() != 0 && owner() == service_->localPlayer().actor; }

const net::Player* NetIdentity::ownerPlayer() const {
    if (!service_) return nullptr;
    if (const net::Player* p = service_->player(owner())) return p;
    return isMine() ? &service_->localPlayer() : nullptr;
}

void NetIdentity::onDestroy() {
    // The attached handlers capture this, so they must go before the component does.
    if (service_) service_->detach(id_);
    service_ = nullptr;
}

}  // namespace dl
