/*
 * Keeps process and room entries in Redis as hashes that expire, and reads them back with strict
 * checks. Public calls first go through connect(), which reuses the open connection or makes at
 * most one attempt a second; a failed exchange ends in dropConnection(), which clears context_ so
 * later calls fail fast. Writes go out as Lua scripts, with publish() sending its whole batch
 * before it reads a reply. Reads turn HGETALL replies into entries through parseProcess() and
 * parseRoom(), which return a reason for refusing one. Replies come back in the order of the
 * commands, so each queued command needs its reply read before the connection serves another call.
 */
#include "platform/directory/Directory.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/engine/Log.h"

namespace dl::directory {

// Defined here, so the header needs no hiredis type. A Context exists only while a connection is
// up: a null context_ is what "not connected" means throughout.
struct Directory::Context {
    redisContext* redis = nullptr;
};

namespace {

constexpr const char* kProcessPrefix = "dirtline:process:";
constexpr const char* kRoomPrefix = "dirtline:room:";
constexpr auto kRetryEvery = std::chrono::seconds(1);

// Each write is one script, so an entry never stands without its time to live, and a claim
// is a single step no other process can come between.
constexpr const char* kClaimScript = R"(
local owner = redis.call('HGET', KEYS[1], 'owner')
if owner and owner ~= ARGV[1] then return 0 end
redis.call('HSET', KEYS[1], 'owner', ARGV[1], 'players', ARGV[3], 'capacity', ARGV[4], 'open', ARGV[5], 'visible', ARGV[6])
redis.call('PEXPIRE', KEYS[1], ARGV[2])
return 1)";
// The owner is compared inside the script, so a release that comes late, after the entry expired
// and another process took the name, leaves the new holder's entry alone.
constexpr const char* kReleaseScript = R"(
if redis.call('HGET', KEYS[1], 'owner') == ARGV[1] then redis.call('DEL', KEYS[1]) end
return 1)";
// Needs no owner check, unlike the claim: the key is made from the process's own address.
constexpr const char* kProcessScript = R"(
redis.call('HSET', KEYS[1], 'address', ARGV[1], 'players', ARGV[3], 'inrooms', ARGV[4], 'rooms', ARGV[5])
redis.call('PEXPIRE', KEYS[1], ARGV[2])
return 1)";

// Frees a hiredis reply at the end of its scope, on early returns and `continue` too. It must not
// be copied, since both copies would free the same reply.
struct Reply {
    redisReply* r = nullptr;
    ~Reply() {
        if (r) freeReplyObject(r);
    }
};

// The version goes into the key as hex, so no text of a client's can change the key's shape.
std::string hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The reverse of hex(), for keys read back from Redis. The even-length check also keeps the
// two-character step inside the text. On failure `out` may hold the part decoded so far.
bool unhex(std::string_view text, std::string& out) {
    if (text.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int v = 0;
        auto [p, ec] = std::from_chars(text.data() + i, text.data() + i + 2, v, 16);
        if (ec != std::errc{} || p != text.data() + i + 2) return false;
        out += static_cast<char>(v);
    }
    return true;
}

// The whole text must be one decimal number in [min, max]: "12x" stops before the end and fails,
// as do an empty text and one too large for 64 bits. `out` can be overwritten even when the range
// check fails, so use it only after true.
bool number(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size() && out >= min && out <= max;
}

bool flag(const std::string& text, bool& out) {
    if (text != "0" && text != "1") return false;
    out = text == "1";
    return true;
}

// A hash reply as field → value; false when it is not one.
bool fieldsOf(const redisReply* r, std::vector<std::pair<std::string, std::string>>& out) {
    // HGETALL answers with names and values in turn, so an odd count is no hash and would also put
    // element[i + 1] past the end. An error reply, such as the one for a key of another type,
    // fails here as well.
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < r->elements; i += 2) {
        const redisReply* k = r->element[i];
        const redisReply* v = r->element[i + 1];
        if (k->type != REDIS_REPLY_STRING || v->type != REDIS_REPLY_STRING) return false;
        out.emplace_back(std::string(k->str, k->len), std::string(v->str, v->len));
    }
    return true;
}

