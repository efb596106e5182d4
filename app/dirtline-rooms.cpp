// dirtline-rooms: the room server. Prints the port it listens on as one line on stdout, logs
// joins, leaves and refusals on stderr, and runs until SIGINT or SIGTERM.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "content/online/GameRoomRules.h"
#include "platform/directory/Directory.h"
#include "platform/engine/Log.h"
#include "platform/net/Transport.h"
#include "profile/VehicleKinds.h"
#include "server/RoomServer.h"

namespace {

// The only state the signal handler shares with the rest of the program: onSignal sets it and main
// hands it to server.run. Nothing sets it back to false, so a signal that lands between installing
// the handlers and entering run is not lost.
std::atomic<bool> stopRequested{false};

// Only stores a flag, because a signal can interrupt the program anywhere, even inside an
// allocation or a log write. Anything more, such as the closing log line, waits until run has
// returned in main.
void onSignal(int) { stopRequested.store(true); }


// The help, around the default template list: the first two vehicle kinds, then the last.
const char* const kUsageHead = R"(Usage: dirtline-rooms [options]

The room server: master server, lobby and rooms for Dirtline clients.

Options:
  --config FILE        read settings from FILE first: one "name = value" a line, names as
                       the options below without the dashes, '#' starts a comment
  --host ADDRESS       address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)
  --port N             UDP port (default 5056; 0 lets the system pick one)
  --app-id ID          welcome only clients with this application id (default: any)
  --templates LIST     comma-separated names networked objects may be created from
                       (default: the eighteen vehicle kinds, )";
// Starts with the parenthesis that closes the one left open at the end of kUsageHead; main prints
// the template names between the two. The ranges here are written by hand, so a limit changed in
// apply has to be changed here too.
const char* const kUsageTail = R"()
  --max-peers N        connections at most, 1 to 4095 (default 4000)
  --max-rooms N        rooms open at once at most, 1 to 1000000 (default 5000)
  --timeout-ms N       a client silent this long is dropped, 100 to 600000 (default 10000)
  --batch-ms N         the states bound for one client gather up to N ms, 0 to 255, and go
                       on as one packet: fewer bytes to each player and less server CPU for up
                       to N ms more latency (default 3; 0: only the states of one millisecond
                       go together)
  --list-ms N          least time between two room lists to one lobby player, 10 to 60000
                       (default 500); a list goes only when it changed or the player asks
  --peer-queue-kb N    KiB waiting for one client that does not read them before it is
                       dropped, 4096 to 1048576 (default 8192)
  --queue-mb N         MiB waiting for all clients together; past it a client holding more
                       than an eighth of --peer-queue-kb is dropped, 16 to 65536 (default 1024)

  What one address may take, all its connections together (players behind one router share
  an address; an honest player alone never comes near these):
  --max-per-address N  connections at most, 1 to 4095 (default 64)
  --address-messages N messages a second, 1 to 1000000 (default 600; a burst of twice that)
  --address-kb N       KiB a second of messages, 1 to 1048576 (default 256; a burst of twice)
  --address-joins N    joins and leaves of rooms a second, 1 to 10000 (default 2; a burst of
                       10, or of N when larger); a leave always goes, but it counts
  --address-rooms N    rooms created from it and open at once, 1 to 100000 (default 16)
  --address-lobby-kb N KiB of properties its open rooms list in the lobby, 0 to 65536
                       (default 8)

  A fleet: several servers share one directory on Redis, so every lobby lists every
  server's rooms, the online count is the fleet's, and a join whose room another server
  holds is sent there. Without --directory the server runs alone.
  --directory URL      join the fleet whose directory is at redis://HOST:PORT
  --public-address A   HOST:PORT the fleet sends clients to for this server's rooms
                       (default: --host and the listening port; needed with --host 0.0.0.0)

  --help               this text

Options on the command line win over the file. Once listening it prints the port as one line
on stdout. Joins, leaves and refusals go to stderr: refused messages and the connections
dropped for them, and refused connections (over --max-per-address, or over --max-peers), at
most one line a second for each connection or address.
)";

