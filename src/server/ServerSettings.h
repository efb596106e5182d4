#pragma once
// What a room server allows: its address, its limits per connection and per address, and the
// game's own rules for names and chat lines, handed in by the game (GameRoomRules.h) so that the
// server knows no game word. Every default is one an honest client never meets.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dl::server {

struct ServerSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5056;  // 0: the system picks one
    std::string appId;          // empty: any application id is welcome
    std::size_t maxPeers = 4000;
    std::uint32_t peerTimeoutMs = 10000;
    // A connection that has not said hello by then is dropped, so silent ones hold no slot.
    std::uint32_t helloTimeoutMs = 5000;

    // --- One connection ---
    std::size_t maxMessageBytes = 4096;
    double messagesPerSecond = 120;
    double messageBurst = 240;
    double bytesPerSecond = 128 * 1024;
    double byteBurst = 256 * 1024;
    // Rooms one connection may create: a burst, then one every this many seconds.
    double roomCreateBurst = 5;
    double roomCreateEverySeconds = 10;
    // Strikes a connection may collect (one back every strikeRecoverySeconds) before it is dropped.
    double strikesToDrop = 10;
    double strikeRecoverySeconds = 2;
    // Reliable bytes waiting for one client that does not read them; past it the client is
    // dropped. Above the largest message the server sends (a full room's join, about 3 MiB).
    std::size_t maxQueuedBytesPerPeer = 8 << 20;

    // --- One address, all its connections together (players behind one router share it) ---
    std::size_t maxPeersPerAddress = 64;
    double addressMessagesPerSecond = 600;  // a burst of twice as many
    double addressBytesPerSecond = 256 * 1024;
    // Joins (creating a room is one) and leaves; a leave is never refused, but it counts.
    double addressJoinsPerSecond = 2;
    double addressJoinBurst = 10;
    // Rooms created from the address and still open, and the bytes of the properties they list
    // in the lobby, which go to every lobby player with each list.
    std::size_t maxRoomsPerAddress = 16;
    std::size_t maxLobbyBytesPerAddress = 8 * 1024;

    // --- The whole server ---
    // Bytes waiting for all clients together; past it a client holding more than its share
    // (an eighth of the per-client cap) is dropped, so the server's memory stays bounded.
    std::size_t maxQueuedBytes = std::size_t{1} << 30;
    std::size_t maxRooms = 5000;

    // --- Texts and tables ---
    std::size_t maxNameBytes = 64;  // the game version
    std::size_t maxRoomNameCharacters = 32;
    std::size_t maxNicknameBytes = 128;
    std::size_t maxMethodBytes = 64;
    std::size_t maxPropertyEntries = 32;
    // A player's properties in all, so a full room's player list still fits one join message.
    std::size_t maxPropertyBytes = 12 * 1024;
    std::size_t maxObjectsPerPlayer = 8;
    // Objects a room keeps, those of players gone included (rooms that keep them).
    std::size_t maxObjectsPerRoom = 512;
    std::uint8_t maxPlayersPerRoom = 255;  // also the room size when the options say 0
    std::size_t maxListedRooms = 1000;
    std::uint32_t maxEmptyRoomTtlMs = 60000;

    // --- Timers ---
    // The least time between two room lists to one lobby player; a list goes only when it
    // changed, or when the player asks for it by joining the lobby.
    std::uint32_t roomListIntervalMs = 500;
    std::uint32_t statisticsIntervalMs = 1000;
    // How long the states bound for one client gather before they go on as one packet (at most
    // 255): each packet costs the server a send and the link 38 bytes of headers, so a few
    // milliseconds save most of both for that much latency. 0: only the states of one
    // millisecond go together.
    std::uint32_t batchHoldMs = 3;

    // --- The fleet (RoomServerFleet.cpp) ---
    // redis://HOST:PORT of the directory the fleet's servers share; empty: this server runs alone.
    std::string directory;
    // host:port the fleet sends clients to for this server's rooms; empty: the listening host and
    // port (a server listening on every interface must be told).
    std::string publicAddress;
    // The heartbeat that renews this server's entries and reads everyone's, and how long an
    // entry outlives its last renewal.
    std::uint32_t directoryRefreshMs = 1000;
    std::uint32_t directoryTtlMs = 3000;

    // --- The game's rules ---
    // Names networked objects may be created from; any other is refused.
    std::vector<std::string> allowedTemplates;
    // Remote calls of this method carry a line that must begin with chatOpen + the sender's own
    // nickname + chatClose, followed by a message chatMessageAllowed takes; empty: no such check.
    std::string chatMethod;
    std::string chatOpen;
    std::string chatClose;
    std::function<bool(std::string_view message)> chatMessageAllowed;
    // Nicknames are always one well-formed line. Beyond that: whether the game makes such a
    // nickname, the name inside it that two players of one room may not share, and the n-th
    // variant (n from 2) a later player of a room is shown under instead. Empty: any nickname,
    // compared whole, " (n)" added.
    std::function<bool(std::string_view nickname)> nicknameAllowed;
    std::function<std::string(std::string_view nickname)> nicknameKey;
    std::function<std::string(std::string_view nickname, int n)> nicknameVariant;
};

struct ServerCounters {
    std::uint64_t refused = 0;
    std::uint64_t dropped = 0;             // connections dropped for abuse
    std::uint64_t relayed = 0;             // messages sent on to other clients
    std::uint64_t refusedConnections = 0;  // over the per-address limit or the server's capacity
    std::uint64_t directoryMicros = 0;     // spent on the fleet's heartbeat (its round trips included)
};

}  // namespace dl::server
