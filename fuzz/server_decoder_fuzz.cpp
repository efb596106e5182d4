// Arbitrary bytes into the room server along the path a received packet takes: the peer's
// session, the size and rate checks, the header, the operation's handler and what it sends on,
// which must read whole as a client reads it.
// Every input starts from the same scene (two players in a room with an object each, one in the
// lobby, one of another game version in its own room, one silent), so the stream, destroy, call
// and property handlers meet objects and rooms to act on.
#include <cstdio>
#include <cstdlib>

#include "RoomTraffic.h"
#include "platform/engine/Log.h"

namespace {

using namespace dl::fuzz;
namespace net = dl::net;

void check(bool ok, const char* what, const net::Statistics& st) {
    if (ok) return;
    std::fprintf(stderr, "server fuzz: %s (%d connected, %d in rooms, %d rooms)\n", what, st.playersConnected,
                 st.playersInRooms, st.rooms);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Millions of refusals would bury the fuzzer's own report.
    dl::log::setConsoleLevel(dl::log::Level::Error);
    // A scene that came out other than planned would leave most handlers unreached, quietly.
    Scene scene;
    net::Statistics st = scene.server().statistics();
    check(st.playersConnected == 4 && st.playersInRooms == 3 && st.rooms == 2 &&
              scene.server().counters().refused == 0 && scene.unreadable() == 0,
          "the starting scene is not as planned", st);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scene scene;
    for (const Record& r : decode({data, size})) scene.play(r);
    if (scene.unreadable() > 0) {
        // What a client could not read: the server relayed something it should have refused.
        const Bytes& bad = scene.firstUnreadable();
        std::fprintf(stderr, "server fuzz: %d messages sent that a client cannot read whole; the first (%zu bytes):",
                     scene.unreadable(), bad.size());
        for (std::size_t i = 0; i < bad.size() && i < 64; ++i) std::fprintf(stderr, " %02x", bad[i]);
        std::fprintf(stderr, "\n");
        std::abort();
    }
    net::Statistics st = scene.server().statistics();
    check(st.playersInRooms <= st.playersConnected && st.playersOnMaster >= 0 && st.rooms >= 0,
          "statistics out of step", st);
    return 0;
}
