/*
 * Runs a private redis-server as a child process on loopback. start() ends any earlier child,
 * spawns a new one and polls its port until a connection is accepted; stop() kills and reaps it.
 * pid_ ties these together: above zero it names a child that still has to be reaped.
 */
#include "platform/directory/LocalRedis.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace dl::directory {

namespace {
constexpr const char* kProgram = "/usr/bin/redis-server";

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// Tests only that something accepts a TCP connection on the port; no Redis command is sent.
bool answers(std::uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(port);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}
}  // namespace

bool LocalRedis::installed() { return access(kProgram, X_OK) == 0; }

// Binding to port 0 lets the kernel choose, and getsockname() tells which port it was. The socket
// is closed again, so the port is not reserved.
std::uint16_t LocalRedis::freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

bool LocalRedis::start(std::uint16_t port) {
    stop();
    port_ = port ? port : freePort();
    std::string p = std::to_string(port_);
    const char* argv[] = {kProgram, "--port",       p.c_str(), "--bind",     "127.0.0.1", "--save",
                          "",       "--appendonly", "no",      "--loglevel", "warning",   nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, kProgram, &quiet, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
    if (pid_ <= 0) return false;
    // On a timeout start() returns false but pid_ stays set, so stop() still ends the child.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answers(port_) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return answers(port_);
}

void LocalRedis::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Reaps the child, so no zombie remains and its pid is not reused before pid_ is cleared.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

double LocalRedis::cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(in, line);
    // The program name stands in parentheses and may itself contain spaces or ")", so the last one
    // marks its end.
    auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    // After the name: state, then ten fields, then user and system time in clock ticks.
    std::istringstream fields(line.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;
    double user = 0, system = 0;
    fields >> user >> system;
    // At 100 ticks a second, 150 user and 50 system ticks give 2.0 seconds.
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace dl::directory
