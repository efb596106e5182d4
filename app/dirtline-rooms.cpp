// dirtline-rooms: the room server. Prints the port it listens on as one line on stdout, logs
// joins, leaves and refusals on stderr, and runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "server/RoomServer.h"

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int) { stopRequested.store(true); }

// The names networked objects may be created from: one template per vehicle kind.
const char* const kVehicleTemplates[] = {"SMX",    "TRAIL",  "STUNT",  "SCOOTER", "QUAD",   "PIT BIKE",
                                         "SPORT",  "BRAZIL", "DAX",    "E-BIKE",  "SM",     "MXE-01",
                                         "MXE-02", "MXE-03", "MXE-04", "MXE-05",  "MXE-06", "KART"};

const char* const kUsage = R"(Usage: dirtline-rooms [options]

The room server: master server, lobby and rooms for Dirtline clients.

Options:
  --host ADDRESS       address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)
  --port N             UDP port (default 5056; 0 lets the system pick one)
  --app-id ID          welcome only clients with this application id (default: any)
  --templates LIST     comma-separated names networked objects may be created from
                       (default: the eighteen vehicle kinds, SMX,TRAIL,...,KART)
  --max-peers N        connections at most (default 4000, at most 4095)
  --timeout-ms N       a client silent this long is dropped (default 10000)
  --help               this text

Once listening it prints the port as one line on stdout. Joins, leaves and refusals go to
stderr. SIGINT or SIGTERM stops it.
)";

bool parseNumber(std::string_view text, unsigned long max, unsigned long& out) {
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    std::string s(text);
    unsigned long v = std::strtoul(s.c_str(), &end, 10);
    if (*end != '\0' || v > max || s[0] == '-' || s[0] == '+') return false;
    out = v;
    return true;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

// The chat remote call and the speaker wrapping every chat line begins with.
void gameRules(dl::server::ServerSettings& s) {
    s.allowedTemplates.assign(std::begin(kVehicleTemplates), std::end(kVehicleTemplates));
    s.chatMethod = "SendMessage";
    s.chatOpen = "<b>";
    s.chatClose = ":</b>";
}

}  // namespace

int main(int argc, char** argv) {
    dl::server::ServerSettings settings;
    gameRules(settings);
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "dirtline-rooms: " << name << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        unsigned long n = 0;
        auto number = [&](std::string_view name, unsigned long max) {
            const char* v = value(name);
            if (!parseNumber(v, max, n)) {
                std::cerr << "dirtline-rooms: " << name << " wants a number from 0 to " << max << ", not \"" << v
                          << "\"\n";
                std::exit(2);
            }
            return n;
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--host") {
            settings.host = value(arg);
        } else if (arg == "--port") {
            settings.port = static_cast<std::uint16_t>(number(arg, 65535));
        } else if (arg == "--app-id") {
            settings.appId = value(arg);
        } else if (arg == "--templates") {
            settings.allowedTemplates = splitList(value(arg));
        } else if (arg == "--max-peers") {
            settings.maxPeers = std::max(1ul, number(arg, 4095));
        } else if (arg == "--timeout-ms") {
            settings.peerTimeoutMs = static_cast<std::uint32_t>(std::max(100ul, number(arg, 600000)));
        } else {
            std::cerr << "dirtline-rooms: unknown option \"" << arg << "\" (--help lists them)\n";
            return 2;
        }
    }

    dl::server::RoomServer server(settings);
    std::string error;
    if (!server.start(&error)) {
        std::cerr << "dirtline-rooms: " << error << "\n";
        return 1;
    }
    std::cout << server.port() << std::endl;

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    server.run(stopRequested);
    dl::log::info("Room server stopped");
    return 0;
}
