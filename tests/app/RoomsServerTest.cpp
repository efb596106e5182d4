// dirtline-rooms as a script meets it: the port on one stdout line, --help, refused options, and
// a clean stop on SIGTERM. Loopback only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "platform/net/RoomClient.h"

namespace {

using namespace dl::test;

// Runs the room server as a child process and judges it from outside, by its output pipes, its
// exit status and a client on loopback. Runs that must listen ask for port 0, so the system picks
// a free port, and the test reads the chosen number from the first stdout line before it connects
// or sends a signal. Clients advance through repeated service calls in loops with a deadline. The
// expected exit status is 0 after help or SIGTERM and 2 after refused options.
Child start(std::vector<std::string> args) { return startProgram(DIRTLINE_ROOMS_BINARY, std::move(args)); }

TEST(RoomsServerApp, PrintsThePortItListensOnServesAClientAndStopsOnSigterm) {
    Child run = start({"--host", "127.0.0.1", "--port", "0"});
    // Stops here if there is no child, because kill with a pid of 0 or -1 would signal a whole
    // group of processes instead of one.
    ASSERT_GT(run.pid, 0);
    std::string line = readLine(run.out);
    int port = std::stoi(line);
    ASSERT_GT(port, 0);
    // stoi ignores whatever follows the digits, so printing the number back and comparing proves
    // that the line holds the port and nothing else.
    EXPECT_EQ(line, std::to_string(port));

    dl::net::RoomClient client;
    dl::net::RoomSettings settings;
    settings.serverAddress = "127.0.0.1:" + line;
    ASSERT_TRUE(client.connect(settings));
    client.setGameVersion("0.1");
    // The deadline turns a server that never answers into a failed expectation instead of a hang.
    // The steady clock keeps it unaffected by changes to the system time.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!client.isConnected() && std::chrono::steady_clock::now() < until) {
        client.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(client.isConnected());
    client.disconnect();

    kill(run.pid, SIGTERM);
    EXPECT_EQ(waitExit(run.pid), 0);
    close(run.out);
}

TEST(RoomsServerApp, HelpTellsTheOptionsAndNonsenseIsRefused) {
    Child help = start({"--help"});
    // The pipe is drained before waiting for the exit: a child whose text overfills the pipe
    // blocks until someone reads it, and would never exit.
    std::string text = readAll(help.out);
    EXPECT_EQ(waitExit(help.pid), 0);
    for (const char* option : {"--config",
                               "--host",
                               "--port",
                               "--app-id",
                               "--templates",
                               "--max-peers",
                               "--max-rooms",
                               "--timeout-ms",
                               "--batch-ms",
                               "--list-ms",
                               "--peer-queue-kb",
                               "--queue-mb",
                               "--max-per-address",
                               "--address-messages",
                               "--address-kb",
                               "--address-joins",
                               "--address-rooms",
                               "--address-lobby-kb",
                               "--directory",
                               "--public-address"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    EXPECT_NE(text.find("refused connections"), std::string::npos);

    // The first entry spells out its type so that the element type of the list can be deduced; the
    // bare braces after it convert to that type. The cases cover numbers out of range, such as
    // 70000 above the highest port 65535, a missing value, an unknown option, a stray word, text
    // for a number and a config file that does not exist.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--port", "70000"},
                                         {"--port", "-1"},
                                         {"--port"},
                                         {"--batch-ms", "256"},
                                         {"--frobnicate", "1"},
                                         {"stray"},
                                         {"--peer-queue-kb", "1"},
                                         {"--address-joins", "0"},
                                         {"--list-ms", "x"},
                                         {"--directory", "127.0.0.1:6379"},
                                         {"--public-address", "nowhere"},
                                         {"--config", "/nonexistent/rooms.conf"}}) {
        Child run = start(bad);
        // A refused start must leave stdout empty, since a script would take a line there for the
        // port.
        EXPECT_EQ(readAll(run.out), "");
        EXPECT_EQ(waitExit(run.pid), 2) << bad[0];
        close(run.out);
    }
    close(help.out);
}

TEST(RoomsServerApp, AConnectionOverTheAddressLimitIsRefusedWithAWordAndALineOnStderr) {
    Child run = startProgram(DIRTLINE_ROOMS_BINARY, {"--host", "127.0.0.1", "--port", "0", "--max-per-address", "1"},
                             true);
    ASSERT_GT(run.pid, 0);
    const std::string port = readLine(run.out);
    dl::net::RoomSettings settings;
    settings.serverAddress = "127.0.0.1:" + port;
    dl::net::RoomClient first, second;
    std::string why;
    // The reason arrives as a view, so the listener copies it into a string that can still be read
    // after the callback returns.
    struct Why : dl::net::RoomListener {
        std::string* out;
        void onDisconnected(std::string_view w) override { *out = w; }
    } listener;
    listener.out = &why;
    // The listener is attached before connecting so that the reason for the refusal can't arrive
    // unheard.
    second.addListener(&listener);
    ASSERT_TRUE(first.connect(settings));
    // Both loops share this one deadline, so the second client gets what remains of the five
    // seconds.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!first.isConnected() && std::chrono::steady_clock::now() < until) {
        first.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The first client must hold the only place allowed for the address before the second one
    // tries.
    ASSERT_TRUE(first.isConnected());
    ASSERT_TRUE(second.connect(settings));
    while (second.state() != dl::net::ConnectionState::Disconnected && std::chrono::steady_clock::now() < until) {
        // The first client is serviced too, so that its connection is kept up and still counts
        // against the limit while the second is refused.
        first.service();
        second.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_NE(why.find("too many connections from this address"), std::string::npos) << why;
    // The listener is declared after the clients and is therefore destroyed before them, so it is
    // detached while it still exists.
    second.removeListener(&listener);
    kill(run.pid, SIGTERM);
    EXPECT_EQ(waitExit(run.pid), 0);
    const std::string log = readAll(run.err);
    EXPECT_NE(log.find("Refused connection: 127.0.0.1:"), std::string::npos) << log;
    close(run.out);
    close(run.err);
}

TEST(RoomsServerApp, AConfigFileSetsWhatTheCommandLineDoesNotAndABadLineIsRefused) {
    std::string dir = ::testing::TempDir();
    std::string good = dir + "/rooms-good.conf", bad = dir + "/rooms-bad.conf";
    std::FILE* f = std::fopen(good.c_str(), "w");
    std::fputs("# test server\nhost = 127.0.0.1\nport = 1   # overridden below\ntimeout-ms = 2000\n", f);
    std::fclose(f);
    f = std::fopen(bad.c_str(), "w");
    // The first line is valid and the second is not, so the test shows that one bad line refuses
    // the whole file.
    std::fputs("port = 0\nmax-peers = lots\n", f);
    std::fclose(f);

    Child run = start({"--config", good, "--port", "0"});
    std::string line = readLine(run.out);
    // Had the file's port won, the line would read 1. A higher number shows that port 0 from the
    // command line replaced it.
    EXPECT_GT(std::stoi(line), 1);
    kill(run.pid, SIGTERM);
    EXPECT_EQ(waitExit(run.pid), 0);
    close(run.out);

    Child refused = start({"--config", bad});
    EXPECT_EQ(readAll(refused.out), "");
    EXPECT_EQ(waitExit(refused.pid), 2);
    close(refused.out);
}

}  // namespace