// Returns a pointer into `fields`, good only while that vector lives unchanged; null when the
// field is missing, which the parsers refuse.
const std::string* field(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view name) {
    for (const auto& [k, v] : fields)
        if (k == name) return &v;
    return nullptr;
}

bool validAddress(const std::string& address) {
    auto colon = address.rfind(':');
    std::int64_t port = 0;
    return colon != std::string::npos && colon > 0 && number(address.substr(colon + 1), 1, 65535, port) &&
           address.find_first_of(" \t\r\n") == std::string::npos;
}

// The reason an entry is refused, or empty when it reads.
std::string parseProcess(const std::string& key, const redisReply* r, ProcessEntry& out) {
    std::vector<std::pair<std::string, std::string>> f;
    if (!fieldsOf(r, f)) return "not a hash";
    const std::string* address = field(f, "address");
    if (!address || !validAddress(*address)) return "address: not host:port";
    // An entry must sit under its own address, or one process could appear under another's key and
    // findProcess() would return an address nobody asked for.
    if (key != std::string(kProcessPrefix) + *address) return "address: not the one its key names";
    std::int64_t players = 0, inRooms = 0, rooms = 0;
    const std::string* p = field(f, "players");
    const std::string* i = field(f, "inrooms");
    const std::string* n = field(f, "rooms");
    if (!p || !number(*p, 0, 1 << 24, players)) return "players: not a count";
    // The upper bound is the `players` value just parsed, so this check has to follow the one
    // above: with 5 players, an "inrooms" of 6 is refused.
    if (!i || !number(*i, 0, players, inRooms)) return "inrooms: not a count up to players";
    if (!n || !number(*n, 0, 1 << 24, rooms)) return "rooms: not a count";
    // Written only once every field has passed. The 1 << 24 limit makes the narrowing to 32 bits
    // lossless.
    out = {*address, static_cast<std::int32_t>(players), static_cast<std::int32_t>(inRooms),
           static_cast<std::int32_t>(rooms)};
    return {};
}

std::string parseRoom(const std::string& key, const redisReply* r, RoomEntry& out) {
    // The key must start with kRoomPrefix, as substr throws on a shorter one. read() tests the
    // prefix first, and findRoom() builds its key with roomKey().
    std::string_view rest = std::string_view(key).substr(std::char_traits<char>::length(kRoomPrefix));
    // The first colon ends the version, because hex digits hold none; the name keeps any colons of
    // its own. "dirtline:room:312e32:a:b" gives version "1.2" and name "a:b". Unlike
    // parseProcess(), this fills `out` as it goes, so callers drop it when a reason comes back.
    auto colon = rest.find(':');
    if (colon == std::string_view::npos || !unhex(rest.substr(0, colon), out.version)) return "key: no game version";
    out.name = rest.substr(colon + 1);
    std::vector<std::pair<std::string, std::string>> f;
    if (!fieldsOf(r, f)) return "not a hash";
    const std::string* owner = field(f, "owner");
    if (!owner || !validAddress(*owner)) return "owner: not host:port";
    out.owner = *owner;
    std::int64_t players = 0, capacity = 0;
    const std::string* p = field(f, "players");
    const std::string* c = field(f, "capacity");
    const std::string* open = field(f, "open");
    const std::string* visible = field(f, "visible");
    if (!p || !number(*p, 0, 255, players)) return "players: not a count from 0 to 255";
    if (!c || !number(*c, 0, 255, capacity)) return "capacity: not a count from 0 to 255";
    if (!open || !flag(*open, out.open)) return "open: not 0 or 1";
    if (!visible || !flag(*visible, out.visible)) return "visible: not 0 or 1";
    out.players = static_cast<std::int32_t>(players);
    out.capacity = static_cast<std::uint8_t>(capacity);
    return {};
}

