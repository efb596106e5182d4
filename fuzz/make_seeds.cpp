// Writes the server fuzzer's seed inputs: one well-formed message of each operation from a peer
// it makes sense for, and a few short conversations, all against the fuzzer's starting scene and
// all accepted there.
//   make_seeds <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"

#include "RoomTraffic.h"

namespace {

using namespace dl::fuzz;
namespace net = dl::net;

Record send(net::PeerId peer, Bytes bytes) { return record(Action::Send, peer, std::move(bytes)); }
Record connect(net::PeerId peer, Bytes bytes) { return record(Action::Connect, peer, std::move(bytes)); }
Record disconnect(net::PeerId peer) { return record(Action::Disconnect, peer); }

struct Seed {
    const char* name;
    std::vector<Record> records;
};

std::vector<Seed> seeds() {
    Writer args;
    args.writeInt32(7);
    args.writeString("boost");
    net::RoomOptions hidden;
    hidden.visible = false;
    hidden.cleanupCacheOnLeave = false;
    hidden.echoProperties = false;
    hidden.customProperties = {{"spot", dl::Vec3(1, 2, 3)}, {"turn", dl::Quat(1, 0, 0, 0)}, {"laps", std::int16_t{3}},
                               {"night", true}, {"grip", 0.8f}};
    hidden.lobbyProperties = {"laps", "night"};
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
        {"older-version-leaves-its-room", {send(kOlder, bare(Op::LeaveRoom)), record(Action::Wait, kOlder)}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    dl::log::setConsoleLevel(dl::log::Level::Warning);
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const Seed& seed : seeds()) {
        // A seed the server refuses would teach the fuzzer nothing past the refusal.
        Scene scene;
        for (const Record& r : seed.records) scene.play(r);
        if (scene.server().counters().refused != 0) {
            std::fprintf(stderr, "make_seeds: the server refuses seed %s\n", seed.name);
            return 1;
        }
        Bytes bytes = encode(seed.records);
        std::ofstream out(folder / seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_seeds: cannot write %s\n", (folder / seed.name).c_str());
            return 1;
        }
    }
    return 0;
}