bool parseNumber(const std::string& text, unsigned long min, unsigned long max, unsigned long& out) {
    // Digits only, since strtoul by itself would take leading spaces and a sign, and turn "-1"
    // into a huge number. The length limit counts leading zeros: "00000005056" is refused although
    // its value would fit.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long v = std::strtoul(text.c_str(), nullptr, 10);
    if (v < min || v > max) return false;
    out = v;
    return true;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    // Empty pieces are dropped, so "a,,b," gives a and b. Spaces are kept: "a, b" gives "a" and "
    // b", and the second would not equal "b".
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

// One setting by its name (the option without dashes); false with the reason it is refused,
// worded to follow the name.
bool apply(dl::server::ServerSettings& s, const std::string& name, const std::string& value, std::string& error) {
    // Filled by the number lambda below; a branch reads it only after that has returned true.
    unsigned long n = 0;
    auto number = [&](unsigned long min, unsigned long max) {
        if (parseNumber(value, min, max, n)) return true;
        error = "wants a number from " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" + value + "\"";
        return false;
    };
    if (name == "host") s.host = value;
    else if (name == "port") {
        // 0 is let through for a port of the system's choosing, and the upper bound keeps the cast
        // to 16 bits from losing anything.
        if (!number(0, 65535)) return false;
        s.port = static_cast<std::uint16_t>(n);
    } else if (name == "app-id") s.appId = value;
    else if (name == "templates") s.allowedTemplates = splitList(value);
    else if (name == "max-peers") {
        if (!number(1, 4095)) return false;
        s.maxPeers = n;
    } else if (name == "max-per-address") {
        if (!number(1, 4095)) return false;
        s.maxPeersPerAddress = n;
    } else if (name == "max-rooms") {
        if (!number(1, 1000000)) return false;
        s.maxRooms = n;
    } else if (name == "timeout-ms") {
        if (!number(100, 600000)) return false;
        s.peerTimeoutMs = static_cast<std::uint32_t>(n);
    } else if (name == "batch-ms") {
        if (!number(0, 255)) return false;
        s.batchHoldMs = static_cast<std::uint32_t>(n);
    } else if (name == "list-ms") {
        if (!number(10, 60000)) return false;
        s.roomListIntervalMs = static_cast<std::uint32_t>(n);
    } else if (name == "peer-queue-kb") {
        if (!number(4096, 1048576)) return false;
        s.maxQueuedBytesPerPeer = n << 10;
    } else if (name == "queue-mb") {
        if (!number(16, 65536)) return false;
        // MiB to bytes: the default-sized 1024 becomes 1073741824. The largest value, 65536,
        // becomes 2 to the power 36, so this counts on a 64-bit unsigned long.
        s.maxQueuedBytes = n << 20;
    } else if (name == "address-messages") {
        if (!number(1, 1000000)) return false;
        s.addressMessagesPerSecond = static_cast<double>(n);
    } else if (name == "address-kb") {
        if (!number(1, 1048576)) return false;
        s.addressBytesPerSecond = static_cast<double>(n << 10);
    } else if (name == "address-joins") {
        if (!number(1, 10000)) return false;
        s.addressJoinsPerSecond = static_cast<double>(n);
        // The burst follows the rate but never falls under 10: a rate of 2 gets a burst of 10, a
        // rate of 50 gets 50.
        s.addressJoinBurst = std::max(10.0, static_cast<double>(n));
    } else if (name == "address-rooms") {
        if (!number(1, 100000)) return false;
        s.maxRoomsPerAddress = n;
    } else if (name == "directory") {
        std::string host;
        std::uint16_t port = 0;
        // Parsed only to refuse a bad URL at startup, with parseUrl supplying the reason; host and
        // port are thrown away and the setting keeps the text as given.
        if (!dl::directory::Directory::parseUrl(value, host, port, error)) return false;
        s.directory = value;
    } else if (name == "public-address") {
        std::string host;
        std::uint16_t port = 0;
        if (!dl::net::splitHostPort(value, host, port) || host.empty()) {
            error = "wants HOST:PORT with a port from 1 to 65535, not \"" + value + "\"";
            return false;
        }
        s.publicAddress = value;
    } else if (name == "address-lobby-kb") {
        if (!number(0, 65536)) return false;
        s.maxLobbyBytesPerAddress = n << 10;
    } else {
        // "config" and "help" end up here when written in a settings file, because main handles
        // those two itself; so one file cannot pull in another.
        error = "is not a setting (--help lists them)";
        return false;
    }
    return true;
}

// Strips '\r' as well, so a file with Windows line endings reads the same.
std::string trim(const std::string& s) {
    auto first = s.find_first_not_of(" \t\r");
    // Without this, text of nothing but blanks would pass npos to substr as the start, which
    // throws.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Settings are applied as the lines are read, so a name given twice keeps its later value, and a
// failure leaves the earlier lines in effect; main exits in that case.
bool readConfig(dl::server::ServerSettings& s, const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The comment is cut before anything else is looked at, so a '#' inside a value ends it
        // too; there is no quoting.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        // Splits at the first '=', so a value may itself contain more of them.
        auto eq = line.find('=');
        std::string where = path + ":" + std::to_string(number) + ": ";
        if (eq == std::string::npos) {
            error = where + "not \"name = value\"";
            return false;
        }
        if (!apply(s, trim(line.substr(0, eq)), trim(line.substr(eq + 1)), error)) {
            // Puts place and name before the reason from apply, for example: rooms.conf:3: port
            // wants a number from 0 to 65535, not "x".
            error = where + trim(line.substr(0, eq)) + " " + error;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    dl::server::ServerSettings settings;
    // Comes first, so that the file and then the command line have the last word on any field it
    // sets.
    dl::applyGameRoomRules(settings);
    // Collected here and applied only after the file, so --config may stand anywhere on the
    // command line and the options still win. They keep their order, so the last of a repeated
    // option counts.
    std::vector<std::pair<std::string, std::string>> options;
    std::string configPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Answered at once, before any collected value is checked. Right after another option it
        // is taken as that option's value instead.
        if (arg == "--help" || arg == "-h") {
            namespace kinds = dl::kinds;
            std::cout << kUsageHead << kinds::all[0] << ',' << kinds::all[1] << ",...," << kinds::all.back()
                      << kUsageTail;
            return 0;
        }
        // True unless the argument begins with two dashes, so a short form such as "-p" is refused
        // here.
        if (arg.rfind("--", 0) != 0) {
            std::cerr << "dirtline-rooms: unexpected argument \"" << arg << "\" (--help lists the options)\n";
            return 2;
        }
        if (i + 1 >= argc) {
            std::cerr << "dirtline-rooms: " << arg << " needs a value\n";
            return 2;
        }
        if (arg == "--config") configPath = argv[++i];
        else options.emplace_back(arg.substr(2), argv[++i]);
    }
    std::string error;
    if (!configPath.empty() && !readConfig(settings, configPath, error)) {
        std::cerr << "dirtline-rooms: " << error << "\n";
        return 2;
    }
    for (const auto& [name, value] : options)
        if (!apply(settings, name, value, error)) {
            std::cerr << "dirtline-rooms: --" << name << " " << error << "\n";
            return 2;
        }

    // Before the port is printed: a script may signal as soon as it has read it.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    dl::server::RoomServer server(settings);
    // A server that cannot start exits with 1; a bad argument or setting exits with 2, so a script
    // can tell them apart.
    if (!server.start(&error)) {
        std::cerr << "dirtline-rooms: " << error << "\n";
        return 1;
    }
    // Asks the server rather than the settings, as port 0 only becomes a real number once it
    // listens. The flush matters: stdout to a pipe is buffered, and a script waiting for this line
    // would otherwise see nothing while run blocks.
    std::cout << server.port() << std::endl;
    server.run(stopRequested);
    dl::log::info("Room server stopped");
    return 0;
}
