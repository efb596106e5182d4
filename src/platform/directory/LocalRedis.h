#pragma once
// A redis-server of one's own on loopback, with nothing kept on disk: what the fleet's tests and
// benchmark run their directory on. It is killed with the object.
#include <sys/types.h>

#include <cstdint>

namespace dl::directory {

class LocalRedis {
public:
    // Whether redis-server is installed where Debian puts it.
    static bool installed();
    // A TCP port on 127.0.0.1 that was free a moment ago.
    static std::uint16_t freePort();

    LocalRedis() = default;
    ~LocalRedis() { stop(); }
    LocalRedis(const LocalRedis&) = delete;
    LocalRedis& operator=(const LocalRedis&) = delete;

    // Starts it on that port (0: a free one) and waits up to 5 s until it answers.
    bool start(std::uint16_t port = 0);
    // Kills it at once, as a crash would.
    void stop();
    bool running() const { return pid_ > 0; }
    std::uint16_t port() const { return port_; }
    // Its CPU seconds so far, user and system.
    double cpuSeconds() const;

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace dl::directory
