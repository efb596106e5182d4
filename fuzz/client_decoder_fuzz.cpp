// Arbitrary bytes into the room client as messages from its server: a client must come through
// whatever a broken or hostile server sends. Every input starts from the same scene (in a room
// beside another player, with an object of each), so the room traffic reaches the handlers.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ClientScene.h"
#include "platform/engine/Log.h"
#include "platform/net/Transport.h"

namespace {

using namespace dl::fuzz;
namespace net = dl::net;

// The clients connect here: a loopback port the system picks, which never answers.
std::unique_ptr<net::Transport> silentServer;
std::string serverAddress;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dl::log::setConsoleLevel(dl::log::Level::Error);
    silentServer = std::make_unique<net::Transport>();
    net::TransportOptions options;
    std::string error;
    if (!silentServer->listen("127.0.0.1", 0, options, &error)) {
        std::fprintf(stderr, "client fuzz: %s\n", error.c_str());
        std::abort();
    }
    serverAddress = "127.0.0.1:" + std::to_string(silentServer->port());
    // A scene that came out other than planned would leave the room traffic unreached, quietly.
    ClientScene scene(serverAddress);
    if (!scene.asPlanned()) {
        std::fprintf(stderr, "client fuzz: the starting scene is not as planned (state %s)\n",
                     net::connectionStateName(scene.client().state()));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClientScene scene(serverAddress);
    for (const Record& r : decode({data, size})) scene.play(r);
    return 0;
}