// Only queues the claim in hiredis's output buffer; the caller must read exactly one reply for it.
// claim() and publish() share it, so a first claim and a renewal run the same script.
void appendClaim(redisContext* c, const RoomEntry& room, std::uint32_t ttlMs) {
    std::string key = Directory::roomKey(room.version, room.name);
    // PEXPIRE with 0 would delete the entry the script has just written, so the shortest time to
    // live is 1 ms.
    std::string ttl = std::to_string(std::max<std::uint32_t>(ttlMs, 1));
    std::string players = std::to_string(room.players), capacity = std::to_string(room.capacity);
    const char* argv[] = {"EVAL",
                          kClaimScript,
                          "1",
                          key.c_str(),
                          room.owner.c_str(),
                          ttl.c_str(),
                          players.c_str(),
                          capacity.c_str(),
                          room.open ? "1" : "0",
                          room.visible ? "1" : "0"};
    std::size_t lens[std::size(argv)];
    // The lengths go along with the arguments, so spaces and line breaks in the script or a room
    // name cannot split an argument.
    for (std::size_t i = 0; i < std::size(argv); ++i) lens[i] = std::strlen(argv[i]);
    redisAppendCommandArgv(c, static_cast<int>(std::size(argv)), argv, lens);
}

}  // namespace

bool Directory::parseUrl(const std::string& url, std::string& host, std::uint16_t& port, std::string& error) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) {
        error = "wants redis://HOST:PORT, not \"" + url + "\"";
        return false;
    }
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    auto colon = rest.rfind(':');
    std::int64_t n = 0;
    if (colon == std::string::npos || colon == 0 || !number(rest.substr(colon + 1), 1, 65535, n)) {
        error = "wants redis://HOST:PORT with a port from 1 to 65535, not \"" + url + "\"";
        return false;
    }
    host = rest.substr(0, colon);
    port = static_cast<std::uint16_t>(n);
    return true;
}

std::string Directory::processKey(const std::string& address) { return kProcessPrefix + address; }
std::string Directory::roomKey(const std::string& version, const std::string& name) {
    return kRoomPrefix + hex(version) + ":" + name;
}

// A failed first attempt is not an error here: the object stays usable, and later calls try again.
Directory::Directory(std::string host, std::uint16_t port, std::uint32_t timeoutMs)
    : host_(std::move(host)), port_(port), timeoutMs_(timeoutMs) {
    connect();
}

Directory::~Directory() {
    if (context_) redisFree(context_->redis);
    delete context_;
}

bool Directory::connect() {
    if (context_) return true;
    auto now = std::chrono::steady_clock::now();
    if (now < nextAttempt_) return false;
    // Set before the attempt, so a failed one also uses up its second. Calls until then return
    // false without touching the network, which keeps a poll loop from waiting out the timeout on
    // every call.
    nextAttempt_ = now + kRetryEvery;
    // Splits milliseconds into seconds and microseconds: 250 becomes 0 s and 250000 µs, 1500
    // becomes 1 s and 500000 µs.
    timeval tv{static_cast<time_t>(timeoutMs_ / 1000), static_cast<suseconds_t>((timeoutMs_ % 1000) * 1000)};
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, tv);
    if (!c || c->err) {
        // Said once per outage, not once a second.
        if (!warnedDown_)
            log::warning("Directory: redis://" + host_ + ":" + std::to_string(port_) + " does not answer" +
                         (c ? std::string(": ") + c->errstr : std::string()));
        warnedDown_ = true;
        // A context that failed to connect is still allocated and has to be freed; it is null only
        // when hiredis could not allocate one.
        if (c) redisFree(c);
        return false;
    }
    // The connect timeout covers connecting only; this one bounds each later read and write on the
    // socket.
    redisSetTimeout(c, tv);
    context_ = new Context{c};
    warnedDown_ = false;
    log::info("Directory: connected to redis://" + host_ + ":" + std::to_string(port_));
    return true;
}

// hiredis cannot reuse a context after an I/O error, and closing it also discards replies still on
// their way, so none can be taken for the answer to a later command. Copies of context_->redis
// held by the caller are dangling afterwards.
void Directory::dropConnection(const char* during) {
    if (!context_) return;
    log::warning(std::string("Directory: lost Redis during ") + during + ": " + context_->redis->errstr);
    // The loss has just been logged, so connect() stays quiet until it has succeeded once more.
    warnedDown_ = true;
    redisFree(context_->redis);
    delete context_;
    context_ = nullptr;
    nextAttempt_ = std::chrono::steady_clock::now() + kRetryEvery;
}

