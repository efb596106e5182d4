#include "platform/net/Transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <unordered_map>

namespace dl::net {

namespace {

void initialiseOnce() {
    // ENet's setup is process-wide, so all Transport objects share this one initialisation, and
    // teardown waits for process exit rather than for a particular endpoint to close.
    static std::once_flag once;
    std::call_once(once, [] {
        enet_initialize();
        std::atexit(enet_deinitialize);
    });
}

bool resolve(const std::string& host, std::uint16_t port, ENetAddress& out, std::string* error) {
    if (enet_address_set_host(&out, host.c_str()) != 0) {
        if (error) *error = "cannot resolve host " + host;
        return false;
    }
    // ENet's host lookup fills in the address alone; the port is set separately, in host byte
    // order.
    out.port = port;
    return true;
}

}  // namespace

struct Transport::Impl {
    // Bytes of packets queued for one peer and not yet freed by the library (a reliable packet
    // is freed once acknowledged). Each packet points at its peer's count, so entries stay put
    // until the library has let go of every packet of that peer.
    struct Queue {
        std::size_t bytes = 0;
        std::size_t* total = nullptr;
    };
    static void released(ENetPacket* packet) {
        auto* q = static_cast<Queue*>(packet->userData);
        q->bytes -= packet->dataLength;
        *q->total -= packet->dataLength;
    }

    ENetHost* host = nullptr;
    TransportOptions options;
    std::unordered_map<PeerId, ENetPeer*> peers;
    std::unordered_map<PeerId, Queue> queues;
    std::size_t totalQueued = 0;
    PeerId nextId = 1;
    ENetPacket* held = nullptr;  // the packet the last Received event points into
    // Whether anything was queued since the library last sent: a flush over every connection
    // is then worth its cost.
    bool unsent = false;
    // The library walks every slot of its peer table on each send and receive, used or not, so
    // a server with room for thousands spends its time on empty slots. It is told only of the
    // slots up to the highest in use and one receive's worth of newcomers beyond (it takes the
    // lowest free slot, and at most kReceivedPerPass datagrams a pass); the rest wait unwalked.
    static constexpr std::size_t kReceivedPerPass = 256;
    std::size_t allocatedPeers = 0;

    ~Impl() { close(); }

    void releaseHeld() {
        if (held) enet_packet_destroy(held);
        held = nullptr;
    }

    void close() {
        releaseHeld();
        if (host) host->peerCount = allocatedPeers;
        if (host) enet_host_destroy(host);
        host = nullptr;
        peers.clear();
        queues.clear();  // after the library has freed every packet
        totalQueued = 0;
    }

    bool create(const ENetAddress* address, const TransportOptions& o, std::string* error) {
        initialiseOnce();
        close();
        options = o;
        host = enet_host_create(address, o.maxPeers, o.channels, 0, 0);
        if (!host) {
            if (error) *error = "cannot open a UDP endpoint";
            return false;
        }
        host->maximumPacketSize = o.maxPacketBytes;
        host->maximumWaitingData = o.maxWaitingBytes;
        host->duplicatePeers = o.maxPeersPerAddress;
        allocatedPeers = host->peerCount;
        host->peerCount = std::min(allocatedPeers, kReceivedPerPass);
        return true;
    }

    // Widens the walked range while any of its top kReceivedPerPass slots is taken.
    void fitPeerRange() {
        // A reference into the host, so each widening takes effect in the library at once. With
        // 1000 slots allocated the range starts at 256; one taken slot there widens it to 512, and
        // if slots 256 to 511 are free it stops. A peer in slot 300 would widen it to 768, and the
        // next step is capped at 1000. The range does not shrink again while the host lives.
        std::size_t& walked = host->peerCount;
        while (walked < allocatedPeers) {
            std::size_t from = walked > kReceivedPerPass ? walked - kReceivedPerPass : 0;
            bool topFree = std::all_of(host->peers + from, host->peers + walked,
                                       [](const ENetPeer& p) { return p.state == ENET_PEER_STATE_DISCONNECTED; });
            if (topFree) return;
            walked = std::min(allocatedPeers, walked + kReceivedPerPass);
        }
    }

