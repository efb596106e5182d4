/*
 * Turns the protocol's records into wire fields and back. Each write function has a read function
 * that takes the same fields in the same order, so a field added to one must go in the same place
 * in the other. The reads are chains of &&, which run left to right and stop at the first failure.
 * The batch stamp differs: it sends half of a number and rebuilds the rest from the reader's
 * clock.
 */
#include "platform/net/Protocol.h"

namespace dl::net {

const char* refusalName(Refusal r) {
    switch (r) {
        case Refusal::None: return "none";
        case Refusal::BadMessage: return "bad message";
        case Refusal::RateLimited: return "rate limited";
        case Refusal::NotAllowed: return "not allowed";
        case Refusal::NameTaken: return "room name taken";
        case Refusal::NoSuchRoom: return "no such room";
        case Refusal::RoomFull: return "room full";
        case Refusal::RoomClosed: return "room closed";
        case Refusal::NoRoomAvailable: return "no room available";
        case Refusal::UnknownTemplate: return "unknown template";
        case Refusal::TooMany: return "too many";
        case Refusal::WrongApplication: return "wrong application";
        case Refusal::WrongProtocol: return "wrong protocol";
    }
    // Codes are cast from wire integers, so a number without an enumerator can arrive and falls
    // past the switch to here.
    return "?";
}

WireLimits serverMessageLimits() {
    WireLimits limits;
    // Only the string limit is raised; the other limits keep their WireLimits defaults.
    limits.maxStringBytes = kMaxServerMessageBytes;
    return limits;
}

namespace {

bool readNames(Reader& r, std::vector<std::string>& out) {
    std::int32_t count = 0;
    if (!r.readInt32(count)) return false;
    // Checked before the resize, so a wrong count never turns into a huge allocation: 16 names
    // pass, 17 or -1 fail.
    if (count < 0 || static_cast<std::size_t>(count) > kMaxLobbyProperties) return false;
    out.resize(static_cast<std::size_t>(count));
    for (std::string& name : out)
        if (!r.readString(name)) return false;
    return true;
}

}  // namespace

void writeRoomOptions(Writer& w, const RoomOptions& o) {
    w.writeBool(o.visible);
    w.writeBool(o.open);
    w.writeUInt8(o.maxPlayers);
    w.writeInt32(o.playerTtlMs);
    w.writeInt32(o.emptyRoomTtlMs);
    w.writeBool(o.cleanupCacheOnLeave);
    w.writeBool(o.echoProperties);
    w.writeTable(o.customProperties);
    // The count is written as it is, and readNames refuses more than kMaxLobbyProperties, so a
    // longer list makes the whole record unreadable.
    w.writeInt32(static_cast<std::int32_t>(o.lobbyProperties.size()));
    for (const std::string& name : o.lobbyProperties) w.writeString(name);
}

bool readRoomOptions(Reader& r, RoomOptions& o) {
    return r.readBool(o.visible) && r.readBool(o.open) && r.readUInt8(o.maxPlayers) && r.readInt32(o.playerTtlMs) &&
           r.readInt32(o.emptyRoomTtlMs) && r.readBool(o.cleanupCacheOnLeave) && r.readBool(o.echoProperties) &&
           r.readTable(o.customProperties) && readNames(r, o.lobbyProperties);
}

void writeRoomInfo(Writer& w, const RoomInfo& i) {
    w.writeString(i.name);
    w.writeInt32(i.playerCount);
    w.writeUInt8(i.maxPlayers);
    w.writeBool(i.open);
    w.writeBool(i.visible);
    w.writeTable(i.properties);
}

bool readRoomInfo(Reader& r, RoomInfo& i) {
    return r.readString(i.name) && r.readInt32(i.playerCount) && r.readUInt8(i.maxPlayers) && r.readBool(i.open) &&
           r.readBool(i.visible) && r.readTable(i.properties);
}

void writeStatistics(Writer& w, const Statistics& s) {
    w.writeInt32(s.playersConnected);
    w.writeInt32(s.playersOnMaster);
    w.writeInt32(s.playersInRooms);
    w.writeInt32(s.rooms);
}

bool readStatistics(Reader& r, Statistics& s) {
    return r.readInt32(s.playersConnected) && r.readInt32(s.playersOnMaster) && r.readInt32(s.playersInRooms) &&
           r.readInt32(s.rooms);
}

// isLocal does not travel, since it differs for each receiver; enterRoom works it out from the
// actor number.
void writePlayer(Writer& w, const Player& p) {
    w.writeInt32(p.actor);
    w.writeString(p.nickname);
    w.writeTable(p.properties);
}

bool readPlayer(Reader& r, Player& p) {
    return r.readInt32(p.actor) && r.readString(p.nickname) && r.readTable(p.properties);
}

void writeBatchStamp(Writer& w, std::uint32_t ms) { w.writeInt16(static_cast<std::int16_t>(ms & 0xffff)); }

bool readBatchStamp(Reader& r, std::uint32_t nearMs, std::uint32_t& ms) {
    std::int16_t low = 0;
    if (!r.readInt16(low)) return false;
    // The 16-bit difference, read as signed, is the shortest way from the estimate to the stamp.
    // With nearMs 65540 (low bits 4) and a stamp of 65530, 65530 - 4 = 65526 becomes -10.
    const auto ahead = static_cast<std::int16_t>(static_cast<std::uint16_t>(low) - static_cast<std::uint16_t>(nearMs));
    // Widening through int32 keeps the sign, so the unsigned sum wraps back to 65540 - 10 = 65530,
    // across the 16-bit boundary.
    ms = nearMs + static_cast<std::uint32_t>(static_cast<std::int32_t>(ahead));
    return true;
}

}  // namespace dl::net
