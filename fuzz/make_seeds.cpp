// Writes the fuzzers' seed inputs into <folder>/server_decoder and <folder>/client_decoder: one
// well-formed message of each operation from a sender it makes sense for, a few short
// conversations and one step past each of the server's limits, all against the fuzzer's starting
// scene and all taken whole there (refused only where meant to be).
//   make_seeds <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "ClientScene.h"
#include "RoomTraffic.h"
#include "platform/engine/Log.h"
#include "platform/net/Transport.h"

namespace {

using namespace dl::fuzz;
namespace net = dl::net;

// The record stores peer - 1 in three bits, so peers 1 to 8 survive encoding. Peer 7 becomes kind
// 0, pick 6, head byte 0x06, and Scene::play adds the 1 back.
Record send(net::PeerId peer, Bytes bytes) { return record(Action::Send, peer, std::move(bytes)); }
// Use this only for peers 6 to 8: Scene has already connected 1 to 5, and for a number already
// used play() stops before delivering the bytes.
Record connect(net::PeerId peer, Bytes bytes) { return record(Action::Connect, peer, std::move(bytes)); }
Record disconnect(net::PeerId peer) { return record(Action::Disconnect, peer); }

// One file to write and what playing it should show. The name becomes the file's name, so it must
// be unique within its list. Only the server check compares refusals; the client check does not
// look at it.
struct Seed {
    const char* name;
    std::vector<Record> records;
    // Refusals the seed meets on purpose: one past each of the server's limits.
    std::uint64_t refusals = 0;
};

// The keys p0 to p(count - 1) are distinct, so the table holds exactly count entries.
net::PropertyTable manyProperties(int count) {
    net::PropertyTable t;
    for (int i = 0; i < count; ++i) t["p" + std::to_string(i)] = std::int32_t{i};
    return t;
}

// The owner's objects up to its limit, and one more.
std::vector<Record> tooManyObjects() {
    std::vector<Record> records;
    auto limit = static_cast<net::ObjectId>(serverSettings().maxObjectsPerPlayer);
    // The scene already gave the owner kOwnerObject, so counting starts at its second object. With
    // a limit of 10 the ids would run from 1002 to 1011: nine creations that fill the limit and a
    // tenth that goes over it. The guest's object counts towards maxObjectsPerRoom, so that
    // setting must leave room for the owner's full limit beside it if the player limit is to be
    // the one met.
    for (net::ObjectId n = 2; n <= limit + 1; ++n)
        records.push_back(record(Action::Send, kOwner, instantiate(kOwnerObject - 1 + n, kTemplate)));
    return records;
}

// A state of one object with this position, as a vehicle streams it.
Bytes streamOf(net::ObjectId id, const dl::Vec3& position) {
    // The body stops after the position, without the rotation and speed that stateBody() adds.
    Writer body;
    body.writeVector3(position);
    Writer w(static_cast<std::uint8_t>(Op::Stream));
    w.writeUInt32(id);
    w.writePayload(body.bytes());
    return bytesOf(w);
}

std::vector<Seed> serverSeeds() {
    Writer args;
    args.writeInt32(7);
    args.writeString("boost");
    // Room options unlike those of trackOptions(): three flags turned off, and property values of
    // five types that it does not use.
    net::RoomOptions hidden;
    hidden.visible = false;
    hidden.cleanupCacheOnLeave = false;
    hidden.echoProperties = false;
    hidden.customProperties = {{"spot", dl::Vec3(1, 2, 3)},
                               {"turn", dl::Quat(1, 0, 0, 0)},
                               {"laps", std::int16_t{3}},
                               {"night", true},
                               {"grip", 0.8f}};
    // These name keys of customProperties above, as trackOptions() does with "map".
    hidden.lobbyProperties = {"laps", "night"};
    // The long value makes the server send a long text back, which Scene then reads under the
    // client's limits; the seed fails if that read does.
    net::RoomOptions longRules;
    longRules.customProperties = {{"rules", std::string(1100, 'r')}};
    // Each seed is played in a scene of its own, so none may rely on another, and the sender must
    // already be in the right state: kLobby creates and joins because it is welcomed but in no
    // room. The trailing 1 is the expected number of refusals; left out, it is 0. A Wait record
    // delivers nothing, but play() still polls the server after it.
    return {
        {"hello-new-peer", {connect(6, hello("Eve"))}},
        {"hello-silent-peer", {send(kSilent, hello("Fay", kVersion, {{"bike", std::string("SMX")}}))}},
        {"join-lobby", {send(kGuest, bare(Op::JoinLobby))}},
        {"leave-lobby", {send(kLobby, bare(Op::LeaveLobby))}},
        {"create-room", {send(kLobby, createRoom("Dunes", hidden))}},
        {"create-unnamed-room", {send(kLobby, createRoom("", {}))}},
        {"join-room", {send(kLobby, named(Op::JoinRoom, kRoom))}},
        {"join-random", {send(kLobby, bare(Op::JoinRandom))}},
        {"leave-room", {send(kOwner, bare(Op::LeaveRoom))}},
        {"set-nickname", {send(kGuest, named(Op::SetNickname, "Benny"))}},
        {"set-properties", {send(kOwner, setProperties({{"color", std::int32_t{4}}, {"ready", true}}))}},
        {"instantiate", {send(kOwner, instantiate(kOwnerObject + 1, kTemplate))}},
        {"destroy", {send(kGuest, destroy(kGuestObject))}},
        {"stream", {send(kOwner, stream(kOwnerObject))}},
        {"call", {send(kGuest, call(kOwnerObject, "Honk", args))}},
        {"chat", {send(kGuest, chat(kGuestObject, "Ben", "hi"))}},
        {"owner-leaves-then-guest-streams",
         {disconnect(kOwner), send(kGuest, stream(kGuestObject)), send(kGuest, bare(Op::LeaveRoom))}},
        {"newcomer-joins-and-creates",
         {connect(7, hello("Gus")), send(7, named(Op::JoinRoom, kRoom)), send(7, instantiate(3001, kTemplate)),
          send(7, stream(3001))}},
        // Texts over a client's old string limit: its own join, and a chat line, came back unreadable.
        {"long-texts",
         {send(kLobby, setProperties({{"motto", std::string(1200, 'm')}})), send(kLobby, createRoom("Long", longRules)),
          send(kGuest, chat(kGuestObject, "Ben", std::string(1100, 'h')))}},
        {"nickname-too-long", {send(kGuest, named(Op::SetNickname, std::string(129, 'n')))}, 1},
        {"hello-nickname-too-long", {send(kSilent, hello(std::string(129, 'n')))}, 1},
        {"nickname-line-break", {send(kGuest, named(Op::SetNickname, "Ben\nAna"))}, 1},
        {"properties-not-finite",
         {send(kOwner, setProperties({{"grip", std::numeric_limits<float>::quiet_NaN()}}))},
         1},
        {"stream-not-finite",
         {send(kOwner, streamOf(kOwnerObject, dl::Vec3(0, std::numeric_limits<float>::infinity(), 0)))},
         1},
        {"room-name-too-long", {send(kLobby, createRoom(std::string(65, 'r'), {}))}, 1},
        // With the owner's one property, one over the limit.
        {"too-many-properties", {send(kOwner, setProperties(manyProperties(32)))}, 1},
        {"too-many-objects", tooManyObjects(), 1},
        {"oversized-message", {send(kGuest, named(Op::SetNickname, std::string(4100, 'o')))}, 1},
        {"older-version-leaves-its-room", {send(kOlder, bare(Op::LeaveRoom)), record(Action::Wait, kOlder)}},
    };
}

// Kind 0 is a message because ClientScene::play treats every kind but kRequest as one; the pick is
// not read then.
Record fromServer(Bytes bytes) { return {0, 0, std::move(bytes)}; }
// The number selects the case in ClientScene::play: 0 leaves the room, 1 joins kRoom, 2 joins a
// random room, 4 joins the lobby.
Record request(std::uint8_t which) { return {kRequest, which, {}}; }

// The op is that of the request being refused. The id is the object concerned, or 0 when the
// request was about a room.
Bytes refused(net::Refusal code, Op op, net::ObjectId id) {
    Writer w = serverMessage(Op::Refused);
    w.writeInt32(static_cast<std::int32_t>(code));
    w.writeUInt8(static_cast<std::uint8_t>(op));
    w.writeUInt32(id);
    w.writeString("no");
    return bytesOf(w);
}

Bytes redirect(const std::string& address, const std::string& room) {
    Writer w = serverMessage(Op::Redirect);
    w.writeString(address);
    w.writeString(room);
    return bytesOf(w);
}

std::vector<Seed> clientSeeds() {
    Writer honk;
    // The string goes first because the scene's call handler reads a leading string and skips
    // whatever follows.
    honk.writeString("<b>Ana:</b> hi");
    honk.writeInt32(3);
    Writer statistics = serverMessage(Op::Statistics);
    net::writeStatistics(statistics, {12, 4, 8, 3});
    Writer entered = serverMessage(Op::PlayerEntered);
    // Actors 1 and 2 are already in the room, so the newcomer is 3.
    net::writePlayer(entered, player(3, "Cy"));
    Writer gone = serverMessage(Op::PlayerLeft);
    gone.writeInt32(kOtherActor);
    Writer properties = serverMessage(Op::PropertiesSet);
    properties.writeInt32(kOtherActor);
    // The scene's player() gave actor 1 the color 1, so this changes one property and adds
    // another.
    properties.writeTable({{"color", std::int32_t{9}}, {"spot", dl::Vec3(1, 2, 3)}});
    Writer nickname = serverMessage(Op::NicknameSet);
    nickname.writeInt32(kOtherActor);
    nickname.writeString("Anna");
    Writer destroyed = serverMessage(Op::Destroyed);
    destroyed.writeUInt32(kOwnerObject);
    Bytes left = bytesOf(serverMessage(Op::Left));
    // Server times start at 1100, after the scene's last stamp of 1020, and rise within a seed.
    // Where the client changes rooms, the order matters: its request to leave, the server's Left,
    // and only then the next request and its answer. In call-let-go the handler detaches its own
    // object during the call, and the stream that follows goes to the other object, which still
    // has its handlers.
    return {
        {"welcome-again", {fromServer(welcome(2000))}},
        {"statistics", {fromServer(bytesOf(statistics))}},
        {"room-list", {fromServer(roomList())}},
        {"player-entered", {fromServer(bytesOf(entered))}},
        {"player-left", {fromServer(bytesOf(gone))}},
        {"properties-set", {fromServer(bytesOf(properties))}},
        {"nickname-set", {fromServer(bytesOf(nickname))}},
        {"created", {fromServer(created(kOtherActor, kOwnerObject + 1, 1100))}},
        {"destroyed", {fromServer(bytesOf(destroyed))}},
        {"stream-relay", {fromServer(streamRelay(kOwnerObject, 1200))}},
        {"stream-relay-held", {fromServer(heldStreamRelay(kOwnerObject, 1200, 7))}},
        {"stream-relay-keyed", {fromServer(keyedStreamRelay(kOwnerObject, 1200, true))}},
        {"stream-relay-key-missing", {fromServer(keyedStreamRelay(kOwnerObject, 1200, false))}},
        {"call-relay", {fromServer(callRelay(kOtherActor, kOwnerObject, "Honk", honk, 1300))}},
        {"call-let-go",
         {fromServer(callRelay(kOtherActor, kLocalObject, ClientScene::kLetGo, Writer(), 1300)),
          fromServer(streamRelay(kOwnerObject, 1310))}},
        {"own-object-refused", {fromServer(refused(net::Refusal::TooMany, Op::Instantiate, kLocalObject))}},
        {"leave-and-join-again",
         {request(0), fromServer(left), request(1), fromServer(joined(1400)),
          fromServer(created(kOtherActor, kOwnerObject, 1410))}},
        {"join-refused",
         {request(0), fromServer(left), request(2), fromServer(refused(net::Refusal::RoomFull, Op::JoinRandom, 0))}},
        {"lobby-list", {request(0), fromServer(left), request(4), fromServer(roomList())}},
        // The room is on another server of the fleet (a loopback port nothing listens on).
        {"redirected-join",
         {request(0), fromServer(left), request(1), fromServer(redirect("127.0.0.1:9", kRoom)),
          fromServer(welcome(1500)), fromServer(joined(1600))}},
    };
}

bool write(const std::filesystem::path& file, const Bytes& bytes) {
    // Binary mode keeps the bytes as they are on platforms that would otherwise translate line
    // ends.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that did not open leaves the stream failed and the write without effect, so one test
    // serves both.
    if (out) return true;
    std::fprintf(stderr, "make_seeds: cannot write %s\n", file.c_str());
    return false;
}

// Writes each seed that `taken` says the scene took whole.
bool writeSeeds(const std::filesystem::path& folder, const std::vector<Seed>& seeds,
                const std::function<bool(const Seed&)>& taken) {
    // Creates missing parents too, and accepts a folder that already exists. Files in it under
    // other names stay.
    std::filesystem::create_directories(folder);
    for (const Seed& seed : seeds) {
        // A seed stopped short would teach the fuzzer nothing past the stop.
        if (!taken(seed)) {
            std::fprintf(stderr, "make_seeds: seed %s is not taken whole\n", seed.name);
            // The first failure ends the run; seeds written before it remain on disk.
            return false;
        }
        if (!write(folder / seed.name, encode(seed.records))) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    // The seeds refused on purpose would otherwise clutter the output with lesser messages.
    dl::log::setConsoleLevel(dl::log::Level::Error);
    std::filesystem::path folder = argv[1];
    bool ok = writeSeeds(folder / "server_decoder", serverSeeds(), [](const Seed& seed) {
        Scene scene;
        for (const Record& r : seed.records) scene.play(r);
        // The count must match exactly: a limit raised in the server would leave its seed with 0
        // refusals instead of 1 and fail the run, a sign that the seed needs a new size.
        return scene.server().counters().refused == seed.refusals && scene.unreadable() == 0;
    });
    // The clients connect to a loopback port that never answers.
    net::Transport silent;
    std::string error;
    // Port 0 lets the system choose a free port, read back below. The listener lives until main
    // returns, so the port stays taken while the client scenes use it.
    if (!silent.listen("127.0.0.1", 0, {}, &error)) {
        std::fprintf(stderr, "make_seeds: %s\n", error.c_str());
        return 1;
    }
    std::string address = "127.0.0.1:" + std::to_string(silent.port());
    // If the server seeds failed, the client seeds are neither checked nor written.
    ok = ok && writeSeeds(folder / "client_decoder", clientSeeds(), [&](const Seed& seed) {
             // Declared before the scene so that it also captures what is logged while the scene
             // is being set up.
             dl::log::Capture log;
             ClientScene scene(address);
             for (const Record& r : seed.records) scene.play(r);
             // The verdict rests on this word in the client's log, so it has to match the wording
             // used there when a message is dropped.
             return !log.contains("dropped");
         });
    return ok ? 0 : 1;
}