Claim Directory::claim(const RoomEntry& room, std::uint32_t ttlMs) {
    if (!connect()) return Claim::Unreachable;
    appendClaim(context_->redis, room, ttlMs);
    Reply reply;
    // Sends the queued command, then waits for its reply. After a timeout the script may still
    // have run in Redis; claiming again for the same owner is harmless, as it just renews the
    // entry.
    if (redisGetReply(context_->redis, reinterpret_cast<void**>(&reply.r)) != REDIS_OK) {
        dropConnection("a claim");
        return Claim::Unreachable;
    }
    // An error is a broken entry in the way: the name is not ours to take.
    return reply.r->type == REDIS_REPLY_INTEGER && reply.r->integer == 1 ? Claim::Claimed : Claim::Taken;
}

bool Directory::publish(const ProcessEntry& self, const std::vector<RoomEntry>& rooms, std::uint32_t ttlMs,
                        std::vector<std::string>* lost) {
    if (!connect()) return false;
    redisContext* c = context_->redis;
    std::string key = processKey(self.address), ttl = std::to_string(std::max<std::uint32_t>(ttlMs, 1));
    std::string players = std::to_string(self.players), inRooms = std::to_string(self.playersInRooms),
                count = std::to_string(self.rooms);
    const char* argv[] = {"EVAL",          kProcessScript,       "1",
                          key.c_str(),     self.address.c_str(), ttl.c_str(),
                          players.c_str(), inRooms.c_str(),      count.c_str()};
    std::size_t lens[std::size(argv)];
    for (std::size_t i = 0; i < std::size(argv); ++i) lens[i] = std::strlen(argv[i]);
    // Queued first, so the process entry's reply is number 0 and the room at index i answers as
    // number i + 1.
    redisAppendCommandArgv(c, static_cast<int>(std::size(argv)), argv, lens);
    for (const RoomEntry& room : rooms) appendClaim(c, room, ttlMs);
    // One reply more than there are rooms: with two rooms, reply 0 is the process entry, and 1 and
    // 2 belong to rooms[0] and rooms[1].
    for (std::size_t i = 0; i <= rooms.size(); ++i) {
        Reply reply;
        if (redisGetReply(c, reinterpret_cast<void**>(&reply.r)) != REDIS_OK) {
            dropConnection("the heartbeat");
            return false;
        }
        bool held = reply.r->type == REDIS_REPLY_INTEGER && reply.r->integer == 1;
        // An error reply counts as lost too, just as claim() treats it as Taken. `lost` is
        // appended to, not cleared, and may already hold names when a later reply fails and the
        // call returns false.
        if (i > 0 && !held && lost) lost->push_back(rooms[i - 1].name);
    }
    return true;
}

void Directory::release(const RoomEntry& room) {
    if (!connect()) return;
    std::string key = roomKey(room.version, room.name);
    Reply reply;
    // hiredis splits the format at its spaces, not the values put in, so the script stays one
    // argument; %b takes a pointer and a length.
    reply.r = static_cast<redisReply*>(redisCommand(context_->redis, "EVAL %s 1 %b %b", kReleaseScript, key.data(),
                                                    key.size(), room.owner.data(), room.owner.size()));
    if (!reply.r) dropConnection("a release");
}

void Directory::withdraw(const std::string& address, const std::vector<RoomEntry>& rooms) {
    if (!connect()) return;
    // If the connection drops here, the remaining releases return quickly while connect() holds
    // off its next attempt, and those entries are left to expire.
    for (const RoomEntry& room : rooms) release(room);
    // release() may have dropped the connection and set context_ to null, so it is checked again
    // before it is used below.
    if (!context_) return;
    std::string key = processKey(address);
    Reply reply;
    reply.r = static_cast<redisReply*>(redisCommand(context_->redis, "DEL %b", key.data(), key.size()));
    if (!reply.r) dropConnection("a withdrawal");
}

