#pragma once
// What client and server say to each other: the operations, the records they carry and the
// refusal codes. Both sides encode and decode these records here so they cannot drift apart.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/Wire.h"

namespace dl::net {

// ENet channels: everything reliable and in order on one, state streams on the other, where a
// late state is worth less than the next one.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

// Room lists and cached objects for a full room arrive in one message each, so a client takes
// far larger messages from its server than a server takes from a client.
inline constexpr std::size_t kMaxServerMessageBytes = 4 << 20;
// What a client reads its server's messages with. The server bounds what it relays by its own
// settings, which a client cannot know, so a string may be as long as the message.
WireLimits serverMessageLimits();

using ActorId = std::int32_t;    // a player's number in its room, from 1
using ObjectId = std::uint32_t;  // owner actor × kObjectsPerActor + the owner's own count
inline constexpr ObjectId kObjectsPerActor = kObjectIdsPerOwner;
// An object's owner: 0 for objects the scene itself holds (ids below kObjectsPerActor).
inline constexpr ActorId ownerOf(ObjectId id) { return static_cast<ActorId>(id / kObjectsPerActor); }

enum class Op : std::uint8_t {
    None = 0,  // in a refusal: no one operation (a size or rate limit)
    // client -> server
    Hello = 1,  // appId, gameVersion, region, nickname, properties
    JoinLobby = 2,
    LeaveLobby = 3,
    CreateRoom = 4,  // name, RoomOptions
    JoinRoom = 5,    // name
    JoinRandom = 6,
    LeaveRoom = 7,
    SetNickname = 8,    // name
    SetProperties = 9,  // table
    Instantiate = 10,   // id, template, position, rotation, group, data payload
    Destroy = 11,       // id
    Stream = 12,        // id, payload
    Call = 13,          // id, method, args payload
    // server -> client
    Welcome = 64,     // server time
    Statistics = 65,  // Statistics
    RoomList = 66,    // count, RoomInfo...
    Refused = 67,     // Refusal, the operation refused, text
    Joined = 68,      // created?, RoomInfo, RoomOptions, own actor, player count, Player..., time
    Left = 69,
    PlayerEntered = 70,  // Player
    PlayerLeft = 71,     // actor
    PropertiesSet = 72,  // actor, changed table
    NicknameSet = 73,    // actor, name
    Created = 74,        // owner, id, template, position, rotation, group, data, time
    Destroyed = 75,      // id
    // time, State...: states relayed to one client, sent together, the time as a batch stamp
    // (writeBatchStamp). A UInt8 among them says the states after it were relayed that many
    // milliseconds after time, when the server holds states a while to fill its packets.
    StreamBatch = 76,
    CallRelay = 77,  // sender actor, id, method, args, time
    // address, room name: the answer to a join whose room another process of the fleet holds;
    // the client connects to that address and joins the room there by name.
    Redirect = 78,
};

enum class Refusal : std::int32_t {
    None = 0,
    BadMessage = 1,  // malformed, oversized or unknown
    RateLimited = 2,
    NotAllowed = 3,  // not the owner, not in a room, another's name
    NameTaken = 4,
    NoSuchRoom = 5,
    RoomFull = 6,
    RoomClosed = 7,
    NoRoomAvailable = 8,
    UnknownTemplate = 9,
    TooMany = 10,  // rooms created, objects owned
    WrongApplication = 11,
    WrongProtocol = 12,
};
// Words for logs and refusal texts ("room full"); "?" for a code outside the list.
const char* refusalName(Refusal r);

struct RoomOptions {
    bool visible = true;  // in the lobby's list and open to random joins
    bool open = true;
    std::uint8_t maxPlayers = 0;  // 0: as many as the server allows
    // A leaving player's slot is never held; the field travels for the game's own record.
    std::int32_t playerTtlMs = 0;
    // How long an empty room stays (the server caps it); 0: it closes with its last player.
    std::int32_t emptyRoomTtlMs = 0;
    bool cleanupCacheOnLeave = true;  // a leaving player's objects go with them
    bool echoProperties = true;       // property changes go back to the sender too
    PropertyTable customProperties;
    std::vector<std::string> lobbyProperties;  // custom properties the room list shows
};
inline constexpr std::size_t kMaxLobbyProperties = 16;

// One entry of the lobby's room list (visible rooms only).
struct RoomInfo {
    std::string name;
    std::int32_t playerCount = 0;
    std::uint8_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    PropertyTable properties;  // the custom properties the room lists in the lobby
};

struct Statistics {
    std::int32_t playersConnected = 0;
    std::int32_t playersOnMaster = 0;
    std::int32_t playersInRooms = 0;
    std::int32_t rooms = 0;
};

struct Player {
    ActorId actor = 0;
    std::string nickname;
    PropertyTable properties;
    bool isLocal = false;
};

// Each record as its fields in order, every one a typed value. A read is false at the first field
// that does not read, leaving the record partly filled.
void writeRoomOptions(Writer& w, const RoomOptions& o);
bool readRoomOptions(Reader& r, RoomOptions& o);
void writeRoomInfo(Writer& w, const RoomInfo& i);
bool readRoomInfo(Reader& r, RoomInfo& i);
void writeStatistics(Writer& w, const Statistics& s);
bool readStatistics(Reader& r, Statistics& s);
void writePlayer(Writer& w, const Player& p);
bool readPlayer(Reader& r, Player& p);

// A batch's stamp travels as the low 16 bits of the server's millisecond (an Int16): most
// datagrams carry a single state, so its two high bytes were a tenth of the payload. A reader
// takes the millisecond nearest its own estimate of the server's clock that has those bits,
// which is exact while the estimate is within 32 seconds of the truth.
void writeBatchStamp(Writer& w, std::uint32_t ms);
bool readBatchStamp(Reader& r, std::uint32_t nearMs, std::uint32_t& ms);

}  // namespace dl::net
