#pragma once
// The fleet's shared directory on Redis: each room server keeps one entry for itself (its
// address and load) and one per room it holds, every one with a time to live that its heartbeat
// renews, so the entries of a process that stops (kill -9 included) expire by themselves. A
// room's entry is also its name's claim: the first process to write it holds the name until it
// lets it go or stops renewing it.
//
// Synchronous and single-threaded, with short timeouts: the server calls it from its poll loop
// a few times a second. When Redis does not answer, every call fails quickly and the next one
// tries to reconnect, at most once a second.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dl::directory {

struct ProcessEntry {
    std::string address;  // host:port clients connect to
    std::int32_t players = 0;
    std::int32_t playersInRooms = 0;
    std::int32_t rooms = 0;
};

struct RoomEntry {
    std::string version;  // the game version, which is the matchmaking pool
    std::string name;
    std::string owner;  // the address of the process holding it
    std::int32_t players = 0;
    std::uint8_t capacity = 0;
    bool open = true;
    bool visible = true;
};

struct Snapshot {
    std::vector<ProcessEntry> processes;
    std::vector<RoomEntry> rooms;
    std::size_t skipped = 0;  // entries that did not parse
};

enum class Claim { Claimed, Taken, Unreachable };

class Directory {
public:
    // url: redis://HOST:PORT. False with the reason when it is not one.
    static bool parseUrl(const std::string& url, std::string& host, std::uint16_t& port, std::string& error);

    Directory(std::string host, std::uint16_t port, std::uint32_t timeoutMs = 250);
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Whether the last call reached Redis.
    bool reachable() const { return context_ != nullptr; }

    // Takes a room's name for its owner, or renews it when the owner holds it already.
    Claim claim(const RoomEntry& room, std::uint32_t ttlMs);
    // The heartbeat: this process's entry and each of its rooms, renewed in one round trip.
    // False when Redis did not answer; `lost` gets the rooms another process holds the name of
    // now (ours expired while Redis was away).
    bool publish(const ProcessEntry& self, const std::vector<RoomEntry>& rooms, std::uint32_t ttlMs,
                 std::vector<std::string>* lost);
    // Lets a room's name go, when the owner still holds it.
    void release(const RoomEntry& room);
    // A process that stops: its entry and the names of its rooms go at once, not at expiry.
    void withdraw(const std::string& address, const std::vector<RoomEntry>& rooms);
    // Every live entry of the fleet; nullopt when Redis did not answer. An entry that does not
    // parse is logged (once for each key) and left out.
    std::optional<Snapshot> read();
    // One room, straight from Redis (a room created since the last read()).
    std::optional<RoomEntry> findRoom(const std::string& version, const std::string& name);
    // One process's entry, when it is registered.
    std::optional<ProcessEntry> findProcess(const std::string& address);

    // The keys, for tests that break an entry on purpose.
    static std::string processKey(const std::string& address);
    static std::string roomKey(const std::string& version, const std::string& name);

private:
    struct Context;
    bool connect();
    void dropConnection(const char* during);
    template <class Entry, class Parse>
    std::optional<Entry> lookUp(const std::string& key, Parse parse);

    std::string host_;
    std::uint16_t port_;
    std::uint32_t timeoutMs_;
    Context* context_ = nullptr;
    std::chrono::steady_clock::time_point nextAttempt_{};
    bool warnedDown_ = false;
    std::vector<std::string> badKeys_;  // logged once each
};

}  // namespace dl::directory
