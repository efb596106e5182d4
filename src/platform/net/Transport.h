#pragma once
// One UDP endpoint with reliable and unreliable channels (ENet underneath, kept out of sight):
// the client opens one towards a server, the server listens with many. Peers are plain numbers,
// so nothing outside this file holds a library pointer that could dangle.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace dl::net {

using PeerId = std::uint32_t;  // 0 is no peer

struct TransportOptions {
    std::size_t maxPeers = 1;
    // Larger incoming packets are refused by the library before they are reassembled.
    std::size_t maxPacketBytes = 1 << 20;
    // The largest packet this endpoint sends (a room's player list can be long).
    std::size_t maxSendBytes = 4 << 20;
    // A peer silent for this long is dropped (and reported disconnected).
    std::uint32_t timeoutMs = 10000;
    std::size_t channels = 2;
    // Connections one address may hold at once (many players can share one address).
    std::size_t maxPeersPerAddress = 4095;
    // What one peer's packets may hold while they wait to be reassembled or read; past it the
    // library drops them, so a sender that leaves gaps cannot grow the receiver without end.
    std::size_t maxWaitingBytes = 32 << 20;
    // Client side: the local address to send from (empty: any). Tests give players their own
    // loopback addresses, 127.0.0.2 and on, so a server tells them apart as it would players.
    std::string localHost;
};

struct TransportEvent {
    enum class Kind { None, Connected, Received, Disconnected };
    Kind kind = Kind::None;
    PeerId peer = 0;
    std::uint8_t channel = 0;
    // For Received: the packet's bytes, valid until the next poll.
    std::span<const std::uint8_t> data;
};

class Transport {
public:
    Transport();
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Server side: bind host:port (port 0: the system picks; port() tells which).
    // Either of these closes what the endpoint had open before.
    bool listen(const std::string& host, std::uint16_t port, const TransportOptions& options, std::string* error);
    // Client side: an unbound endpoint, then a connection that completes with a Connected event.
    bool open(const TransportOptions& options, std::string* error);
    // The new peer, or 0 with `error` set (endpoint not open, host not resolved, no free slot).
    PeerId connect(const std::string& host, std::uint16_t port, std::string* error);

    bool isOpen() const;
    // The bound UDP port; 0 when not open.
    std::uint16_t port() const;

    // One event, waiting at most timeoutMs; false when none came.
    bool poll(TransportEvent& event, std::uint32_t timeoutMs = 0);
    // One event of those the last poll already took off the socket; no sending or receiving,
    // so draining a burst costs no pass over every connection.
    bool pollQueued(TransportEvent& event);
    // Waits at most timeoutMs for something to read; poll then takes it.
    bool wait(std::uint32_t timeoutMs);
    // Queued until the next poll or flush; false for a peer not connected (yet) or over maxSendBytes.
    bool send(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> bytes, bool reliable);
    // Sends what was queued since the last poll or flush (nothing to do when nothing was).
    void flush();
    // Polite: the peer is told and a Disconnected event follows; after what is queued for it
    // has gone out, or at once, throwing that away.
    void disconnect(PeerId peer, bool afterQueued = true);
    // Ends the endpoint without telling anyone, as a crashed process would.
    void close();

    std::string address(PeerId peer) const;  // "a.b.c.d:port", for the log
    std::string host(PeerId peer) const;     // "a.b.c.d": whose budget a connection draws on
    // Bytes sent to the peer that it has not acknowledged yet, reliable ones waiting their turn
    // included: what a peer that does not read costs this endpoint's memory. And over all peers.
    std::size_t queuedBytes(PeerId peer) const;
    std::size_t queuedBytes() const;
    // Milliseconds since anything came from the peer (the library pings an idle link twice a
    // second, so a live one is never silent for long).
    std::uint32_t silentMs(PeerId peer) const;
    // Peers not yet disconnected, those still connecting included.
    std::size_t peerCount() const;
    // UDP payload bytes sent and received by this endpoint so far (protocol overhead included).
    std::uint64_t bytesSent() const;
    std::uint64_t bytesReceived() const;
    // UDP datagrams sent and received so far: each one costs another 28 bytes of IP and UDP
    // headers on the link, which the byte counts leave out.
    std::uint64_t datagramsSent() const;
    std::uint64_t datagramsReceived() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "host:port" into its parts; false when the port is missing or not a number in 1..65535.
bool splitHostPort(const std::string& text, std::string& host, std::uint16_t& port);

}  // namespace dl::net