    PeerId adopt(ENetPeer* peer) {
        PeerId id = nextId++;
        if (nextId == 0) nextId = 1;
        peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        peers[id] = peer;
        queues[id].total = &totalQueued;
        enet_peer_timeout(peer, 0, options.timeoutMs, options.timeoutMs);
        return id;
    }

    // Once the handshake is done (the library compares the throttle settings during it), a
    // connection is set up for a stream of small unreliable states:
    // - the library pings a peer it has heard no acknowledgement from for a while, and with
    //   states unacknowledged that is every peer, each way, twice a second: a wake-up of the
    //   server per player per 250 ms for nothing. A quarter of the timeout still notices a dead
    //   peer in time (and the client's own silence check stays well inside its timeout).
    // - the library thins unreliable packets to a peer whose round trip grows, which on a busy
    //   server drops one state in ten while the link has room to spare; a state is a few dozen
    //   bytes, and what waits for a slow reader is bounded by the server's queue caps.
    void tune(ENetPeer* peer) const {
        enet_peer_ping_interval(peer, std::max<std::uint32_t>(ENET_PEER_PING_INTERVAL, options.timeoutMs / 4));
        peer->packetThrottleDeceleration = 0;
        peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
    }

    static PeerId idOf(const ENetPeer* peer) {
        return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
    }

    ENetPeer* find(PeerId id) const {
        auto it = peers.find(id);
        return it == peers.end() ? nullptr : it->second;
    }

    bool translate(ENetEvent& e, TransportEvent& event);
};

Transport::Transport() : impl_(std::make_unique<Impl>()) {}
Transport::~Transport() = default;

bool Transport::listen(const std::string& host, std::uint16_t port, const TransportOptions& options,
                       std::string* error) {
    ENetAddress address{};
    return resolve(host, port, address, error) && impl_->create(&address, options, error);
}

bool Transport::open(const TransportOptions& options, std::string* error) {
    if (options.localHost.empty()) return impl_->create(nullptr, options, error);
    ENetAddress local{};
    return resolve(options.localHost, 0, local, error) && impl_->create(&local, options, error);
}

PeerId Transport::connect(const std::string& host, std::uint16_t port, std::string* error) {
    if (!impl_->host) {
        if (error) *error = "endpoint not open";
        return 0;
    }
    ENetAddress address{};
    if (!resolve(host, port, address, error)) return 0;
    ENetPeer* peer = enet_host_connect(impl_->host, &address, impl_->options.channels, 0);
    if (!peer) {
        if (error) *error = "no free connection slot";
        return 0;
    }
    // The new connection may have taken a slot in the top part of the range, so room for further
    // peers is restored right away.
    impl_->fitPeerRange();
    return impl_->adopt(peer);
}

bool Transport::isOpen() const { return impl_->host != nullptr; }

std::uint16_t Transport::port() const {
    if (!impl_->host) return 0;
    ENetAddress bound{};
    if (enet_socket_get_address(impl_->host->socket, &bound) != 0) return 0;
    return bound.port;
}

bool Transport::poll(TransportEvent& event, std::uint32_t timeoutMs) {
    // Frees the packet behind the previous event, so its data span is dead from here on, even if
    // this call brings no event.
    impl_->releaseHeld();
    event = TransportEvent{};
    if (!impl_->host) return false;
    ENetEvent e;
    impl_->unsent = false;
    // A socket error is no event: the caller keeps polling and the peers time out.
    bool got = enet_host_service(impl_->host, &e, timeoutMs) > 0;
    // Newcomers claim slots during the service call, so the range is checked after it, whether or
    // not an event came out.
    impl_->fitPeerRange();
    return got && impl_->translate(e, event);
}

bool Transport::wait(std::uint32_t timeoutMs) {
    if (!impl_->host) return false;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    // A timeout also returns 0 but clears the condition, so the receive flag has to be tested as
    // well.
    return enet_socket_wait(impl_->host->socket, &condition, timeoutMs) == 0 && (condition & ENET_SOCKET_WAIT_RECEIVE);
}

bool Transport::pollQueued(TransportEvent& event) {
    impl_->releaseHeld();
    event = TransportEvent{};
    ENetEvent e;
    return impl_->host && enet_host_check_events(impl_->host, &e) > 0 && impl_->translate(e, event);
}

bool Transport::Impl::translate(ENetEvent& e, TransportEvent& event) {
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            PeerId id = idOf(e.peer);
            if (id == 0 || !find(id)) id = adopt(e.peer);  // an incoming peer
            tune(e.peer);
            event.kind = TransportEvent::Kind::Connected;
            event.peer = id;
            return true;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            held = e.packet;
            event.kind = TransportEvent::Kind::Received;
            event.peer = idOf(e.peer);
            event.channel = e.channelID;
            event.data = std::span<const std::uint8_t>(e.packet->data, e.packet->dataLength);
            return true;
        case ENET_EVENT_TYPE_DISCONNECT: {
            PeerId id = idOf(e.peer);
            peers.erase(id);
            queues.erase(id);  // the library reset the peer, freeing its packets, before telling
            e.peer->data = nullptr;
            event.kind = TransportEvent::Kind::Disconnected;
            event.peer = id;
            return true;
        }
        default: return false;
    }
}