std::optional<Snapshot> Directory::read() {
    if (!connect()) return std::nullopt;
    redisContext* c = context_->redis;
    std::vector<std::string> keys;
    std::string cursor = "0";
    // The cursor decides the end, not the page: SCAN may return an empty page with more to come,
    // and COUNT is only a hint. The first call passes "0", and a returned "0" means the walk is
    // complete.
    do {
        Reply reply;
        reply.r = static_cast<redisReply*>(
            redisCommand(c, "SCAN %b MATCH dirtline:* COUNT 1000", cursor.data(), cursor.size()));
        if (!reply.r) {
            dropConnection("a read");
            return std::nullopt;
        }
        // The checks run left to right, so the element count is known before an element is
        // touched. Redis did answer here, so the connection is kept, although the caller gets
        // nullopt.
        if (reply.r->type != REDIS_REPLY_ARRAY || reply.r->elements != 2 ||
            reply.r->element[0]->type != REDIS_REPLY_STRING || reply.r->element[1]->type != REDIS_REPLY_ARRAY)
            return std::nullopt;
        cursor.assign(reply.r->element[0]->str, reply.r->element[0]->len);
        const redisReply* found = reply.r->element[1];
        for (std::size_t i = 0; i < found->elements; ++i)
            if (found->element[i]->type == REDIS_REPLY_STRING)
                keys.emplace_back(found->element[i]->str, found->element[i]->len);
    } while (cursor != "0");
    // SCAN may name a key twice.
    std::sort(keys.begin(), keys.end());
    // Besides repeating an entry in the snapshot, a duplicate would cost a second HGETALL.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Queues all the look-ups before reading, so the keys share round trips instead of taking one
    // each. The loop below must walk the same unchanged `keys` to match replies to them.
    for (const std::string& key : keys) redisAppendCommand(c, "HGETALL %b", key.data(), key.size());
    Snapshot snapshot;
    for (const std::string& key : keys) {
        Reply reply;
        if (redisGetReply(c, reinterpret_cast<void**>(&reply.r)) != REDIS_OK) {
            dropConnection("a read");
            return std::nullopt;
        }
        // Gone between the scan and the read: expired, not broken.
        if (reply.r->type == REDIS_REPLY_ARRAY && reply.r->elements == 0) continue;
        std::string why;
        if (key.rfind(kProcessPrefix, 0) == 0) {
            ProcessEntry p;
            if ((why = parseProcess(key, reply.r, p)).empty()) snapshot.processes.push_back(std::move(p));
        } else if (key.rfind(kRoomPrefix, 0) == 0) {
            RoomEntry room;
            if ((why = parseRoom(key, reply.r, room)).empty()) snapshot.rooms.push_back(std::move(room));
        } else {
            continue;  // another tool's key under our prefix: not ours to judge
        }
        if (why.empty()) continue;
        // Counted on every read, while the warning below comes once for each remembered key.
        ++snapshot.skipped;
        if (std::find(badKeys_.begin(), badKeys_.end(), key) == badKeys_.end()) {
            // Bounds the memory: once more than 1000 keys are remembered the list starts afresh,
            // and a key still broken is then logged again.
            if (badKeys_.size() > 1000) badKeys_.clear();
            badKeys_.push_back(key);
            log::warning("Directory: skipped entry " + key + ": " + why);
        }
    }
    return snapshot;
}

// One entry by its key, read with the parser of its kind; nullopt when missing or broken.
template <class Entry, class Parse>
std::optional<Entry> Directory::lookUp(const std::string& key, Parse parse) {
    if (!connect()) return std::nullopt;
    Reply reply;
    reply.r = static_cast<redisReply*>(redisCommand(context_->redis, "HGETALL %b", key.data(), key.size()));
    if (!reply.r) {
        dropConnection("a look-up");
        return std::nullopt;
    }
    // Redis answers HGETALL on a missing key with an empty array, so this is an ordinary "not
    // found" and is not logged.
    if (reply.r->type == REDIS_REPLY_ARRAY && reply.r->elements == 0) return std::nullopt;
    Entry entry;
    if (std::string why = parse(key, reply.r, entry); !why.empty()) {
        // Logged on each look-up, without the badKeys_ list that read() uses.
        log::warning("Directory: skipped entry " + key + ": " + why);
        return std::nullopt;
    }
    return entry;
}

std::optional<RoomEntry> Directory::findRoom(const std::string& version, const std::string& name) {
    return lookUp<RoomEntry>(roomKey(version, name), parseRoom);
}

std::optional<ProcessEntry> Directory::findProcess(const std::string& address) {
    return lookUp<ProcessEntry>(processKey(address), parseProcess);
}

}  // namespace dl::directory
