// Two headless runners meet through a real dirtline-rooms on a port the system picks: one
// creates "r1" through the lobby's widgets, the other joins it by name. Loopback only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

using namespace dl::test;

std::string lastLine(const std::string& text) {
    const auto end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const auto begin = text.rfind('\n', end);
    return text.substr(begin == std::string::npos ? 0 : begin + 1,
                       end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

TEST(OnlineRun, TwoRunnersMeetInARoomOneCreatesAndOneJoinsByName) {
    Child server = startProgram(DIRTLINE_ROOMS_BINARY, {"--port", "0"});
    ASSERT_GT(server.pid, 0);
    const std::string port = readLine(server.out);
    ASSERT_FALSE(port.empty());
    const std::string address = "127.0.0.1:" + port;
    // The creator makes the room once in the lobby; the joiner tries now and then until it is
    // in. Both stop once they see each other, within 20 s at most.
    Child creator = startProgram(DIRTLINE_RUN_BINARY, {"--server", address, "--scene", "Loading", "--seconds", "20",
                                                       "--every", "60", "--until-players", "2", "--input",
                                                       "2:type joinInput r1", "--input", "2.2:press create"});
    std::vector<std::string> joinerArgs{"--server", address,   "--scene", "Loading",         "--seconds",
                                        "20",       "--every", "60",      "--until-players", "2"};
    for (const char* at : {"4", "8", "12"})
        for (const std::string& action : {std::string(at) + ":type joinInput r1", std::string(at) + ".2:press join"})
            joinerArgs.insert(joinerArgs.end(), {"--input", action});
    Child joiner = startProgram(DIRTLINE_RUN_BINARY, joinerArgs);
    const std::string created = readAll(creator.out), joined = readAll(joiner.out);
    close(creator.out);
    close(joiner.out);
    EXPECT_EQ(waitExit(creator.pid), 0);
    EXPECT_EQ(waitExit(joiner.pid), 0);
    kill(server.pid, SIGTERM);
    EXPECT_EQ(waitExit(server.pid), 0);
    close(server.out);
    for (const std::string* out : {&created, &joined}) {
        const std::string last = lastLine(*out);
        EXPECT_NE(last.find("\"scene\":\"Online\""), std::string::npos) << *out;
        EXPECT_NE(last.find("\"room\":\"r1\""), std::string::npos) << last;
        EXPECT_NE(last.find("\"players\":2"), std::string::npos) << last;
    }
    EXPECT_NE(created.find("\"scene\":\"Rooms\",\"online\":\"on the master server\""), std::string::npos) << created;
}

}  // namespace