bool Transport::send(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> bytes, bool reliable) {
    ENetPeer* p = impl_->find(peer);
    if (!p || p->state != ENET_PEER_STATE_CONNECTED) return false;
    if (bytes.size() > impl_->options.maxSendBytes) return false;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    Impl::Queue& queue = impl_->queues[peer];
    queue.total = &impl_->totalQueued;
    queue.bytes += packet->dataLength;
    impl_->totalQueued += packet->dataLength;
    packet->userData = &queue;
    packet->freeCallback = Impl::released;
    // The library holds one size limit for both ways; a long list going out must not be cut to
    // the small limit that guards what comes in, so the limit is raised for the send alone.
    ENetHost* host = impl_->host;
    host->maximumPacketSize = std::max(impl_->options.maxSendBytes, impl_->options.maxPacketBytes);
    int sent = enet_peer_send(p, channel, packet);
    host->maximumPacketSize = impl_->options.maxPacketBytes;
    if (sent != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    impl_->unsent = true;
    return true;
}

void Transport::flush() {
    if (impl_->host && impl_->unsent) enet_host_flush(impl_->host);
    impl_->unsent = false;
}

void Transport::disconnect(PeerId peer, bool afterQueued) {
    ENetPeer* p = impl_->find(peer);
    if (!p) return;
    // Marked so that a flush() straight after this call is not skipped and the disconnect command
    // goes out.
    impl_->unsent = true;
    if (afterQueued) enet_peer_disconnect_later(p, 0);
    else enet_peer_disconnect(p, 0);
}

void Transport::close() { impl_->close(); }

std::string Transport::address(PeerId peer) const {
    ENetPeer* p = impl_->find(peer);
    return p ? host(peer) + ":" + std::to_string(p->address.port) : "?";
}

std::string Transport::host(PeerId peer) const {
    ENetPeer* p = impl_->find(peer);
    if (!p) return "?";
    char ip[64] = "?";
    enet_address_get_host_ip(&p->address, ip, sizeof ip);
    return ip;
}

std::size_t Transport::queuedBytes(PeerId peer) const {
    auto it = impl_->queues.find(peer);
    return it == impl_->queues.end() ? 0 : it->second.bytes;
}

std::size_t Transport::queuedBytes() const { return impl_->totalQueued; }

std::uint32_t Transport::silentMs(PeerId peer) const {
    ENetPeer* p = impl_->find(peer);
    return p ? enet_time_get() - p->lastReceiveTime : 0;
}

std::size_t Transport::peerCount() const { return impl_->peers.size(); }
std::uint64_t Transport::bytesSent() const { return impl_->host ? impl_->host->totalSentData : 0; }
std::uint64_t Transport::bytesReceived() const { return impl_->host ? impl_->host->totalReceivedData : 0; }
std::uint64_t Transport::datagramsSent() const { return impl_->host ? impl_->host->totalSentPackets : 0; }
std::uint64_t Transport::datagramsReceived() const { return impl_->host ? impl_->host->totalReceivedPackets : 0; }

bool splitHostPort(const std::string& text, std::string& host, std::uint16_t& port) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    unsigned value = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole tail must be digits: "a:50x" stops before the x and fails, "a:" has nothing to
    // parse, and "a:70000" parses but is out of range. host and port are written only after this
    // check, so a failure leaves them unchanged.
    if (ec != std::errc() || end != last || first == last || value == 0 || value > 65535) return false;
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace dl::net
